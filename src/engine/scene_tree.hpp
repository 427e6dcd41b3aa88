#pragma once
// The frame loop. One frame: input events -> fixed 60 Hz physics ticks -> process over the tree
// -> timers, tweens and due tasks -> end-of-frame frees -> interface layout -> draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/camera_slot.hpp"
#include "engine/clock.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

namespace eng {

class Input;
class AreaWorld;
class Gui;

// Advanced once per frame in the timers phase (timers and tweens implement it).
class FrameUpdatable {
public:
    virtual ~FrameUpdatable() = default;
    // `paused` is the tree's pause state; an updatable that does not run while paused ignores the frame.
    virtual void advance(double delta, bool paused) = 0;
};

// Tasks waiting on time. Two clocks: one always runs, one stops while the tree is paused.
class TaskScheduler {
public:
    void wait_until(double due, bool pausable, std::shared_ptr<TaskCoreBase> task);
    // Resumes every task due by now that was waiting before this call began, in (due, arrival) order.
    void run_due(double always_now, double pausable_now);
    std::size_t waiting() const { return always_.size() + pausable_.size(); }

private:
    struct Entry {
        double due;
        std::uint64_t seq;
        std::shared_ptr<TaskCoreBase> task;  // keeps the record, not the frame: cancelled tasks are skipped
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;
    Heap always_, pausable_;
    std::uint64_t seq_ = 0;
};

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    // The tree the task awaitables and timers use; the newest live tree.
    static SceneTree* current();

    Node* root() const { return root_.get(); }
    // Takes every scene under the root out of the tree and destroys it now, so a program or a test
    // can end its screens while the services they reach (and the renderer their views hold) stand.
    void remove_scenes();

    // Runs one frame of `delta` seconds.
    void step(double delta);
    // A frame for a tree that nothing watches or touches: time passes, due tasks run and queued nodes
    // go, but no input, physics, per-frame node work, layout or drawing happens. Headless batch work
    // that only awaits (instant battles) runs on it.
    void step_tasks(double delta);
    // Runs frames from `clock` until `keep_going` returns false (checked before each frame).
    void run(Clock& clock, const std::function<bool()>& keep_going);

    void set_paused(bool p) { paused_ = p; }
    bool is_paused() const { return paused_; }

    std::uint64_t frame() const { return frame_; }
    double time() const { return time_always_; }                // seconds of frames run
    double time_unpaused() const { return time_pausable_; }    // seconds run while not paused

    void quit(int code = 0) {
        quit_requested_ = true;
        exit_code_ = code;
    }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    std::vector<Node*> get_nodes_in_group(const std::string& group);
    Node* get_first_node_in_group(const std::string& group);
    // Nodes of the tree in tree order (pre-order); rebuilt only when the tree changed.
    const std::vector<Node*>& nodes_in_order();
    std::size_t node_count() { return nodes_in_order().size(); }
    // Position of `n` in nodes_in_order(), or NOT_IN_TREE when it is not in this tree.
    static constexpr std::size_t NOT_IN_TREE = static_cast<std::size_t>(-1);
    std::size_t tree_order_index(const Node* n);
    // Changes whenever nodes enter, leave or move, so caches kept in tree order know to refresh.
    std::uint64_t structure_version() const { return version_; }
    // Changes whenever what orders or hides canvas items changes (z, visibility, layers, clips,
    // materials): with structure_version() it tells a canvas when to sort its draw list again.
    std::uint64_t draw_order_version() const { return draw_order_version_; }
    void draw_order_changed() { ++draw_order_version_; }
    // The camera the root view's world is seen through (Camera2D::make_current); each Viewport keeps
    // its own.
    CameraSlot& root_camera() { return root_camera_; }
    const CameraSlot& root_camera() const { return root_camera_; }

    TaskScheduler& scheduler() { return scheduler_; }
    Input& input() { return *input_; }
    AreaWorld& areas() { return *areas_; }
    Gui& gui() { return *gui_; }

    void add_updatable(FrameUpdatable* u);
    void remove_updatable(FrameUpdatable* u);

    // Called last in each frame (the window's renderer hooks in here).
    std::function<void()> on_draw;

    // Every node as it enters the tree (also one moved within it), before its own enter_tree.
    Signal<Node*> node_added;

    std::string dump_tree() const { return root_->dump_tree(); }

private:
    friend class Node;
    void node_entered(Node* n);
    void node_exited(Node* n);
    void node_destroyed(Node* n);
    void queue_free(Node* n);
    // A node may not be removed while a removal it is part of (above or below it) is still
    // running its exit handlers: that would free nodes the running removal is walking.
    bool removal_blocked(const Node* n) const;
    void structure_changed() { ++version_; }
    void rebuild_order();
    bool order_is_usable();
    std::vector<Node*> fresh_order() const;
    void run_physics_tick(double dt);
    void process_nodes(double dt);
    void advance_updatables(double dt);
    void free_queued();
    // Counts the frame and passes its time; returns the delta used (never negative).
    double advance_clock(double delta);

    std::unique_ptr<Node> root_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AreaWorld> areas_;
    std::unique_ptr<Gui> gui_;
    TaskScheduler scheduler_;
    SceneTree* previous_current_ = nullptr;

    struct Walk {
        Node* node;
        bool runs_paused;
        bool disabled;
    };
    std::vector<Walk> order_;
    std::vector<Node*> order_nodes_;
    std::uint64_t version_ = 1;
    std::uint64_t draw_order_version_ = 1;
    CameraSlot root_camera_;
    std::uint64_t order_version_ = 0;
    bool walking_ = false;
    std::vector<Node*> scratch_order_;

    std::unordered_map<std::string, std::vector<Node*>> groups_;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> free_queue_;
    std::vector<Node*> exiting_;  // tops of the removals whose exit handlers are running
    std::vector<FrameUpdatable*> updatables_;
    std::vector<FrameUpdatable*> updatables_snapshot_;

    double physics_accum_ = 0;
    double time_always_ = 0;
    double time_pausable_ = 0;
    std::uint64_t frame_ = 0;
    bool paused_ = false;
    bool quit_requested_ = false;
    int exit_code_ = 0;
};

// ---- time awaitables for tasks -------------------------------------------------------------

struct WaitAwaiter {
    double seconds;
    bool pausable;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        SceneTree* t = SceneTree::current();
        if (!t) return false;  // no frame loop: nothing could ever wake us, so do not sleep
        h.promise().core->running = false;
        const double now = pausable ? t->time_unpaused() : t->time();
        t->scheduler().wait_until(now + seconds, pausable, h.promise().core);
        return true;
    }
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of frame time (at the first frame whose time reaches it). By default the
// wait runs on while the tree is paused; wait_pausable() stops with the pause.
inline WaitAwaiter wait(double seconds) { return {seconds, false}; }
inline WaitAwaiter wait_pausable(double seconds) { return {seconds, true}; }
// Resumes in the next frame's task phase.
inline WaitAwaiter next_frame() { return {0.0, false}; }

}  // namespace eng
