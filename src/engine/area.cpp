#include "engine/area.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/scene_tree.hpp"

namespace eng {

namespace {

// An empty or non-finite rectangle (a zero scale, a NaN position) overlaps nothing.
bool usable(const Rect2& r) {
    const Vec2 e = r.end();
    return std::isfinite(r.position.x) && std::isfinite(r.position.y) && std::isfinite(e.x) && std::isfinite(e.y) &&
           r.size.x > 0 && r.size.y > 0;
}

// An area spread over more cells than this is checked against every area instead.
constexpr std::int64_t MAX_CELLS_PER_AREA = 64;

// The broadphase grid of one tick: cells of a square side over the box holding every area that
// can be seen. Cells are numbered row by row.
struct Grid {
    double x0 = 0, y0 = 0, cell = 1;
    std::int64_t cols = 1, rows = 1;

    struct Range {
        std::int64_t cx0, cy0, cx1, cy1;
        std::int64_t count() const { return (cx1 - cx0 + 1) * (cy1 - cy0 + 1); }
    };
    // Rectangles reaching past the box are clamped to its edge cells, which only adds candidates.
    Range range(const Rect2& r) const {
        auto index = [&](double v, double origin, std::int64_t n) {
            return static_cast<std::int64_t>(
                std::clamp(std::floor((v - origin) / cell), 0.0, static_cast<double>(n - 1)));
        };
        const Vec2 e = r.end();
        return {index(r.position.x, x0, cols), index(r.position.y, y0, rows), index(e.x, x0, cols),
                index(e.y, y0, rows)};
    }
};

// Chooses the cell side: the configured one, doubled until the grid stays within `max_cells`
// (areas spread over a huge region would otherwise need a huge grid).
Grid make_grid(double x0, double y0, double x1, double y1, double cell, std::int64_t max_cells) {
    Grid g;
    g.x0 = x0;
    g.y0 = y0;
    for (;;) {
        const double cols = std::floor((x1 - x0) / cell) + 1, rows = std::floor((y1 - y0) / cell) + 1;
        if (cols * rows <= static_cast<double>(max_cells)) {
            g.cols = static_cast<std::int64_t>(cols);
            g.rows = static_cast<std::int64_t>(rows);
            g.cell = cell;
            return g;
        }
        cell *= 2;
    }
}

bool contains(const std::vector<Area2D*>& v, const Area2D* a) {
    return std::find(v.begin(), v.end(), a) != v.end();
}

int depth_of(const Node* n) {
    int d = 0;
    for (; n->parent(); n = n->parent()) ++d;
    return d;
}

// Pre-order comparison of two nodes, without touching the tree's cached walk order (which may be
// in use by the frame loop when a listener asks).
bool tree_before(const Node* a, const Node* b) {
    if (a == b) return false;
    const int da = depth_of(a), db = depth_of(b);
    const Node* x = a;
    const Node* y = b;
    for (int d = da; d > db; --d) x = x->parent();
    for (int d = db; d > da; --d) y = y->parent();
    if (x == y) return da < db;  // one holds the other: the ancestor comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
        if (!x || !y) return std::less<const Node*>()(a, b);  // different trees: any fixed order
    }
    if (!x->parent()) return std::less<const Node*>()(a, b);
    return x->index_in_parent() < y->index_in_parent();
}

}  // namespace

// ---- Area2D -------------------------------------------------------------------------------

Area2D::Area2D(std::string name) : Node2D(std::move(name)) {
    // Through the node's own signals, so a subclass overriding enter_tree/exit_tree cannot forget us.
    tree_entered.connect([this] { on_tree_entered(); }, this);
    tree_exiting.connect([this] { on_tree_exiting(); }, this);
}

Area2D::~Area2D() {
    if (world_) world_->remove(this, false);
    // Not normally reached with links left (leaving the tree ends them), but never leave others
    // holding this pointer.
    for (Area2D* w : seen_by_) std::erase(w->sees_, this);
    for (Area2D* s : sees_) std::erase(s->seen_by_, this);
}

void Area2D::on_tree_entered() {
    if (!world_ && tree()) tree()->areas().add(this);
}

void Area2D::on_tree_exiting() {
    if (world_) world_->remove(this, true);
}

Rect2 Area2D::global_rect() const {
    const Transform2 t = global_transform();
    Rect2 r{t.origin + offset_ * t.scale, size_ * t.scale};
    if (r.size.x < 0) {
        r.position.x += r.size.x;
        r.size.x = -r.size.x;
    }
    if (r.size.y < 0) {
        r.position.y += r.size.y;
        r.size.y = -r.size.y;
    }
    return r;
}

std::vector<Area2D*> Area2D::overlapping_areas() const {
    return world_ ? world_->overlapping_areas(this) : std::vector<Area2D*>{};
}

bool Area2D::overlaps_area(const Area2D* other) const {
    return contains(sees_, other);
}

std::string Area2D::debug_properties() const {
    return fmt::format("{} size=({:g},{:g}) offset=({:g},{:g}) layer={:#x} mask={:#x}{}{}", Node2D::debug_properties(),
                       size_.x, size_.y, offset_.x, offset_.y, layer_, mask_, monitoring_ ? "" : " not_monitoring",
                       monitorable_ ? "" : " not_monitorable");
}

// ---- AreaWorld ----------------------------------------------------------------------------

AreaWorld::AreaWorld(SceneTree& tree) : tree_(tree) {}

AreaWorld::~AreaWorld() {
    for (Area2D* a : areas_) a->world_ = nullptr;
}

void AreaWorld::set_cell_size(float size) {
    if (std::isfinite(size) && size >= 1.0f) cell_size_ = size;
}

void AreaWorld::add(Area2D* a) {
    a->world_ = this;
    a->slot_ = areas_.size();
    areas_.push_back(a);
    order_dirty_ = true;
}

void AreaWorld::link(Area2D* watcher, Area2D* seen) {
    watcher->sees_.push_back(seen);
    seen->seen_by_.push_back(watcher);
}

bool AreaWorld::unlink(Area2D* watcher, Area2D* seen) {
    // `watcher` must be alive; `seen` is touched only when linked, and a linked area is alive.
    auto it = std::find(watcher->sees_.begin(), watcher->sees_.end(), seen);
    if (it == watcher->sees_.end()) return false;
    watcher->sees_.erase(it);
    std::erase(seen->seen_by_, watcher);
    return true;
}

void AreaWorld::sort_in_tree_order(std::vector<Area2D*>& v) {
    if (!order_dirty_ && order_version_ == tree_.structure_version()) {
        std::sort(v.begin(), v.end(), [](const Area2D* x, const Area2D* y) { return x->slot_ < y->slot_; });
    } else {
        std::sort(v.begin(), v.end(), [](const Area2D* x, const Area2D* y) { return tree_before(x, y); });
    }
}

void AreaWorld::remove(Area2D* a, bool emit) {
    // Out of the list first, so nothing a listener does below finds it again.
    std::size_t i = a->slot_;
    if (i >= areas_.size() || areas_[i] != a) {
        i = static_cast<std::size_t>(std::find(areas_.begin(), areas_.end(), a) - areas_.begin());
        if (i == areas_.size()) return;
    }
    areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i < areas_.size(); ++i) areas_[i]->slot_ = i;
    a->world_ = nullptr;

    if (!emit) {
        for (Area2D* w : a->seen_by_) std::erase(w->sees_, a);
        for (Area2D* s : a->sees_) std::erase(s->seen_by_, a);
        a->seen_by_.clear();
        a->sees_.clear();
        return;
    }
    // A listener may free any area here, `a` included; links are re-checked before each signal.
    std::weak_ptr<void> life = a->life_token();
    std::vector<Area2D*> watchers = a->seen_by_;
    sort_in_tree_order(watchers);
    for (Area2D* w : watchers) {
        // Still listed means still alive (a freed area takes itself off every list).
        if (!contains(a->seen_by_, w)) continue;
        unlink(w, a);
        w->area_exited.emit(a);
        if (life.expired()) return;
    }
    std::vector<Area2D*> seen = a->sees_;
    sort_in_tree_order(seen);
    for (Area2D* s : seen) {
        if (!unlink(a, s)) continue;
        a->area_exited.emit(s);
        if (life.expired()) return;
    }
}

void AreaWorld::refresh_order() {
    if (!order_dirty_ && order_version_ == tree_.structure_version()) return;
    std::vector<std::pair<std::size_t, Area2D*>> keyed;
    keyed.reserve(areas_.size());
    for (Area2D* a : areas_) keyed.emplace_back(tree_.tree_order_index(a), a);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->slot_ < y.second->slot_;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        areas_[i] = keyed[i].second;
        areas_[i]->slot_ = i;
    }
    order_version_ = tree_.structure_version();
    order_dirty_ = false;
}

std::vector<Area2D*> AreaWorld::query_point(Vec2 p, std::uint32_t mask) {
    std::vector<Area2D*> out;
    for (Area2D* a : areas_) {
        if (!a->monitorable_ || (a->layer_ & mask) == 0) continue;
        const Rect2 r = a->global_rect();
        if (usable(r) && r.has_point(p)) out.push_back(a);
    }
    sort_in_tree_order(out);
    return out;
}

std::vector<Area2D*> AreaWorld::overlapping_areas(const Area2D* area) {
    if (!area || area->world_ != this) return {};
    std::vector<Area2D*> out = area->sees_;
    sort_in_tree_order(out);
    return out;
}

void AreaWorld::physics_tick() {
    if (tree_.is_paused()) return;
    refresh_order();
    const std::size_t n = areas_.size();
    if (n == 0) return;  // areas leave their overlaps as they go, so none can be left to end

    // No listener runs until every overlap of this tick is known.
    rects_.resize(n);
    valid_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        rects_[i] = areas_[i]->global_rect();
        valid_[i] = usable(rects_[i]);
    }
    auto detectable = [&](std::size_t j) { return valid_[j] && areas_[j]->monitorable_ && areas_[j]->layer_ != 0; };

    // Broadphase: the areas that can be seen, filed by grid cell (counted, then placed).
    double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    bool any = false;
    for (std::size_t j = 0; j < n; ++j) {
        if (!detectable(j)) continue;
        const Rect2& r = rects_[j];
        const Vec2 e = r.end();
        bx0 = any ? std::min(bx0, static_cast<double>(r.position.x)) : r.position.x;
        by0 = any ? std::min(by0, static_cast<double>(r.position.y)) : r.position.y;
        bx1 = any ? std::max(bx1, static_cast<double>(e.x)) : e.x;
        by1 = any ? std::max(by1, static_cast<double>(e.y)) : e.y;
        any = true;
    }
    const Grid grid =
        make_grid(bx0, by0, bx1, by1, cell_size_, std::max<std::int64_t>(1024, 4 * static_cast<std::int64_t>(n)));
    const auto cell_count = static_cast<std::size_t>(grid.cols * grid.rows);
    cell_start_.assign(cell_count + 1, 0);
    large_.clear();
    ranges_.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        if (!detectable(j)) continue;
        const Grid::Range c = grid.range(rects_[j]);
        ranges_[j] = {c.cx0, c.cy0, c.cx1, c.cy1};
        if (c.count() > MAX_CELLS_PER_AREA) {
            large_.push_back(static_cast<std::uint32_t>(j));
            continue;
        }
        for (std::int64_t y = c.cy0; y <= c.cy1; ++y)
            for (std::int64_t x = c.cx0; x <= c.cx1; ++x)
                ++cell_start_[static_cast<std::size_t>(y * grid.cols + x) + 1];
    }
    for (std::size_t c = 0; c < cell_count; ++c) cell_start_[c + 1] += cell_start_[c];
    cell_items_.resize(cell_start_[cell_count]);
    cell_fill_.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (std::size_t j = 0; j < n; ++j) {
        if (!detectable(j)) continue;
        const auto& c = ranges_[j];
        if ((c[2] - c[0] + 1) * (c[3] - c[1] + 1) > MAX_CELLS_PER_AREA) continue;
        for (std::int64_t y = c[1]; y <= c[3]; ++y)
            for (std::int64_t x = c[0]; x <= c[2]; ++x)
                cell_items_[cell_fill_[static_cast<std::size_t>(y * grid.cols + x)]++] = static_cast<std::uint32_t>(j);
    }

    stamp_.assign(n, 0);
    found_mark_.assign(n, 0);
    sees_mark_.assign(n, 0);
    epoch_ = 0;
    exits_.clear();
    enters_.clear();

    for (std::size_t i = 0; i < n; ++i) {
        Area2D* a = areas_[i];
        const std::uint32_t epoch = ++epoch_;
        found_.clear();
        if (valid_[i] && a->monitoring_ && a->mask_ != 0) {
            auto consider = [&](std::uint32_t j) {
                if (j == i || stamp_[j] == epoch) return;
                stamp_[j] = epoch;
                if ((a->mask_ & areas_[j]->layer_) != 0 && rects_[i].intersects(rects_[j])) found_.push_back(j);
            };
            const Grid::Range c = any ? grid.range(rects_[i]) : Grid::Range{0, 0, -1, -1};
            if (c.count() > MAX_CELLS_PER_AREA) {
                for (std::size_t j = 0; j < n; ++j)
                    if (detectable(j)) consider(static_cast<std::uint32_t>(j));
            } else {
                for (std::int64_t y = c.cy0; y <= c.cy1; ++y) {
                    for (std::int64_t x = c.cx0; x <= c.cx1; ++x) {
                        const auto cell = static_cast<std::size_t>(y * grid.cols + x);
                        for (std::uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k)
                            consider(cell_items_[k]);
                    }
                }
                for (std::uint32_t j : large_) consider(j);
            }
            std::sort(found_.begin(), found_.end());
        }
        for (std::uint32_t j : found_) found_mark_[j] = epoch;
        for (Area2D* s : a->sees_) sees_mark_[s->slot_] = epoch;

        const std::size_t first_exit = exits_.size();
        for (Area2D* s : a->sees_)
            if (found_mark_[s->slot_] != epoch) exits_.push_back({a, s, a->life_token(), s->life_token(), false});
        std::sort(exits_.begin() + static_cast<std::ptrdiff_t>(first_exit), exits_.end(),
                  [](const Event& x, const Event& y) { return x.other->slot_ < y.other->slot_; });
        for (std::uint32_t j : found_) {
            if (sees_mark_[j] != epoch)
                enters_.push_back({a, areas_[j], a->life_token(), areas_[j]->life_token(), true});
        }
    }

    // Listeners may add, move, remove or free areas, this world's lists included: work from
    // local copies, and before each signal check that both areas live and the link is as expected.
    std::vector<Event> exits = std::move(exits_);
    std::vector<Event> enters = std::move(enters_);
    for (const Event& e : exits) {
        if (e.watcher_life.expired() || e.other_life.expired()) continue;
        if (!unlink(e.watcher, e.other)) continue;  // already ended when one of them left the tree
        e.watcher->area_exited.emit(e.other);
    }
    for (const Event& e : enters) {
        if (e.watcher_life.expired() || e.other_life.expired()) continue;
        if (e.watcher->world_ != this || e.other->world_ != this) continue;  // left the tree meanwhile
        if (contains(e.watcher->sees_, e.other)) continue;
        link(e.watcher, e.other);
        e.watcher->area_entered.emit(e.other);
    }
    // Keep the buffers' capacity for the next tick.
    exits_ = std::move(exits);
    enters_ = std::move(enters);
    exits_.clear();
    enters_.clear();
}

}  // namespace eng
