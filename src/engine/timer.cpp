/*
 * Counts time down frame by frame and emits `timeout` when the remainder comes within TIME_EPSILON
 * of zero. A Timer registers with its tree on entering and unregisters on leaving or destruction;
 * advance() does nothing while it is unregistered. A SceneTimer has no node: the tree's host holds
 * it and lets it go once host_advance() returns false. In both, the state is settled before the
 * emit, because a listener may restart, stop or free the timer.
 */
#include "engine/timer.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/console.hpp"

namespace eng {

namespace {
double sane_duration(double seconds) {
    return seconds > 0 ? seconds : 0;
}  // NaN fails the test too
}  // namespace

// ---- Timer --------------------------------------------------------------------------------

Timer::Timer(std::string name) : Node(std::move(name)) {}

Timer::~Timer() {
    unregister();
}

void Timer::set_wait_time(double seconds) {
    wait_time_ = sane_duration(seconds);
}

void Timer::start(double seconds) {
    if (seconds >= 0) wait_time_ = seconds;  // NaN fails the test and keeps the wait time
    time_left_ = wait_time_;
    stopped_ = false;
    ++generation_;
    // A timer can be started before it enters a tree; the frame number then comes from the current
    // tree, or is 0 without one.
    SceneTree* t = tree() ? tree() : SceneTree::current();
    start_frame_ = t ? t->frame() : 0;
}

void Timer::stop() {
    stopped_ = true;
    time_left_ = 0;
    ++generation_;
}

double Timer::time_left() const {
    // While a long frame is being caught up the stored value can be negative as listeners run;
    // they read 0 instead.
    return stopped_ ? 0.0 : std::max(time_left_, 0.0);
}

void Timer::enter_tree() {
    unregister();
    registered_ = tree();
    registered_->add_updatable(this);
}

void Timer::ready() {
    // A countdown that code began before the node was ready is not started over.
    if (autostart_ && stopped_) start();
}

void Timer::exit_tree() {
    unregister();
}

void Timer::unregister() {
    // Makes repeated calls harmless, as when exit_tree() is followed by the destructor.
    if (!registered_) return;
    registered_->remove_updatable(this);
    registered_ = nullptr;
}

void Timer::advance(double delta, bool /*paused*/) {
    if (stopped_ || !registered_ || !can_process()) return;
    if (registered_->frame() == start_frame_) return;  // started during this frame's processing
    time_left_ -= delta;
    std::weak_ptr<void> alive = life_token();
    // With a wait time of 0.5, 0.1 left and a delta of 1.2, the remainder goes from -1.1 to -0.6,
    // -0.1 and 0.4: three timeouts, with 0.4 kept.
    while (!stopped_ && time_left_ <= detail::TIME_EPSILON) {
        if (one_shot_) {
            stopped_ = true;
            time_left_ = 0;
        } else {
            time_left_ += wait_time_;
        }
        const std::uint64_t gen = generation_;
        timeout.emit();
        if (alive.expired()) return;     // a listener freed this timer
        if (gen != generation_) return;  // restarted or stopped by a listener: its timing stands
        if (wait_time_ <= 0) {
            time_left_ = 0;  // a zero period fires once per frame, not forever
            return;
        }
    }
}

std::string Timer::debug_properties() const {
    return fmt::format("wait_time={:g} time_left={:g} one_shot={} stopped={}", wait_time_, time_left(), one_shot_,
                       stopped_);
}

// ---- SceneTimer ---------------------------------------------------------------------------

SceneTimer::SceneTimer(Key, double seconds, bool run_while_paused)
    : time_left_(sane_duration(seconds)), run_while_paused_(run_while_paused) {}

bool SceneTimer::host_advance(double delta, bool paused) {
    if (fired_ || detached_) return false;
    if (paused && !run_while_paused_) return true;
    time_left_ -= delta;
    if (time_left_ > detail::TIME_EPSILON) return true;
    time_left_ = 0;
    fired_ = true;
    timeout.emit();
    // It never fires again; dropping listeners also breaks cycles through captured handles.
    timeout.disconnect_all();
    return false;
}

void SceneTimer::host_detach() {
    detached_ = true;
    timeout.disconnect_all();
}

std::shared_ptr<SceneTimer> create_timer(double seconds, bool run_while_paused) {
    auto timer = std::make_shared<SceneTimer>(SceneTimer::Key{}, seconds, run_while_paused);
    SceneTree* tree = SceneTree::current();
    if (!tree || !detail::host_in_tree(*tree, timer)) {
        log_warn("Engine", "create_timer: no running scene tree; the timer will never fire");
        // Marks the unhosted timer as detached, so host_advance() would refuse to count.
        timer->host_detach();
    }
    return timer;
}

}  // namespace eng
