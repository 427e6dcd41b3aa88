#pragma once
// A short list kept on the stack: the first N entries live in place, more spill to the heap. For the
// snapshots taken on every combat trigger (an item's abilities, a fighter's conditions), which hold
// a handful of entries and would otherwise allocate each time. Only the entries pushed are ever
// made and destroyed: most snapshots hold one or two of their N places.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace eng {

template <class T, std::size_t N>
class SmallList {
public:
    SmallList() = default;
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;
    ~SmallList() { std::destroy_n(near(), size_ < N ? size_ : N); }

    void push_back(T value) {
        if (size_ < N)
            ::new (static_cast<void*>(near() + size_)) T(std::move(value));
        else
            far_.push_back(std::move(value));
        ++size_;
    }
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t i) const { return i < N ? near()[i] : far_[i - N]; }

private:
    T* near() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* near() const { return std::launder(reinterpret_cast<const T*>(storage_)); }

    alignas(T) std::byte storage_[N * sizeof(T)];
    std::vector<T> far_;
    std::size_t size_ = 0;
};

}  // namespace eng
