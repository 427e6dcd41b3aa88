#pragma once
// Countdown timers, advanced in the tree's timers phase.
//
// A Timer node counts while it is inside the tree and its process mode lets it run (ALWAYS keeps
// it going while the tree is paused). A repeating timer whose period passes several times in one
// long frame fires once per period and keeps the remainder. Durations of zero or less fire on the
// next frame; a repeating timer with such a period fires once per frame.
//
// create_timer() makes a one-shot timer for code without a node to hang one on. The tree keeps it
// until it fires, so the returned pointer may be dropped; `co_await create_timer(1.0)->timeout` works.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/tree_host.hpp"

namespace eng {

class Timer final : public Node, public FrameUpdatable {
public:
    explicit Timer(std::string name = "Timer");
    ~Timer() override;
    const char* type_name() const override { return "Timer"; }

    double wait_time() const { return wait_time_; }
    // Takes effect at the next start or period; negative and NaN count as zero.
    void set_wait_time(double seconds);
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    // Starts the timer once, when it is first ready.
    bool autostart() const { return autostart_; }
    void set_autostart(bool on) { autostart_ = on; }

    // (Re)starts the countdown. `seconds` of zero or more becomes the wait time first (zero fires
    // on the next frame); a negative one, the default, keeps the wait time.
    void start(double seconds = -1);
    void stop();
    bool is_stopped() const { return stopped_; }
    // Seconds until the next timeout; 0 while stopped.
    double time_left() const;

    Signal<> timeout;

    void advance(double delta, bool paused) override;
    std::string debug_properties() const override;

protected:
    void enter_tree() override;
    void ready() override;
    void exit_tree() override;

private:
    void unregister();

    double wait_time_ = 1.0;
    double time_left_ = 0;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool stopped_ = true;
    std::uint64_t start_frame_ = 0;  // the frame start() ran in; its delta came before the start
    std::uint64_t generation_ = 0;   // bumped by start and stop, so a listener's restart wins
    SceneTree* registered_ = nullptr;
};

// A one-shot timer owned by the tree until it fires (see create_timer).
class SceneTimer final : public detail::Hosted {
    struct Key {};

public:
    SceneTimer(Key, double seconds, bool run_while_paused);
    friend std::shared_ptr<SceneTimer> create_timer(double seconds, bool run_while_paused);

    double time_left() const { return time_left_; }
    bool run_while_paused() const { return run_while_paused_; }
    bool has_fired() const { return fired_; }

    // Emitted once. Listeners are dropped afterwards (and when the tree dies first, which also
    // cancels a task still waiting on it).
    Signal<> timeout;

    bool host_advance(double delta, bool paused) override;
    void host_detach() override;

private:
    double time_left_;
    bool run_while_paused_;
    bool fired_ = false;
    bool detached_ = false;
};

// A one-shot timer on the current tree. Without a tree it never fires (and logs a warning).
std::shared_ptr<SceneTimer> create_timer(double seconds, bool run_while_paused = true);

}  // namespace eng
