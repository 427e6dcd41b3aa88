#include "engine/task.hpp"

#include <array>
#include <new>
#include <vector>

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLING = false;
#else
constexpr bool POOLING = true;
#endif

constexpr std::size_t POOL_GRAIN = 64;
constexpr std::size_t POOL_CLASSES = detail::POOLED_BLOCK_MAX / POOL_GRAIN;

// One free list per size class. The lists are plain thread_local values (never destroyed), so a
// frame freed during the program's exit still finds them; once the thread's cleanup has run, blocks
// go straight back to the heap.
struct FreeBlock {
    FreeBlock* next;
};
thread_local std::array<FreeBlock*, POOL_CLASSES> free_lists{};
thread_local bool pool_closed = false;

struct PoolCleanup {
    bool armed = false;
    ~PoolCleanup() {
        pool_closed = true;
        for (FreeBlock*& head : free_lists)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};
thread_local PoolCleanup pool_cleanup;

std::size_t size_class(std::size_t size) {
    return (size + POOL_GRAIN - 1) / POOL_GRAIN - 1;
}

}  // namespace

void* detail::pooled_alloc(std::size_t size) {
    if (!POOLING || size == 0 || size > POOLED_BLOCK_MAX) return ::operator new(size);
    const std::size_t k = size_class(size);
    if (FreeBlock* block = free_lists[k]) {
        free_lists[k] = block->next;
        return block;
    }
    pool_cleanup.armed = true;  // touching it registers the thread's cleanup
    return ::operator new((k + 1) * POOL_GRAIN);
}

void detail::pooled_free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!POOLING || size == 0 || size > POOLED_BLOCK_MAX) {
        ::operator delete(block);
        return;
    }
    if (pool_closed) {
        ::operator delete(block);
        return;
    }
    const std::size_t k = size_class(size);
    auto* free_block = static_cast<FreeBlock*>(block);
    free_block->next = free_lists[k];
    free_lists[k] = free_block;
}

namespace {

std::vector<std::shared_ptr<TaskCoreBase>>& graveyard() {
    static std::vector<std::shared_ptr<TaskCoreBase>> g;
    return g;
}
}  // namespace

void TaskCoreBase::attach_owner(Object* o) {
    owner = o;
    o->adopt_task(this);
}

void TaskCoreBase::resume() {
    if (!alive() || !frame || running) return;
    // No hold of our own: both callers (the scheduler and a signal's wake-up) keep the record alive
    // for the call, and the lock would cost two atomic operations at every resume of a battle.
    running = true;
    frame.resume();
}

void TaskCoreBase::finish() {
    done = true;
    running = false;
    if (owner) {
        Object* o = owner;
        owner = nullptr;
        o->release_task(this);
    }
}

void TaskCoreBase::cancel() {
    if (!alive()) return;
    std::shared_ptr<TaskCoreBase> hold = shared_from_this();
    cancelled = true;
    if (owner) {
        Object* o = owner;
        owner = nullptr;
        o->release_task(this);
    }
    if (frame && !running) {
        std::coroutine_handle<> f = frame;
        frame = nullptr;
        f.destroy();
    } else if (frame) {
        graveyard().push_back(hold);  // cannot destroy a frame that is executing
    }
    if (auto a = awaiter.lock()) {
        awaiter.reset();
        a->cancel();
    }
}

void reap_cancelled_tasks() {
    auto& g = graveyard();
    if (g.empty()) return;
    std::vector<std::shared_ptr<TaskCoreBase>> keep;
    auto list = std::move(g);
    g.clear();
    for (auto& t : list) {
        if (!t->frame) continue;
        if (t->running) {
            keep.push_back(t);
            continue;
        }
        std::coroutine_handle<> f = t->frame;
        t->frame = nullptr;
        f.destroy();
    }
    for (auto& t : keep) g.push_back(std::move(t));
}

}  // namespace eng
