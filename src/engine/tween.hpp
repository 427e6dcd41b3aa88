#pragma once
// Property tweens: values written through setters over time, in steps that run one after another
// (a sequence) or together (parallel), with easing, intervals and callbacks.
//
//     auto tw = create_tween(panel);
//     tw->tween_property(panel, &Node2D::position, &Node2D::set_position, Vec2{0, 40}, 0.25)
//         .set_trans(Transition::SINE);
//     tw->parallel().tween_method([&](float a) { panel_alpha = a; }, 0.0f, 1.0f, 0.25);
//     tw->tween_callback([] { ... });
//     co_await tw->finished;
//
// A tween is bound to a node and dies silently with it. The tree keeps a tween until it ends, so
// the handle may be dropped. Its time counts from when it is made (one made while a frame is being
// processed first moves in the next frame), and it runs while its bound node can process, unless
// set_run_while_paused() says otherwise.
//
// Stepped steps (set_steps(N)) change the value only at N equal time steps: at step k the eased
// value at k/N, the last one exactly the end value; a long frame that passes several steps writes
// each of them in order. Snapped steps (set_snap(s)) round every value written to the nearest
// multiple of s, halves going up: floor(x / s + 0.5) * s.
//
// Durations of zero or less complete at once, writing the end value; a tween whose steps all take
// no time finishes on its next frame.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/object.hpp"
#include "engine/signal.hpp"
#include "engine/tree_host.hpp"

namespace eng {

enum class Transition { LINEAR, SINE, QUAD, CUBIC, EXPO, BACK, ELASTIC };
enum class Easing { IN, OUT, IN_OUT };

// Eased progress for `t` in [0, 1] (clamped). 0 and 1 map to exactly 0 and 1; BACK and ELASTIC
// overshoot in between.
double ease(double t, Transition trans, Easing easing);

// Nearest multiple of `step`, halves going up (also below zero: -2.5 -> -2); no change when step <= 0.
double snap_to(double value, double step);

// Interpolation and snapping of the value types tweens animate (component by component).
inline float tween_lerp(float a, float b, double w) {
    return static_cast<float>(a + (b - a) * w);
}
inline double tween_lerp(double a, double b, double w) {
    return a + (b - a) * w;
}
inline Vec2 tween_lerp(Vec2 a, Vec2 b, double w) {
    return {tween_lerp(a.x, b.x, w), tween_lerp(a.y, b.y, w)};
}
inline Color tween_lerp(Color a, Color b, double w) {
    return {tween_lerp(a.r, b.r, w), tween_lerp(a.g, b.g, w), tween_lerp(a.b, b.b, w), tween_lerp(a.a, b.a, w)};
}
inline float tween_snap(float v, double step) {
    return static_cast<float>(snap_to(v, step));
}
inline double tween_snap(double v, double step) {
    return snap_to(v, step);
}
inline Vec2 tween_snap(Vec2 v, double step) {
    return {tween_snap(v.x, step), tween_snap(v.y, step)};
}
inline Color tween_snap(Color c, double step) {
    return {tween_snap(c.r, step), tween_snap(c.g, step), tween_snap(c.b, step), tween_snap(c.a, step)};
}

template <class T>
concept TweenValue = requires(T a, T b, double w) {
    { tween_lerp(a, b, w) } -> std::same_as<T>;
    { tween_snap(a, w) } -> std::same_as<T>;
};

namespace detail {

// What property steps use unless they set their own.
struct TweenDefaults {
    Transition trans = Transition::LINEAR;
    Easing easing = Easing::IN_OUT;
    int steps = 0;
    double snap = 0;
};

class TweenStep {
public:
    virtual ~TweenStep() = default;
    // Called when the step's turn comes, just before its first advance.
    virtual void begin() {}
    // Returns the part of `delta` left over once the step is complete, or a negative value while it runs.
    virtual double advance(double delta) = 0;

    bool started = false;
    bool done = false;
};

}  // namespace detail

template <TweenValue T>
class PropertyTweener final : public detail::TweenStep {
public:
    PropertyTweener(const detail::TweenDefaults* defaults, std::function<T()> getter, std::function<void(T)> setter,
                    std::weak_ptr<void> target, bool has_target, std::optional<T> from, T to, double duration)
        : defaults_(defaults),
          getter_(std::move(getter)),
          setter_(std::move(setter)),
          target_(std::move(target)),
          has_target_(has_target),
          from_(std::move(from)),
          to_(to),
          duration_(duration > 0 ? duration : 0) {}

    // Starts from this value instead of the one the property has when the step begins.
    PropertyTweener& from(T v) {
        from_ = v;
        return *this;
    }
    PropertyTweener& set_trans(Transition t) {
        trans_ = t;
        return *this;
    }
    PropertyTweener& set_ease(Easing e) {
        easing_ = e;
        return *this;
    }
    // N equal time steps (0 or less: a smooth change every frame).
    PropertyTweener& set_steps(int n) {
        steps_ = n;
        return *this;
    }
    // Rounds each value written to a multiple of `s` (0 or less: no rounding).
    PropertyTweener& set_snap(double s) {
        snap_ = s;
        return *this;
    }

    void begin() override {
        if (from_) {
            start_ = *from_;
        } else if (getter_ && target_alive()) {
            start_ = getter_();
        } else {
            start_ = to_;
        }
    }

    double advance(double delta) override {
        elapsed_ += delta;
        const int steps = steps_.value_or(defaults_->steps);
        if (elapsed_ >= duration_ - detail::TIME_EPSILON) {
            if (steps > 0) write_steps_up_to(steps - 1, steps);
            write(to_);  // exactly the end value, whatever the curve gives at 1
            return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
        }
        const double p = elapsed_ / duration_;  // duration_ > 0 here
        if (steps > 0) {
            // The last step belongs to completion above; float slack must not reach it early.
            int k = static_cast<int>(p * steps + detail::TIME_EPSILON);
            write_steps_up_to(k < steps - 1 ? k : steps - 1, steps);
        } else {
            write(lerp_at(p));
        }
        return -1.0;
    }

private:
    bool target_alive() const { return !has_target_ || !target_.expired(); }
    T lerp_at(double p) const {
        return tween_lerp(start_, to_, ease(p, trans_.value_or(defaults_->trans), easing_.value_or(defaults_->easing)));
    }
    // Every step passed, in order, even several in one long frame: a stepped change shows all N values.
    void write_steps_up_to(int k, int steps) {
        while (last_step_ < k) {
            ++last_step_;
            write(lerp_at(static_cast<double>(last_step_) / steps));
        }
    }
    void write(T v) {
        // A freed target is no longer written; the step still runs out its time.
        if (!setter_ || !target_alive()) return;
        const double snap = snap_.value_or(defaults_->snap);
        setter_(snap > 0 ? tween_snap(v, snap) : v);
    }

    const detail::TweenDefaults* defaults_;
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    std::weak_ptr<void> target_;
    bool has_target_;
    std::optional<T> from_;
    T start_{};
    T to_;
    double duration_;
    double elapsed_ = 0;
    int last_step_ = 0;
    std::optional<Transition> trans_;
    std::optional<Easing> easing_;
    std::optional<int> steps_;
    std::optional<double> snap_;
};

class Tween final : public detail::Hosted {
    struct Key {};

public:
    Tween(Key, Node* bound);
    ~Tween() override;
    friend std::shared_ptr<Tween> create_tween(Node* bound);

    // ---- steps. Each runs after the previous one, unless parallel mode or parallel() joins it to it.

    // Writes `from` to `to` through `setter`.
    template <TweenValue T>
    PropertyTweener<T>& tween_method(std::type_identity_t<std::function<void(T)>> setter, T from,
                                     std::type_identity_t<T> to, double duration) {
        return add_property<T>({}, std::move(setter), {}, false, from, to, duration);
    }
    // Starts from what `getter` reads when the step begins.
    template <TweenValue T>
    PropertyTweener<T>& tween_property(std::type_identity_t<std::function<T()>> getter,
                                       std::type_identity_t<std::function<void(T)>> setter, T to, double duration) {
        return add_property<T>(std::move(getter), std::move(setter), {}, false, std::nullopt, to, duration);
    }
    // A property of an object (of the class that declares the functions, or one derived from it), read
    // and written through its member functions; nothing is read or written once the object is gone.
    template <class O, TweenValue T, class A>
    PropertyTweener<T>& tween_property(std::type_identity_t<O>* obj, T (O::*getter)() const, void (O::*setter)(A),
                                       std::type_identity_t<T> to, double duration) {
        static_assert(std::is_base_of_v<Object, O>, "tweened objects must be eng::Object");
        std::function<T()> get = [obj, getter] { return (obj->*getter)(); };
        std::function<void(T)> set = [obj, setter](T v) { (obj->*setter)(v); };
        std::weak_ptr<void> token = obj ? obj->life_token() : std::weak_ptr<void>{};
        return add_property<T>(std::move(get), std::move(set), std::move(token), true, std::nullopt, to, duration);
    }
    // Waits `seconds`.
    Tween& tween_interval(double seconds);
    // Calls `fn` (it takes no time).
    Tween& tween_callback(std::function<void()> fn);

    // ---- composition
    // On: every later step runs together with the one before it (until chain()).
    Tween& set_parallel(bool on = true);
    // The next step runs together with the one before it.
    Tween& parallel();
    // The next step waits for the ones before it, even in parallel mode.
    Tween& chain();

    // ---- defaults for property steps that do not set their own (also steps added earlier)
    Tween& set_trans(Transition t);
    Tween& set_ease(Easing e);
    Tween& set_steps(int n);
    Tween& set_snap(double s);

    // Overrides the bound node's pause behaviour: true runs while the tree is paused, false stops.
    Tween& set_run_while_paused(bool on);

    // Stops for good without emitting `finished`. Tasks waiting on `finished` are cancelled (they
    // could never resume). Safe twice, and from the tween's own callbacks and listeners.
    void kill();
    // From creation until finished, killed or the bound node's death.
    bool is_running() const { return running_; }

    Signal<> finished;

    bool host_advance(double delta, bool paused) override;
    void host_detach() override;

private:
    template <TweenValue T>
    PropertyTweener<T>& add_property(std::function<T()> getter, std::function<void(T)> setter,
                                     std::weak_ptr<void> target, bool has_target, std::optional<T> from, T to,
                                     double duration) {
        auto step = std::make_unique<PropertyTweener<T>>(&defaults_, std::move(getter), std::move(setter),
                                                         std::move(target), has_target, std::move(from), to, duration);
        PropertyTweener<T>& ref = *step;
        add_step(std::move(step));
        return ref;
    }
    void add_step(std::unique_ptr<detail::TweenStep> step);
    bool may_run(bool paused) const;
    bool bound_dead() const { return has_bound_ && bound_token_.expired(); }
    void end_silently();
    void release_steps();

    Node* bound_;
    std::weak_ptr<void> bound_token_;
    bool has_bound_;
    detail::TweenDefaults defaults_;
    std::optional<bool> run_while_paused_;
    std::vector<std::vector<std::unique_ptr<detail::TweenStep>>> groups_;
    std::unique_ptr<detail::TweenStep> discarded_;  // a step added after the end: kept, never run
    std::size_t current_ = 0;
    bool parallel_all_ = false;
    bool parallel_next_ = false;
    bool chain_next_ = false;
    bool running_ = true;
    bool advancing_ = false;
};

// A tween bound to `bound` (null: bound to nothing, stops while the tree is paused), on the tree of
// `bound` or else the current one. Without a tree it is returned already ended (and logs a warning).
std::shared_ptr<Tween> create_tween(Node* bound);

}  // namespace eng
