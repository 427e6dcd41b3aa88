#pragma once
// A short list kept on the stack: the first N entries live in place, more spill to the heap. For the
// snapshots taken on every combat trigger (an item's abilities, a fighter's conditions), which hold
// a handful of entries and would otherwise allocate each time.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class T, std::size_t N>
class SmallList {
public:
    void push_back(T value) {
        if (size_ < N)
            near_[size_] = std::move(value);
        else
            far_.push_back(std::move(value));
        ++size_;
    }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return i < N ? near_[i] : far_[i - N]; }

private:
    std::array<T, N> near_{};
    std::vector<T> far_;
    std::size_t size_ = 0;
};

}  // namespace eng
