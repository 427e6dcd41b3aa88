/*
 * Runs a tween as a list of groups: the steps inside a group advance together, and the groups
 * follow one another. The builder calls append steps and set flags or defaults; the tree's host
 * then drives host_advance() each frame, and time left over by a finished group flows into the
 * next. A step's advance() returns a negative number while it is unfinished, otherwise the time it
 * did not use. Once `running_` is false the tween has ended for good, and its steps are released
 * as soon as none is executing.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace eng {

// ---- easing -------------------------------------------------------------------------------

namespace {

// The "in" shape of each curve; out and in-out are built from it.
double ease_in(double t, Transition trans) {
    constexpr double PI = std::numbers::pi;
    switch (trans) {
        case Transition::LINEAR:
            return t;
        case Transition::SINE:
            return 1.0 - std::cos(t * PI / 2.0);
        case Transition::QUAD:
            return t * t;
        case Transition::CUBIC:
            return t * t * t;
        case Transition::EXPO:
            // At t = 0 the power gives about 0.001 rather than 0, so the start is pinned.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Transition::BACK: {
            constexpr double C1 = 1.70158;
            // Dips below zero before rising: at t = 0.5 it gives about -0.088, so eased values can
            // leave the range 0 to 1.
            return (C1 + 1.0) * t * t * t - C1 * t * t;
        }
        case Transition::ELASTIC: {
            if (t <= 0.0) return 0.0;
            if (t >= 1.0) return 1.0;
            constexpr double C4 = 2.0 * PI / 3.0;
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * C4);
        }
    }
    return t;
}

}  // namespace

double ease(double t, Transition trans, Easing easing) {
    if (!(t > 0.0)) return 0.0;  // also NaN
    if (t >= 1.0) return 1.0;
    switch (easing) {
        case Easing::IN:
            return ease_in(t, trans);
        case Easing::OUT:
            return 1.0 - ease_in(1.0 - t, trans);
        case Easing::IN_OUT:
            // Two half-size copies of the curve, the second turned around. With QUAD, t = 0.25
            // gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
            return t < 0.5 ? ease_in(2.0 * t, trans) / 2.0 : 1.0 - ease_in(2.0 - 2.0 * t, trans) / 2.0;
    }
    return t;
}

double snap_to(double value, double step) {
    // A step of zero or less, or NaN, turns snapping off. Halves round upwards: with a step of 1,
    // 2.5 becomes 3 and -2.5 becomes -2.
    if (!(step > 0.0)) return value;
    return std::floor(value / step + 0.5) * step;
}

// ---- steps without a value ----------------------------------------------------------------

namespace {

class IntervalStep final : public detail::TweenStep {
public:
    explicit IntervalStep(double seconds) : duration_(seconds > 0 ? seconds : 0) {}
    double advance(double delta) override {
        elapsed_ += delta;
        if (elapsed_ < duration_ - detail::TIME_EPSILON) return -1.0;
        // An interval that ends within the epsilon, just short of its duration, must report 0,
        // since a negative result would mean it is still running.
        return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0;
    }

private:
    double duration_;
    double elapsed_ = 0;
};

class CallbackStep final : public detail::TweenStep {
public:
    explicit CallbackStep(std::function<void()> fn) : fn_(std::move(fn)) {}
    double advance(double delta) override {
        if (fn_) fn_();
        // A callback takes no time, so the whole delta passes on.
        return delta;
    }

private:
    std::function<void()> fn_;
};

}  // namespace

// ---- Tween --------------------------------------------------------------------------------

Tween::Tween(Key, Node* bound) : bound_(bound), has_bound_(bound != nullptr) {
    // The raw pointer can't show that the node has been freed; its life token can.
    if (bound) bound_token_ = bound->life_token();
}

Tween::~Tween() = default;

std::shared_ptr<Tween> create_tween(Node* bound) {
    auto tween = std::make_shared<Tween>(Tween::Key{}, bound);
    SceneTree* tree = bound && bound->tree() ? bound->tree() : SceneTree::current();
    if (!tree || !detail::host_in_tree(*tree, tween)) {
        log_warn("Engine", "create_tween: no running scene tree; the tween will not run");
        tween->end_silently();
    }
    return tween;
}

void Tween::add_step(std::unique_ptr<detail::TweenStep> step) {
    // With set_parallel(true), adding A, B, chain(), C, D gives the groups {A, B} and {C, D}.
    // parallel() and chain() affect just the next step, and parallel() wins if both are set. The
    // very first step has no group to join and opens one.
    const bool join = !groups_.empty() && (parallel_next_ || (parallel_all_ && !chain_next_));
    parallel_next_ = false;
    chain_next_ = false;
    if (!running_) {
        // A step added after the end never runs, but it is held rather than destroyed at once, so
        // a reference taken to it before the call outlives this return.
        discarded_ = std::move(step);
        return;
    }
    if (join) {
        groups_.back().push_back(std::move(step));
    } else {
        groups_.emplace_back();
        groups_.back().push_back(std::move(step));
    }
}

Tween& Tween::tween_interval(double seconds) {
    add_step(std::make_unique<IntervalStep>(seconds));
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> fn) {
    add_step(std::make_unique<CallbackStep>(std::move(fn)));
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    parallel_all_ = on;
    return *this;
}

Tween& Tween::parallel() {
    parallel_next_ = true;
    return *this;
}

Tween& Tween::chain() {
    chain_next_ = true;
    return *this;
}

Tween& Tween::set_trans(Transition t) {
    defaults_.trans = t;
    return *this;
}

Tween& Tween::set_ease(Easing e) {
    defaults_.easing = e;
    return *this;
}

Tween& Tween::set_steps(int n) {
    defaults_.steps = n;
    return *this;
}

Tween& Tween::set_snap(double s) {
    defaults_.snap = s;
    return *this;
}

Tween& Tween::set_run_while_paused(bool on) {
    run_while_paused_ = on;
    return *this;
}

void Tween::kill() {
    if (running_) end_silently();
}

void Tween::end_silently() {
    running_ = false;
    // Waiting tasks lose their listener and are cancelled; nothing will ever emit this again.
    finished.disconnect_all();
    if (!advancing_) release_steps();  // else a step is executing; the frame releases them after
}

void Tween::release_steps() {
    groups_.clear();
    discarded_.reset();
}

void Tween::host_detach() {
    end_silently();
}

bool Tween::may_run(bool paused) const {
    if (has_bound_ && !bound_->is_inside_tree()) return false;  // waits while its node is out of the tree
    // An explicit setting takes precedence over the bound node's process mode.
    if (run_while_paused_) return !paused || *run_while_paused_;
    if (has_bound_) return bound_->can_process();
    return !paused;
}

bool Tween::host_advance(double delta, bool paused) {
    if (!running_) {
        release_steps();
        return false;
    }
    if (bound_dead()) {
        end_silently();
        return false;
    }
    if (!may_run(paused)) return true;

    advancing_ = true;
    double left = delta;
    // Groups by index and steps by index: callbacks may add steps, which can reallocate both.
    while (running_ && current_ < groups_.size()) {
        bool group_done = true;
        double group_left = left;
        bool any_ended = false;
        for (std::size_t i = 0; i < groups_[current_].size(); ++i) {
            // The step lives on the heap, so this pointer survives a reallocation of the vectors,
            // and `advancing_` keeps end_silently() from destroying it while it runs.
            detail::TweenStep* step = groups_[current_][i].get();
            if (step->done) continue;
            if (!step->started) {
                step->started = true;
                step->begin();
            }
            const double rest = step->advance(left);
            if (bound_dead()) end_silently();  // a callback freed the bound node
            if (!running_) break;
            if (rest < 0) {
                group_done = false;
            } else {
                // For intervals of 0.3 and 0.5 s and a delta of 0.6, the rests are 0.3 and 0.1;
                // the smaller, 0.1, goes to the next group.
                step->done = true;
                // The group ends when its longest step does; what that one left over goes on.
                group_left = any_ended ? std::min(group_left, rest) : rest;
                any_ended = true;
            }
        }
        if (!running_ || !group_done) break;
        left = group_left;
        ++current_;
    }
    advancing_ = false;
    if (!running_) {
        release_steps();
        return false;
    }
    // Tested after the loop because a callback in the last group may have appended another one.
    if (current_ < groups_.size()) return true;

    // Cleared before the emit, so a listener can't revive the tween: steps it adds are discarded,
    // and kill() does nothing.
    running_ = false;
    release_steps();
    finished.emit();
    // Emitted once; dropping listeners also breaks cycles through captured handles.
    finished.disconnect_all();
    return false;
}

}  // namespace eng
