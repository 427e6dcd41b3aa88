#pragma once
// Random numbers. Gameplay draws through an injectable Rng (tests script or seed it); floor
// layouts use their own Pcg32 so that a seed gives the same floor on every machine and compiler.
// Every mapping from raw draws to ranges is written out here: no std:: distributions, whose
// results differ between standard libraries.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace eng {

// Fills `out` from the operating system: getrandom(2), else /dev/urandom. Returns false (with a
// console line) when neither works; `out` then holds nothing to rely on.
bool secure_random_bytes(std::span<std::uint8_t> out);

namespace detail {
// Test seam: stands in for getrandom(2) (same contract: bytes written or -1 with errno set).
using GetrandomFn = long (*)(void* buf, std::size_t len, unsigned flags);
void set_getrandom_for_testing(GetrandomFn fn);  // nullptr restores the real one
}  // namespace detail

// PCG32, XSH-RR output, as in the reference implementation: 64-bit state, 64-bit odd increment.
// seed(s, stream) seeds as the reference does: state = 0, inc = (stream << 1) | 1, one step,
// state += s, one step. The default stream gives the increment 0xda3e39cb94b95bdb.
class Pcg32 {
public:
    static constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
    static constexpr std::uint64_t DEFAULT_STREAM = 0xda3e39cb94b95bdbULL >> 1;

    constexpr Pcg32() { seed(0); }
    constexpr explicit Pcg32(std::uint64_t s, std::uint64_t stream = DEFAULT_STREAM) { seed(s, stream); }

    constexpr void seed(std::uint64_t s, std::uint64_t stream = DEFAULT_STREAM) {
        state_ = 0;
        inc_ = (stream << 1u) | 1u;
        next_u32();
        state_ += s;
        next_u32();
    }
    constexpr std::uint32_t next_u32() {
        const std::uint64_t old = state_;
        state_ = old * MULTIPLIER + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    constexpr std::uint64_t state() const { return state_; }
    constexpr std::uint64_t increment() const { return inc_; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

// The gameplay generator. Implementations provide the primitives; shuffle and pick are built on
// randi_range, so a scripted generator steers them too.
class Rng {
public:
    virtual ~Rng() = default;

    // Uniform in [0, 1).
    virtual double randf() = 0;
    // Uniform over all 32-bit values.
    virtual std::uint32_t randi() = 0;
    // Uniform whole number between a and b, both included, whichever is larger.
    virtual int randi_range(int a, int b) = 0;
    virtual void seed(std::uint64_t s) = 0;
    // Seeds from the operating system's secure source.
    virtual void randomize() = 0;

    // Fisher-Yates: for i from the last index down to 1, swap entry i with entry randi_range(0, i).
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(randi_range(0, static_cast<int>(i - 1)));
            using std::swap;
            swap(v[i - 1], v[j]);
        }
    }
    // One entry, uniformly; nullptr for an empty list, which draws nothing.
    template <class T>
    const T* pick(const std::vector<T>& v) {
        if (v.empty()) return nullptr;
        return &v[static_cast<std::size_t>(randi_range(0, static_cast<int>(v.size() - 1)))];
    }

    // The mappings the implementations share, from raw 32-bit draws.
    static double unit_from_u32(std::uint32_t u) { return static_cast<double>(u) * (1.0 / 4294967296.0); }
    // Unbiased: draws that would favour low values are rejected and drawn again.
    template <class Next>
    static int range_from_u32(int a, int b, Next&& next) {
        if (a > b) std::swap(a, b);
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
        if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<std::int64_t>(a) + next());
        const std::uint64_t limit = 0x100000000ull - (0x100000000ull % span);
        std::uint64_t u;
        do {
            u = next();
        } while (u >= limit);
        return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(u % span));
    }
};

// A PCG32 underneath. Default-constructed it is randomized, like an unseeded source.
class DefaultRng final : public Rng {
public:
    DefaultRng();
    explicit DefaultRng(std::uint64_t s) { seed(s); }

    double randf() override { return unit_from_u32(pcg_.next_u32()); }
    std::uint32_t randi() override { return pcg_.next_u32(); }
    int randi_range(int a, int b) override {
        return range_from_u32(a, b, [this] { return pcg_.next_u32(); });
    }
    void seed(std::uint64_t s) override { pcg_.seed(s); }
    void randomize() override;

private:
    Pcg32 pcg_;
};

// For tests: queued values come back in order, then a seeded DefaultRng takes over. Every call is
// recorded. Queued randf values are returned as given (so a test can reach an edge such as 1.0);
// a queued randi_range value outside the asked range is clamped into it, with a warning.
// randomize() only records the call, so a scripted run stays reproducible.
class ScriptedRng final : public Rng {
public:
    enum class Kind { RANDF, RANDI, RANDI_RANGE, SEED, RANDOMIZE };
    struct Call {
        Kind kind;
        int a = 0, b = 0;       // randi_range's arguments as given
        double result = 0;      // the value returned (randf, randi, randi_range) or the seed
        bool scripted = false;  // came from the queue
    };

    explicit ScriptedRng(std::uint64_t fallback_seed = 0) : fallback_(fallback_seed) {}

    void queue_randf(std::initializer_list<double> values) { randf_.insert(randf_.end(), values); }
    void queue_randi(std::initializer_list<std::uint32_t> values) { randi_.insert(randi_.end(), values); }
    void queue_randi_range(std::initializer_list<int> values) { range_.insert(range_.end(), values); }
    // Values queued and not drawn yet, of all kinds.
    std::size_t pending() const { return randf_.size() + randi_.size() + range_.size(); }

    double randf() override;
    std::uint32_t randi() override;
    int randi_range(int a, int b) override;
    // Reseeds the fallback generator; the queues stay.
    void seed(std::uint64_t s) override;
    void randomize() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear_calls() { calls_.clear(); }

private:
    std::deque<double> randf_;
    std::deque<std::uint32_t> randi_;
    std::deque<int> range_;
    DefaultRng fallback_;
    std::vector<Call> calls_;
};

}  // namespace eng
