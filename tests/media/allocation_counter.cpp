// Replaces the global allocator for the media tests so they can prove the mixing path never
// allocates. Kept in its own file: the compiler must not see these and their callers together.
#include <cstdlib>
#include <new>

#include "audio_test_util.hpp"

namespace {
thread_local bool g_counting = false;
thread_local std::size_t g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Every form that can pair with the deletes below is replaced too, so no allocation made by the
// library's own operator new is ever freed here (the sanitizer reports such mismatches).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace audio_test {

AllocationCounter::AllocationCounter() {
    g_allocations = 0;
    g_counting = true;
}
AllocationCounter::~AllocationCounter() {
    g_counting = false;
}
std::size_t AllocationCounter::count() const {
    return g_allocations;
}

}  // namespace audio_test
