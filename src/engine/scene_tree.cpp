/*
 * Runs the frame loop over a tree of nodes: physics ticks, per-frame processing, updatables, due
 * tasks, deferred frees, layout and drawing, in that order. Walks use a cached pre-order list that
 * is rebuilt when its version falls behind the tree's. During a walk the list is never rebuilt:
 * leaving nodes have their slots nulled, and lookups build a separate list if the tree has
 * changed. Two clocks advance with the frames, one of which stands still while the tree is paused,
 * and the scheduler keeps one heap of waits for each.
 */
#include "engine/scene_tree.hpp"

#include <algorithm>

#include "engine/area.hpp"
#include "engine/console.hpp"
#include "engine/gui.hpp"
#include "engine/input.hpp"

namespace eng {

namespace {
SceneTree*& current_tree() {
    static SceneTree* t = nullptr;
    return t;
}
// Frame times are sums of 1/60 steps; without a little slack a 0.5 s wait would miss frame 30.
constexpr double TIME_EPSILON = 1e-9;
}  // namespace

// ---- TaskScheduler ------------------------------------------------------------------------

void TaskScheduler::wait_until(double due, bool pausable, std::shared_ptr<TaskCoreBase> task) {
    (pausable ? pausable_ : always_).push(Entry{due, seq_++, std::move(task)});
}

void TaskScheduler::run_due(double always_now, double pausable_now) {
    const std::uint64_t cutoff = seq_;  // waits begun while we resume belong to later frames
    for (;;) {
        const bool a_ready = !always_.empty() && always_.top().due <= always_now + TIME_EPSILON &&
                             always_.top().seq < cutoff;
        const bool p_ready = !pausable_.empty() && pausable_.top().due <= pausable_now + TIME_EPSILON &&
                             pausable_.top().seq < cutoff;
        if (!a_ready && !p_ready) break;
        Heap* h;
        if (a_ready && p_ready) {
            // Both due this frame: the one that began waiting first goes first.
            h = always_.top().seq < pausable_.top().seq ? &always_ : &pausable_;
        } else {
            h = a_ready ? &always_ : &pausable_;
        }
        // top() gives const access, so the cast allows the task to be moved out instead of copied.
        // The entry is popped before resuming because the task may begin another wait and push
        // onto this same heap.
        std::shared_ptr<TaskCoreBase> t = std::move(const_cast<Entry&>(h->top()).task);
        h->pop();
        t->resume();
    }
}

// ---- SceneTree ----------------------------------------------------------------------------

SceneTree* SceneTree::current() { return current_tree(); }

// The root enters the tree only after input, areas and gui exist, so code that runs on entering
// can reach them. The former current tree is remembered so that the destructor can bring it back.
SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    previous_current_ = current_tree();
    current_tree() = this;
    input_ = std::make_unique<Input>(*this);
    areas_ = std::make_unique<AreaWorld>(*this);
    gui_ = std::make_unique<Gui>(*this);
    root_->propagate_enter(this);
    root_->propagate_ready();
}

// Takes the first child until none is left. The owner returned by remove_child is dropped on the
// spot, so a scene is destroyed right away rather than through the free queue.
void SceneTree::remove_scenes() {
    while (Node* scene = root_->child(0)) root_->remove_child(scene);
}

SceneTree::~SceneTree() {
    // With the root listed as exiting, removal_blocked holds for every node below it while exit
    // handlers run.
    exiting_.push_back(root_.get());
    root_->propagate_exit();
    exiting_.clear();
    // Nodes are destroyed before gui, areas and input, so their teardown still finds those
    // services.
    root_.reset();
    free_queue_.clear();
    gui_.reset();
    areas_.reset();
    input_.reset();
    reap_cancelled_tasks();
    // If another tree has become current since, it is left in place.
    if (current_tree() == this) current_tree() = previous_current_;
}

// Groups are filled in before the signal goes out, so a listener can already find the node by
// group.
void SceneTree::node_entered(Node* n) {
    for (const auto& g : n->groups_) groups_[g].push_back(n);
    structure_changed();
    node_added.emit(n);
}

void SceneTree::node_exited(Node* n) {
    for (const auto& g : n->groups_) {
        auto it = groups_.find(g);
        if (it != groups_.end()) std::erase(it->second, n);
    }
    if (n->snapshot_index_ < order_.size() && order_[n->snapshot_index_].node == n) {
        // Nulled rather than erased, so the indexes of a walk in progress and of the other nodes
        // stay right.
        order_[n->snapshot_index_].node = nullptr;
        order_nodes_[n->snapshot_index_] = nullptr;
    }
    // The largest index fails the bounds check above, which makes a second call for the same node
    // harmless; node_destroyed relies on this.
    n->snapshot_index_ = static_cast<std::size_t>(-1);
    structure_changed();
}

void SceneTree::node_destroyed(Node* n) { node_exited(n); }

// The life token lets free_queued notice that the node was destroyed in the meantime, without
// touching the pointer.
void SceneTree::queue_free(Node* n) { free_queue_.emplace_back(n, n->life_token()); }

// Blocks a node that is itself exiting, or lies above or below one that is; separate branches stay
// free to change.
bool SceneTree::removal_blocked(const Node* n) const {
    for (const Node* e : exiting_)
        if (e == n || e->is_ancestor_of(n) || n->is_ancestor_of(e)) return true;
    return false;
}

void SceneTree::rebuild_order() {
    order_.clear();
    order_nodes_.clear();
    // Pre-order walk; the inherited process mode is resolved on the way down.
    struct Item {
        Node* n;
        ProcessMode inherited;
    };
    std::vector<Item> stack{{root_.get(), ProcessMode::PAUSABLE}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        // A node's own mode beats the inherited one, so an ALWAYS child of a DISABLED parent still
        // runs, while an INHERIT child takes the parent's resolved mode.
        ProcessMode m = it.n->process_mode_ == ProcessMode::INHERIT ? it.inherited : it.n->process_mode_;
        it.n->snapshot_index_ = order_.size();
        order_.push_back(Walk{it.n, m == ProcessMode::ALWAYS, m == ProcessMode::DISABLED});
        order_nodes_.push_back(it.n);
        const auto& ch = it.n->children_;
        // Pushed in reverse so that the first child is popped first: a root with children A
        // (holding B) and C is visited as root, A, B, C.
        for (auto c = ch.rbegin(); c != ch.rend(); ++c) stack.push_back({c->get(), m});
    }
    order_version_ = version_;
}

// The same pre-order as rebuild_order, but it leaves the snapshot indexes alone, as a running walk
// still depends on them.
std::vector<Node*> SceneTree::fresh_order() const {
    std::vector<Node*> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto c = n->children_.rbegin(); c != n->children_.rend(); ++c) stack.push_back(c->get());
    }
    return out;
}

bool SceneTree::order_is_usable() {
    if (order_version_ == version_) return true;
    // The walk list must not change under a running walk; lookups then use a fresh list.
    if (walking_) return false;
    rebuild_order();
    return true;
}

// The reference points into a list that a later lookup or rebuild may overwrite, so copy it before
// changing the tree or asking again.
const std::vector<Node*>& SceneTree::nodes_in_order() {
    if (!order_is_usable()) {
        scratch_order_ = fresh_order();
        return scratch_order_;
    }
    return order_nodes_;
}

std::size_t SceneTree::tree_order_index(const Node* n) {
    if (!n || n->tree_ != this) return NOT_IN_TREE;
    if (!order_is_usable()) {
        const std::vector<Node*> order = fresh_order();
        auto it = std::find(order.begin(), order.end(), n);
        return it == order.end() ? NOT_IN_TREE : static_cast<std::size_t>(it - order.begin());
    }
    const std::size_t i = n->snapshot_index_;
    // The index is trusted only if the slot still holds this node.
    return i < order_nodes_.size() && order_nodes_[i] == n ? i : NOT_IN_TREE;
}

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end() || it->second.empty()) return {};
    // Sorting a copy leaves the registry untouched and lets the caller change groups while going
    // through the result.
    std::vector<Node*> out = it->second;
    if (!order_is_usable()) {
        const std::vector<Node*> order = fresh_order();
        std::unordered_map<const Node*, std::size_t> at;
        at.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) at.emplace(order[i], i);
        // During a walk with a changed tree, snapshot indexes may be stale or unset, so positions
        // come from the fresh list.
        std::sort(out.begin(), out.end(), [&](Node* a, Node* b) { return at[a] < at[b]; });
        return out;
    }
    std::sort(out.begin(), out.end(), [](Node* a, Node* b) { return a->snapshot_index_ < b->snapshot_index_; });
    return out;
}

Node* SceneTree::get_first_node_in_group(const std::string& group) {
    auto v = get_nodes_in_group(group);
    return v.empty() ? nullptr : v.front();
}

void SceneTree::add_updatable(FrameUpdatable* u) { updatables_.push_back(u); }

// Also blanks the running snapshot, so one updatable can remove another from within advance()
// without the removed one being called afterwards.
void SceneTree::remove_updatable(FrameUpdatable* u) {
    std::erase(updatables_, u);
    std::replace(updatables_snapshot_.begin(), updatables_snapshot_.end(), u, static_cast<FrameUpdatable*>(nullptr));
}

void SceneTree::run_physics_tick(double dt) {
    if (order_version_ != version_) rebuild_order();
    walking_ = true;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // Holding a reference is fine here because order_ is not rebuilt while walking_ is set.
        const Walk& w = order_[i];
        if (!w.node || w.disabled || (paused_ && !w.runs_paused) || w.node->queued_free_) continue;
        w.node->physics_process(dt);
    }
    walking_ = false;
    areas_->physics_tick();
}

void SceneTree::process_nodes(double dt) {
    if (order_version_ != version_) rebuild_order();
    // Nodes added during the walk start next frame; removed ones are nulled out of the walk.
    walking_ = true;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const Walk& w = order_[i];
        if (!w.node || w.disabled || (paused_ && !w.runs_paused) || w.node->queued_free_) continue;
        w.node->process(dt);
    }
    walking_ = false;
}

void SceneTree::advance_updatables(double dt) {
    // Iterating over a copy means that updatables added during this pass are first advanced in the
    // next one.
    updatables_snapshot_ = updatables_;
    for (std::size_t i = 0; i < updatables_snapshot_.size(); ++i)
        if (FrameUpdatable* u = updatables_snapshot_[i]) u->advance(dt, paused_);
    updatables_snapshot_.clear();
}

void SceneTree::free_queued() {
    // Freeing can queue more frees (exit_tree handlers); keep going until none are left.
    while (!free_queue_.empty()) {
        auto batch = std::move(free_queue_);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly before
        // handlers queue further frees into it.
        free_queue_.clear();
        // Deepest first, so a queued child goes before its queued parent.
        auto depth = [](Node* n) {
            int d = 0;
            for (Node* p = n->parent_; p; p = p->parent_) ++d;
            return d;
        };
        struct Queued {
            int depth;
            Node* node;
            std::weak_ptr<void> life;
        };
        std::vector<Queued> live;
        for (auto& [n, token] : batch)
            if (!token.expired()) live.push_back({depth(n), n, token});
        // The sort is stable, so nodes of equal depth go in the order they were queued; depths 2,
        // 1, 3 become 3, 2, 1.
        std::stable_sort(live.begin(), live.end(), [](const Queued& a, const Queued& b) { return a.depth > b.depth; });
        for (const Queued& q : live) {
            // Exit handlers of an earlier one may have destroyed this one already.
            if (q.life.expired()) continue;
            Node* n = q.node;
            if (n == root_.get()) {
                log_warn("Engine", "the root node cannot be freed");
                // The flag has to be cleared, since both walks skip nodes that carry it and the
                // root would otherwise stop processing.
                n->queued_free_ = false;
                continue;
            }
            Node* p = n->parent_;
            if (!p) {
                // Not in any tree and owned elsewhere: its owner decides when it goes.
                n->queued_free_ = false;
                continue;
            }
            std::weak_ptr<void> token = n->life_token();
            std::unique_ptr<Node> owned = p->remove_child(n);
            // Removal may yield no owner, and handlers run by it may have ended the node's life,
            // so both are checked before it is used again.
            if (!owned || token.expired()) continue;
            owned->cancel_owned_tasks();
            owned.reset();
        }
    }
}

// Negative deltas count as 0, so neither clock runs backwards. The corrected delta is returned for
// the rest of the step to use.
double SceneTree::advance_clock(double delta) {
    if (delta < 0) delta = 0;
    ++frame_;
    time_always_ += delta;
    if (!paused_) time_pausable_ += delta;
    return delta;
}

void SceneTree::step(double delta) {
    delta = advance_clock(delta);
    input_->begin_frame();

    physics_accum_ += delta;
    // Physics runs in fixed steps: a delta of 2.5 times PHYSICS_DT from an empty accumulator gives
    // two ticks and carries half a step into the next frame.
    while (physics_accum_ + TIME_EPSILON >= PHYSICS_DT) {
        physics_accum_ -= PHYSICS_DT;
        run_physics_tick(PHYSICS_DT);
    }
    // The slack can let a tick start slightly early and leave a tiny negative remainder, which is
    // dropped here.
    if (physics_accum_ < 0) physics_accum_ = 0;

    process_nodes(delta);
    advance_updatables(delta);
    scheduler_.run_due(time_always_, time_pausable_);
    // Frees come after nodes, updatables and tasks have run, so whatever those queue is gone
    // before layout and drawing.
    free_queued();
    reap_cancelled_tasks();
    gui_->update_layout();
    if (on_draw) on_draw();
}

// Moves time and tasks on without input, physics, node processing, layout or drawing. Both clocks
// and the frame counter still advance as in step().
void SceneTree::step_tasks(double delta) {
    advance_clock(delta);
    scheduler_.run_due(time_always_, time_pausable_);
    free_queued();
    reap_cancelled_tasks();
}

// The quit request is tested first, so once it is set neither keep_going nor the clock is asked
// again.
void SceneTree::run(Clock& clock, const std::function<bool()>& keep_going) {
    while (!quit_requested_ && keep_going()) step(clock.next_delta());
}

}  // namespace eng
