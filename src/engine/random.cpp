/*
 * Gathers random bytes from the system and implements the longer parts of the two generators.
 * secure_random_bytes asks getrandom first and lets read_urandom supply whatever is missing;
 * DefaultRng::randomize seeds from it, or from the clocks if both fail. ScriptedRng serves each
 * kind of draw from its own queue, then from its fallback generator, and appends a Call to its
 * record either way. The getrandom pointer is shared by the whole process, so a test that replaces
 * it affects later callers until it is restored.
 */
#include "engine/random.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/console.hpp"

namespace eng {

namespace {

long system_getrandom(void* buf, std::size_t len, unsigned flags) {
    return ::getrandom(buf, len, flags);
}

// A function-local static is set up on first use, so a generator constructed during static
// initialisation finds it ready.
detail::GetrandomFn& getrandom_fn() {
    static detail::GetrandomFn fn = &system_getrandom;
    return fn;
}

bool read_urandom(std::uint8_t* p, std::size_t len) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = ::read(fd, p + done, len - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file (0) stops the loop as an error does; the length check after the close then
        // reports the shortfall.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return done == len;
}

}  // namespace

void detail::set_getrandom_for_testing(GetrandomFn fn) {
    getrandom_fn() = fn ? fn : &system_getrandom;
}

bool secure_random_bytes(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const long n = getrandom_fn()(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;  // no getrandom (old kernel, seccomp): the device file below
        }
        done += static_cast<std::size_t>(n);
    }
    if (done == out.size()) return true;
    // Bytes already delivered are kept: if getrandom gave 10 of 16 before failing, only the last 6
    // are read from the device.
    if (read_urandom(out.data() + done, out.size() - done)) return true;
    log_error("Rng", "no secure random source (getrandom and /dev/urandom both failed)");
    return false;
}

// ---- DefaultRng ---------------------------------------------------------------------------

DefaultRng::DefaultRng() {
    randomize();
}

void DefaultRng::randomize() {
    std::array<std::uint8_t, 16> bytes{};
    std::uint64_t s = 0, stream = 0;
    if (secure_random_bytes(bytes)) {
        std::memcpy(&s, bytes.data(), 8);
        std::memcpy(&stream, bytes.data() + 8, 8);
    } else {
        // Still different from run to run, which is all an unseeded source promises.
        s = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // The object's address separates two generators seeded at the same clock reading.
        stream = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 reinterpret_cast<std::uintptr_t>(this);
    }
    pcg_.seed(s, stream);
}

// ---- ScriptedRng --------------------------------------------------------------------------

double ScriptedRng::randf() {
    Call c{Kind::RANDF};
    // The fallback does not advance while the queue has values, so its sequence starts at the same
    // point however many were queued.
    if (!randf_.empty()) {
        c.result = randf_.front();
        randf_.pop_front();
        c.scripted = true;
    } else {
        c.result = fallback_.randf();
    }
    calls_.push_back(c);
    return c.result;
}

std::uint32_t ScriptedRng::randi() {
    Call c{Kind::RANDI};
    std::uint32_t v;
    if (!randi_.empty()) {
        v = randi_.front();
        randi_.pop_front();
        c.scripted = true;
    } else {
        v = fallback_.randi();
    }
    c.result = v;
    calls_.push_back(c);
    return v;
}

int ScriptedRng::randi_range(int a, int b) {
    Call c{Kind::RANDI_RANGE, a, b};
    int v;
    if (!range_.empty()) {
        v = range_.front();
        range_.pop_front();
        c.scripted = true;
        // The arguments may come in either order, but std::clamp needs the lower bound first. A
        // queued 9 for randi_range(6, 1) comes back as 6.
        const int lo = std::min(a, b), hi = std::max(a, b);
        if (v < lo || v > hi) {
            log_warn("Rng", fmt::format("scripted randi_range value {} is outside [{}, {}]; clamped", v, lo, hi));
            v = std::clamp(v, lo, hi);
        }
    } else {
        v = fallback_.randi_range(a, b);
    }
    // Recorded after clamping, so the record matches what the caller received.
    c.result = v;
    calls_.push_back(c);
    return v;
}

void ScriptedRng::seed(std::uint64_t s) {
    fallback_.seed(s);
    Call c{Kind::SEED};
    // A double holds whole numbers exactly only up to 2^53; a larger seed may be rounded in the
    // record, while the fallback gets it in full.
    c.result = static_cast<double>(s);
    calls_.push_back(c);
}

void ScriptedRng::randomize() {
    calls_.push_back(Call{Kind::RANDOMIZE});
}

}  // namespace eng
