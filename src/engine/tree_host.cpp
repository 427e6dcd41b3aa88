#include "engine/tree_host.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng::detail {

namespace {

class Host final : public FrameUpdatable {
public:
    explicit Host(SceneTree& tree) : tree_(tree) { tree_.add_updatable(this); }
    ~Host() override { close(); }

    bool closed() const { return closed_; }

    void add(std::shared_ptr<Hosted> item) { items_.push_back(Entry{std::move(item), tree_.frame()}); }

    void advance(double delta, bool paused) override {
        const std::uint64_t frame = tree_.frame();
        ++depth_;
        // Index walk: items made during the walk are appended and skip this frame (their frame).
        for (std::size_t i = 0; i < items_.size() && !closed_; ++i) {
            if (!items_[i].item || items_[i].added_frame == frame) continue;
            std::shared_ptr<Hosted> hold = items_[i].item;
            if (!hold->host_advance(delta, paused) && i < items_.size()) {
                items_[i].item.reset();
                dirty_ = true;
            }
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(items_, [](const Entry& e) { return !e.item; });
            dirty_ = false;
        }
    }

    // Stops hosting; items end silently. Safe to call twice.
    void close() {
        if (closed_) return;
        closed_ = true;
        tree_.remove_updatable(this);
        std::vector<Entry> items = std::move(items_);
        items_.clear();
        for (auto& e : items)
            if (e.item) e.item->host_detach();
    }

private:
    struct Entry {
        std::shared_ptr<Hosted> item;
        std::uint64_t added_frame;
    };
    SceneTree& tree_;
    std::vector<Entry> items_;
    int depth_ = 0;
    bool dirty_ = false;
    bool closed_ = false;
};

std::unordered_map<SceneTree*, std::unique_ptr<Host>>& hosts() {
    static std::unordered_map<SceneTree*, std::unique_ptr<Host>> h;
    return h;
}

}  // namespace

bool host_in_tree(SceneTree& tree, std::shared_ptr<Hosted> item) {
    auto& all = hosts();
    auto it = all.find(&tree);
    if (it == all.end()) {
        // The root leaves its tree only when the tree is destroyed; after that nothing may be hosted.
        if (!tree.root() || !tree.root()->is_inside_tree()) return false;
        it = all.emplace(&tree, std::make_unique<Host>(tree)).first;
        SceneTree* key = &tree;
        tree.root()->tree_exiting.connect([key] {
            auto& m = hosts();
            auto found = m.find(key);
            if (found == m.end()) return;
            // Closed while still listed, so anything made while items wind down is refused.
            found->second->close();
            m.erase(key);
        });
    }
    if (it->second->closed()) return false;
    it->second->add(std::move(item));
    return true;
}

}  // namespace eng::detail
