#pragma once
// Synchronous signals. Listeners run in connection order before emit() returns. An emit walks
// the listeners present when it began: those connected during it wait for the next emit, those
// disconnected during it are skipped. A listener bound to an owner is dropped once the owner dies.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.hpp"

namespace eng {

namespace detail {
struct SignalStateBase {
    virtual ~SignalStateBase() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool is_connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// Handle to one connection; copying it is fine, it never keeps the signal alive.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalStateBase> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    void disconnect() {
        if (auto s = state_.lock()) s->disconnect(id_);
        state_.reset();
    }
    bool is_connected() const {
        auto s = state_.lock();
        return s && s->is_connected(id_);
    }
    std::uint64_t id() const { return id_; }

private:
    std::weak_ptr<detail::SignalStateBase> state_;
    std::uint64_t id_ = 0;
};

// Disconnects on destruction; for listeners whose lifetime is a C++ scope rather than an Object.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = Connection{}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::move(o.c_);
            o.c_ = Connection{};
        }
        return *this;
    }
    ~ScopedConnection() { c_.disconnect(); }
    Connection& get() { return c_; }

private:
    Connection c_;
};

enum ConnectFlags : unsigned { CONNECT_DEFAULT = 0, CONNECT_ONE_SHOT = 1 };

template <class... Args>
class Signal {
    struct Slot {
        std::uint64_t id;
        std::function<void(Args...)> fn;
        std::weak_ptr<void> owner;
        bool has_owner;
        bool one_shot;
        bool dead;
    };
    struct State final : detail::SignalStateBase {
        std::deque<Slot> slots;
        std::uint64_t next_id = 1;
        int emitting = 0;
        bool needs_compact = false;

        void disconnect(std::uint64_t id) override {
            for (auto& s : slots) {
                if (s.id == id && !s.dead) {
                    kill(s);
                    return;
                }
            }
        }
        bool is_connected(std::uint64_t id) const override {
            for (const auto& s : slots)
                if (s.id == id) return !s.dead && !(s.has_owner && s.owner.expired());
            return false;
        }
        void kill(Slot& s) {
            s.dead = true;
            settle();
        }
        void settle() {
            if (emitting) {
                needs_compact = true;  // tombstone; removed once no emit walks the list
            } else {
                compact();
            }
        }
        void compact() {
            auto gone = [](const Slot& s) { return s.dead || (s.has_owner && s.owner.expired()); };
            // Dropped listeners are destroyed once the list is whole again: destroying one can re-enter
            // this signal (a task cancelled by losing its wake-up disconnects its own wait).
            std::vector<std::function<void(Args...)>> dropped;
            for (auto& s : slots)
                if (gone(s) && s.fn) dropped.push_back(std::move(s.fn));  // fired one-shots are empty already
            std::erase_if(slots, gone);
            needs_compact = false;
        }
    };

public:
    // The listener list is made on the first connect: most signals of most nodes never get one.
    Signal() = default;
    ~Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(std::function<void(Args...)> fn, const Object* owner = nullptr, unsigned flags = CONNECT_DEFAULT) {
        if (!state_) state_ = std::make_shared<State>();
        auto& st = *state_;
        const std::uint64_t id = st.next_id++;
        Slot s{id, std::move(fn), {}, owner != nullptr, (flags & CONNECT_ONE_SHOT) != 0, false};
        if (owner) s.owner = owner->life_token();
        st.slots.push_back(std::move(s));
        return Connection(state_, id);
    }
    // Binds a member function to its object, which becomes the connection's owner.
    template <class T>
    Connection connect(T* obj, void (T::*method)(Args...), unsigned flags = CONNECT_DEFAULT) {
        return connect([obj, method](Args... a) { (obj->*method)(a...); }, obj, flags);
    }

    void disconnect(const Connection& c) {
        std::shared_ptr<State> hold = state_;  // a dropped listener may own this signal
        if (hold) hold->disconnect(c.id());
    }
    bool is_connected(const Connection& c) const { return state_ && state_->is_connected(c.id()); }
    void disconnect_all() {
        std::shared_ptr<State> hold = state_;
        if (!hold) return;
        // Mark first, settle once: compacting inside the walk would shift slots under it.
        for (auto& s : hold->slots) s.dead = true;
        hold->settle();
    }
    // Drops every listener owned by the given object.
    void disconnect_owner(const Object* owner) {
        if (!owner) return;
        auto token = owner->life_token();
        std::shared_ptr<State> hold = state_;
        if (!hold) return;
        for (auto& s : hold->slots)
            if (s.has_owner && !s.owner.owner_before(token) && !token.owner_before(s.owner)) s.dead = true;
        hold->settle();
    }
    // Whether any listener is connected: connection_count() > 0 without counting them all.
    bool has_connections() const {
        if (!state_) return false;
        for (const auto& s : state_->slots)
            if (!s.dead && !(s.has_owner && s.owner.expired())) return true;
        return false;
    }
    std::size_t connection_count() const {
        std::size_t n = 0;
        if (!state_) return n;
        for (const auto& s : state_->slots)
            if (!s.dead && !(s.has_owner && s.owner.expired())) ++n;
        return n;
    }

    void emit(Args... args) {
        // Holding the state keeps the walk valid even if a listener destroys this signal.
        std::shared_ptr<State> hold = state_;
        if (!hold) return;
        State& st = *hold;
        const std::size_t n = st.slots.size();
        ++st.emitting;
        for (std::size_t i = 0; i < n; ++i) {
            Slot& s = st.slots[i];
            if (s.dead) continue;
            if (s.has_owner && s.owner.expired()) {
                s.dead = true;
                st.needs_compact = true;
                continue;
            }
            if (s.one_shot) {
                s.dead = true;
                st.needs_compact = true;
                auto fn = std::move(s.fn);  // the slot may be compacted away while fn runs
                fn(args...);
            } else {
                s.fn(args...);
            }
        }
        if (--st.emitting == 0 && st.needs_compact) st.compact();
    }
    void operator()(Args... args) { emit(args...); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
