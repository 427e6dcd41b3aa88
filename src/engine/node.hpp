#pragma once
// The scene tree's element. A Node owns its children; entering a tree calls enter_tree() on the
// way down and ready() on the way up (children first, once per node); leaving calls exit_tree()
// children first. queue_free() marks a node to be destroyed at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object.hpp"
#include "engine/signal.hpp"

namespace eng {

class SceneTree;

enum class ProcessMode { INHERIT, PAUSABLE, ALWAYS, DISABLED };

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // ---- identity
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    virtual const char* type_name() const { return "Node"; }

    // ---- hierarchy
    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int index_in_parent() const;

    // Takes ownership; returns the child. A duplicate sibling name gets a numeric suffix.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T* add(A&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Detaches and hands ownership back to the caller (nullptr when `child` is not ours).
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves this node under `new_parent`, keeping the object (exit and enter run as for a move).
    void reparent(Node* new_parent);
    void move_child(Node* child, std::size_t to_index);

    // Relative ("A/B", "..", "."), absolute ("/root/A") or unique ("%Name") lookups.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    Node* find_child(std::string_view name, bool recursive = true) const;
    std::string get_path() const;
    bool is_ancestor_of(const Node* n) const;

    // A unique name can be found with "%Name" from any node of the same scene, the scene
    // being the subtree of the nearest ancestor marked as a scene root (or the tree root).
    void set_unique_name(bool on) { unique_name_ = on; }
    bool has_unique_name() const { return unique_name_; }
    void set_scene_root(bool on) { scene_root_ = on; }
    bool is_scene_root() const { return scene_root_; }

    // ---- groups
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // ---- tree and lifetime
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }

    void set_process_mode(ProcessMode m);
    ProcessMode process_mode() const { return process_mode_; }
    // Whether this node runs now, given the tree's pause state and the inherited mode.
    bool can_process() const;

    // ---- debugging: one line per node, indented by depth
    virtual std::string debug_properties() const { return {}; }
    std::string dump_tree() const;

    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready_signal;

protected:
    virtual void enter_tree() {}
    virtual void ready() {}
    virtual void process(double /*delta*/) {}
    virtual void physics_process(double /*delta*/) {}
    virtual void exit_tree() {}

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    std::string unique_sibling_name(const std::string& wanted, const Node* self);
    void dump_into(std::string& out, int depth) const;

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unordered_map<std::string, Node*> child_by_name_;
    std::unordered_map<std::string, int> next_suffix_;
    std::vector<std::string> groups_;
    SceneTree* tree_ = nullptr;
    ProcessMode process_mode_ = ProcessMode::INHERIT;
    bool ready_done_ = false;
    bool queued_free_ = false;
    bool unique_name_ = false;
    bool scene_root_ = false;
    std::size_t snapshot_index_ = static_cast<std::size_t>(-1);  // slot in the tree's walk order
};

}  // namespace eng
