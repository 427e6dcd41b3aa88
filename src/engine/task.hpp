#pragma once
// Coroutine tasks for long sequences (battles, the effect queue, transitions, dialogs).
//
// A Task starts eagerly: it runs until its first co_await before the call returns. It may be
// dropped (it then runs on by itself) or awaited by another task. A task whose first parameter
// is a reference to an Object (which includes every member coroutine of an Object subclass,
// through *this) is owned by that object: when the object dies the task's frame is destroyed and its later code
// never runs. A task that awaits a cancelled task is cancelled too.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/object.hpp"
#include "engine/signal.hpp"

namespace eng {

struct TaskCoreBase : std::enable_shared_from_this<TaskCoreBase> {
    std::coroutine_handle<> frame;          // null once finished or destroyed
    Object* owner = nullptr;                // valid while the task lives: owners cancel their tasks
    std::size_t owner_index = 0;            // position in the owner's task list
    std::weak_ptr<TaskCoreBase> awaiter;    // the task waiting for this one, if any
    bool done = false;
    bool cancelled = false;
    bool running = false;                   // between a resume and the next suspension
    bool awaited = false;                   // a live awaiter holds this task as a child

    virtual ~TaskCoreBase() = default;

    bool alive() const { return !done && !cancelled; }
    // Resumes a suspended task; a cancelled or finished task is left alone. The caller holds the
    // task's record for the call.
    void resume();
    // Destroys the frame without resuming it; also cancels the task awaiting this one.
    void cancel();
    void attach_owner(Object* o);
    void finish();  // called from the final suspension point
};

// Frames cancelled while they were running are destroyed here once they have suspended;
// the frame loop calls it at the end of every frame.
void reap_cancelled_tasks();

template <class T>
struct TaskCore : TaskCoreBase {
    std::optional<T> value;
};
template <>
struct TaskCore<void> : TaskCoreBase {};

namespace detail {

// Coroutine frames and task records come and go by the thousand in a battle: blocks up to
// POOLED_BLOCK_MAX bytes are recycled through per-size free lists of the thread instead of the
// general heap. Sanitizer builds use the heap, so a use after free is still caught.
inline constexpr std::size_t POOLED_BLOCK_MAX = 4096;
void* pooled_alloc(std::size_t size);
void pooled_free(void* block, std::size_t size) noexcept;

template <class T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(pooled_alloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pooled_free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

// Only a reference counts (that is how *this reaches a member coroutine); a pointer parameter
// is just an argument.
template <class First, class... Rest>
Object* owner_from_args(First&& first, Rest&&...) {
    using F = std::remove_cvref_t<First>;
    if constexpr (std::is_lvalue_reference_v<First&&> && std::is_base_of_v<Object, F>) {
        return const_cast<Object*>(static_cast<const Object*>(&first));
    } else {
        return nullptr;
    }
}
inline Object* owner_from_args() { return nullptr; }

template <class Core>
struct PromiseBase {
    std::shared_ptr<Core> core = std::allocate_shared<Core>(PooledAllocator<Core>{});

    PromiseBase() = default;
    template <class... A>
    explicit PromiseBase(A&&... args) {
        if (Object* o = owner_from_args(args...)) core->attach_owner(o);
    }

    static void* operator new(std::size_t size) { return pooled_alloc(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { pooled_free(frame, size); }

    struct InitialAwaiter {
        Core* core;
        bool await_ready() const noexcept { return true; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { core->running = true; }
    };
    InitialAwaiter initial_suspend() noexcept { return {core.get()}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
            // Taken from the promise (no count to raise and drop): it outlives the frame destroyed below.
            std::shared_ptr<Core> c = std::move(h.promise().core);
            std::shared_ptr<TaskCoreBase> next = c->awaiter.lock();
            c->frame = nullptr;
            c->finish();
            h.destroy();
            if (next && next->alive() && next->frame) {
                next->running = true;
                return next->frame;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { std::terminate(); }  // the game uses no exceptions
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task;

template <class T>
class Task {
public:
    struct promise_type : detail::PromiseBase<TaskCore<T>> {
        using detail::PromiseBase<TaskCore<T>>::PromiseBase;
        Task get_return_object() {
            this->core->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->core);
        }
        template <class U>
        void return_value(U&& v) {
            this->core->value.emplace(std::forward<U>(v));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskCore<T>> c) : core_(std::move(c)) {}
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    bool is_done() const { return core_ && core_->done; }
    bool is_cancelled() const { return core_ && core_->cancelled; }
    bool is_valid() const { return core_ != nullptr; }
    void cancel() {
        if (core_) core_->cancel();
    }
    // The result of a finished task (only for non-void tasks).
    const std::optional<T>& result() const { return core_->value; }

    struct Awaiter {
        std::shared_ptr<TaskCore<T>> child;
        bool suspended = false;
        bool await_ready() const noexcept { return child->done; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            if (child->cancelled) {
                h.promise().core->running = false;
                h.promise().core->cancel();  // awaiting a cancelled task cancels the waiter
                return true;
            }
            const auto& self = h.promise().core;
            self->running = false;
            child->awaiter = self;
            child->awaited = true;
            suspended = true;
            return true;
        }
        T await_resume() { return std::move(*child->value); }
        ~Awaiter() {
            // The waiter died first: a child nobody owns goes with it.
            if (suspended && child && child->alive()) {
                child->awaiter.reset();
                if (!child->owner) child->cancel();
            }
        }
    };
    Awaiter operator co_await() && { return Awaiter{std::move(core_)}; }
    Awaiter operator co_await() & { return Awaiter{core_}; }

private:
    std::shared_ptr<TaskCore<T>> core_;
};

template <>
class Task<void> {
public:
    struct promise_type : detail::PromiseBase<TaskCore<void>> {
        using detail::PromiseBase<TaskCore<void>>::PromiseBase;
        Task get_return_object() {
            this->core->frame = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(this->core);
        }
        void return_void() {}
    };

    Task() = default;
    explicit Task(std::shared_ptr<TaskCore<void>> c) : core_(std::move(c)) {}
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;

    bool is_done() const { return core_ && core_->done; }
    bool is_cancelled() const { return core_ && core_->cancelled; }
    bool is_valid() const { return core_ != nullptr; }
    void cancel() {
        if (core_) core_->cancel();
    }

    struct Awaiter {
        std::shared_ptr<TaskCore<void>> child;
        bool suspended = false;
        bool await_ready() const noexcept { return child->done; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            const auto& self = h.promise().core;
            self->running = false;
            if (child->cancelled) {
                self->cancel();  // holds its own record while it destroys the frame that owns `self`
                return true;
            }
            child->awaiter = self;
            child->awaited = true;
            suspended = true;
            return true;
        }
        void await_resume() const noexcept {}
        ~Awaiter() {
            if (suspended && child && child->alive()) {
                child->awaiter.reset();
                if (!child->owner) child->cancel();
            }
        }
    };
    Awaiter operator co_await() && { return Awaiter{std::move(core_)}; }
    Awaiter operator co_await() & { return Awaiter{core_}; }

private:
    std::shared_ptr<TaskCore<void>> core_;
};

// ---- awaiting a signal -------------------------------------------------------------------------
// `co_await some_signal` resumes inside that signal's next emit, after the listeners connected
// before the wait began, and yields the emitted arguments (nothing, one value, or a tuple). If
// the signal is destroyed first, the waiting task is cancelled.

namespace detail {
template <class... Args>
struct SignalResult {
    using type = std::tuple<std::decay_t<Args>...>;
};
template <class A>
struct SignalResult<A> {
    using type = std::decay_t<A>;
};
template <>
struct SignalResult<> {
    using type = void;
};

// Lives inside the one-shot listener: if the listener is dropped without having fired while the
// task still waits, the signal went away, so the task can never resume and is cancelled.
struct SignalWakeGuard {
    std::weak_ptr<TaskCoreBase> task;
    bool armed = true;  // false once fired, or once moved from
    SignalWakeGuard() = default;
    SignalWakeGuard(const SignalWakeGuard&) = delete;
    SignalWakeGuard(SignalWakeGuard&& o) noexcept : task(std::move(o.task)), armed(o.armed) { o.armed = false; }
    ~SignalWakeGuard() {
        if (!armed) return;
        if (auto t = task.lock(); t && t->alive() && !t->running) t->cancel();
    }
};

// std::function needs a copyable target; the listener is only ever moved, so copying is never used.
template <class F>
struct MoveOnlyCallable {
    F f;
    MoveOnlyCallable(F&& fn) : f(std::move(fn)) {}
    MoveOnlyCallable(MoveOnlyCallable&&) noexcept = default;
    MoveOnlyCallable(const MoveOnlyCallable& o) : f(std::move(const_cast<MoveOnlyCallable&>(o).f)) {}
    template <class... A>
    void operator()(A&&... a) {
        f(std::forward<A>(a)...);
    }
};
}  // namespace detail

template <class... Args>
struct SignalAwaiter {
    using Result = typename detail::SignalResult<Args...>::type;
    Signal<Args...>* signal;
    std::optional<std::tuple<std::decay_t<Args>...>> received;
    Connection conn;
    bool waiting = false;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& core = h.promise().core;
        core->running = false;
        detail::SignalWakeGuard guard;
        guard.task = core;
        waiting = true;
        auto wake = [this, guard = std::move(guard)](Args... a) mutable {
            guard.armed = false;
            auto t = guard.task.lock();
            if (!t || !t->alive()) return;
            waiting = false;
            received.emplace(a...);
            t->resume();
        };
        conn = signal->connect(detail::MoveOnlyCallable<decltype(wake)>(std::move(wake)), nullptr, CONNECT_ONE_SHOT);
    }
    Result await_resume() {
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::move(std::get<0>(*received));
        } else {
            return std::move(*received);
        }
    }
    ~SignalAwaiter() {
        // Destroyed while still waiting (the task was cancelled): leave no listener behind.
        if (waiting) conn.disconnect();
    }
};

template <class... Args>
SignalAwaiter<Args...> operator co_await(Signal<Args...>& s) {
    return SignalAwaiter<Args...>{&s, std::nullopt, {}, false};
}

}  // namespace eng
