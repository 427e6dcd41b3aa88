/*
 * Keeps a tree of nodes that own their children, and walks it to bring branches into and out of a
 * SceneTree. add_child links a node first and then, if the parent is in a tree, runs the enter
 * walk from the top down and the ready walk from the leaves up; remove_child runs the exit walk
 * before it unlinks. children_ holds order and ownership while child_by_name_ indexes the same
 * nodes, so adding and removing must change both and renaming must re-key the map. Handlers may
 * change the tree during a walk, so the loops re-read the child count.
 */
#include "engine/node.hpp"

#include <algorithm>

#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace eng {

Node::Node(std::string name) : name_(std::move(name)) {
    // set_name ignores empty names too, so name_ is never empty.
    if (name_.empty()) name_ = "Node";
}

Node::~Node() {
    // Children go first, last added first, while this node is still whole.
    while (!children_.empty()) children_.pop_back();
    cancel_owned_tasks();
    // remove_child has already cleared tree_ on a node it detached, so only a node destroyed while
    // still in a tree reports here.
    if (tree_) tree_->node_destroyed(this);
}

void Node::set_name(std::string name) {
    if (name.empty() || name == name_) return;
    if (!parent_) {
        name_ = std::move(name);
        return;
    }
    // The old key goes first, or the map would still find this node under a name it no longer has.
    parent_->child_by_name_.erase(name_);
    name_ = parent_->unique_sibling_name(name, this);
    parent_->child_by_name_[name_] = this;
}

// A name held by `self` counts as free. Three children called Rock become Rock, Rock2 and Rock3:
// the third call starts at 2, finds it taken and moves on. Suffixes below the counter are not
// tried again, even once their nodes are gone.
std::string Node::unique_sibling_name(const std::string& wanted, const Node* self) {
    auto taken = [&](const std::string& n) {
        auto it = child_by_name_.find(n);
        return it != child_by_name_.end() && it->second != self;
    };
    if (!taken(wanted)) return wanted;
    // Many siblings share a name (a room's objects): carry on from the last suffix handed out.
    int& next = next_suffix_[wanted];
    if (next < 2) next = 2;
    for (;; ++next) {
        std::string n = wanted + std::to_string(next);
        if (!taken(n)) return n;
    }
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The parameter owns the child, so a refused one is destroyed on return and the caller gets
// nullptr.
Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (child->parent_) {
        log_error("Engine", "add_child: '" + child->name_ + "' already has a parent");
        return nullptr;
    }
    if (child.get() == this || child->is_ancestor_of(this)) {
        // Would make a loop in the tree; the node is dropped like any refused child.
        log_error("Engine", "add_child: '" + child->name_ + "' cannot go under its own descendant");
        return nullptr;
    }
    Node* c = child.get();
    c->name_ = unique_sibling_name(c->name_, c);
    child_by_name_[c->name_] = c;
    c->parent_ = this;
    children_.push_back(std::move(child));
    // Name, parent and ownership are settled by now, so handlers can already use paths and
    // siblings.
    if (tree_) {
        tree_->structure_changed();
        c->propagate_enter(tree_);
        c->propagate_ready();
    }
    return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    if (tree_) {
        // Exit handlers (area exits among them) may try to remove nodes of this same removal.
        if (tree_->removal_blocked(child)) {
            log_error("Engine",
                      "remove_child: '" + child->name_ + "' is part of a removal already under way; use queue_free");
            return nullptr;
        }
        // The child stays linked while its handlers run, so parent() and get_path() still work in
        // them. exiting_ is used as a stack because a handler may start another removal.
        SceneTree* t = tree_;
        t->exiting_.push_back(child);
        child->propagate_exit();
        t->exiting_.pop_back();
    }
    // exit_tree handlers may have reordered children: find it again.
    it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    // The name is read after the handlers, which may have renamed the node; set_name kept the map
    // in step because parent_ was still set.
    child_by_name_.erase(out->name_);
    out->parent_ = nullptr;
    if (tree_) tree_->structure_changed();
    return out;
}

void Node::reparent(Node* new_parent) {
    // add_child destroys what it refuses, so a move it would refuse is ruled out before the node
    // is detached.
    if (!new_parent || new_parent == parent_ || new_parent == this || is_ancestor_of(new_parent)) return;
    if (!parent_) return;
    std::unique_ptr<Node> self = parent_->remove_child(this);
    // A node that was ready before the move does not get ready() again, since ready_done_ stays
    // set.
    if (self) new_parent->add_child(std::move(self));
}

void Node::move_child(Node* child, std::size_t to_index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> c = std::move(*it);
    children_.erase(it);
    // The index counts positions with the child already taken out: moving A to 2 in A, B, C gives
    // B, C, A, and any larger index does the same.
    to_index = std::min(to_index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to_index), std::move(c));
    if (tree_) tree_->structure_changed();
}

// The climb starts at the parent, so a node is not its own ancestor; null gives false.
bool Node::is_ancestor_of(const Node* n) const {
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    // A direct child wins over deeper matches; after that the search goes branch by branch in
    // child order.
    if (auto it = child_by_name_.find(std::string(name)); it != child_by_name_.end()) return it->second;
    if (recursive)
        for (const auto& c : children_)
            if (Node* f = c->find_child(name, true)) return f;
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '%') {
        // The climb starts at this node, so a scene root searches its own subtree.
        const Node* scene = this;
        while (scene->parent_ && !scene->scene_root_) scene = scene->parent_;
        std::string_view want = path.substr(1);
        std::vector<const Node*> stack{scene};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            if (n != scene && n->unique_name_ && n->name_ == want) return const_cast<Node*>(n);
            // Pushed in reverse so that nodes pop in tree order and the first match in that order
            // wins.
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
        }
        return nullptr;
    }
    const Node* cur = this;
    if (path.front() == '/') {
        while (cur->parent_) cur = cur->parent_;
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        auto slash = path.find('/');
        // For "/root/A" this compares "root" with the topmost node's name and leaves "A" for the
        // loop below.
        std::string_view first = path.substr(0, slash);
        if (first != cur->name_) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Node*>(cur);
        path.remove_prefix(slash + 1);
    }
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Going above the top gives null and ends the walk. Empty parts are skipped, so "A//B"
        // equals "A/B" and "A/" gives A.
        if (part == "..") {
            cur = cur->parent_;
        } else if (part != "." && !part.empty()) {
            auto it = cur->child_by_name_.find(std::string(part));
            cur = it == cur->child_by_name_.end() ? nullptr : it->second;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

std::string Node::get_path() const {
    if (!parent_) return "/" + name_;
    return parent_->get_path() + "/" + name_;
}

void Node::add_to_group(const std::string& group) {
    if (is_in_group(group)) return;
    groups_.push_back(group);
    // Outside a tree only the node's own list records the group.
    if (tree_) tree_->groups_[group].push_back(this);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) std::erase(tree_->groups_[group], this);
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::queue_free() {
    if (queued_free_) return;
    SceneTree* t = tree_ ? tree_ : SceneTree::current();
    if (!t) {
        log_warn("Engine", "queue_free on '" + name_ + "' with no scene tree; ignored");
        return;
    }
    // Set only once a tree is found, so an ignored call can be repeated later; after that the flag
    // keeps the node from being queued twice.
    queued_free_ = true;
    t->queue_free(this);
}

void Node::set_process_mode(ProcessMode m) {
    process_mode_ = m;
    if (tree_) tree_->structure_changed();
}

// The nearest mode other than INHERIT decides, and PAUSABLE applies if there is none. An INHERIT
// button under an ALWAYS menu runs while paused, and an ALWAYS node runs even under a DISABLED
// parent.
bool Node::can_process() const {
    ProcessMode m = ProcessMode::PAUSABLE;
    for (const Node* n = this; n; n = n->parent_) {
        if (n->process_mode_ != ProcessMode::INHERIT) {
            m = n->process_mode_;
            break;
        }
    }
    if (m == ProcessMode::DISABLED) return false;
    if (m == ProcessMode::ALWAYS) return true;
    return !(tree_ && tree_->is_paused());
}

// tree_ is set before the handlers run, so a child they add enters through add_child; the tree_
// test in the loop keeps it from entering twice.
void Node::propagate_enter(SceneTree* tree) {
    tree_ = tree;
    tree->node_entered(this);
    enter_tree();
    tree_entered.emit();
    // Index-based: enter_tree handlers may add children, which then enter here too.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->tree_ != tree) children_[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    if (!ready_done_ && tree_) {
        // Set before ready() runs, so a nested ready walk cannot call it a second time.
        ready_done_ = true;
        ready();
        ready_signal.emit();
    }
}

// Last child first. The inner bounds check covers handlers that shrink the list during the walk.
void Node::propagate_exit() {
    for (std::size_t i = children_.size(); i-- > 0;)
        if (i < children_.size()) children_[i]->propagate_exit();
    if (!tree_) return;
    // Handlers run with tree_ still set, so they can reach the tree they are leaving.
    tree_exiting.emit();
    exit_tree();
    tree_->node_exited(this);
    tree_ = nullptr;
    // Exit handlers may have added children to this node after the walk above passed them; they
    // entered the tree and must leave it with the rest of the branch.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->tree_) children_[i]->propagate_exit();
}

std::string Node::dump_tree() const {
    std::string out;
    dump_into(out, 0);
    return out;
}

// Two spaces per level, then for example "Hero (Node2D)", the properties if there are any, and the
// deletion mark.
void Node::dump_into(std::string& out, int depth) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += name_;
    out += " (";
    out += type_name();
    out += ")";
    std::string props = debug_properties();
    if (!props.empty()) {
        out += " ";
        out += props;
    }
    if (queued_free_) out += " [queued_free]";
    out += "\n";
    for (const auto& c : children_) c->dump_into(out, depth + 1);
}

}  // namespace eng
