#pragma once
// Axis-aligned overlap areas. There is no physics: an area is a rectangle that reports which other
// areas it covers. Overlaps are worked out once per physics tick; area_entered/area_exited tell the
// changes.
//
// A sees B (and A's signals report B) when A is monitoring, B is monitorable, A's mask shares a bit
// with B's layer and their rectangles overlap (touching edges do not count). Each tick's events go
// out in tree order: first every exit, ordered by the watching area and then by the other one, then
// every enter in the same order.
//
// An area that leaves the tree ends its overlaps there and then, while it is still a valid object:
// first each area that saw it gets area_exited(it), then it gets area_exited for each area it saw.
// So a listener that keeps the areas it was told about never holds a pointer to a gone area.
// Those listeners run inside the removal: they may free other nodes, but nodes of the removal
// under way only by queue_free (remove_child refuses them).
// Other changes (moving, resizing, masks, monitoring) show at the next tick.
//
// While the tree is paused no overlaps are worked out and no events are sent.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "engine/signal.hpp"

namespace eng {

class SceneTree;
class AreaWorld;

class Area2D : public Node2D {
public:
    explicit Area2D(std::string name = "Area2D");
    ~Area2D() override;
    const char* type_name() const override { return "Area2D"; }

    // The rectangle: `offset` is its top-left corner relative to the node's position; both it and
    // `size` are in the node's own units, so the node's global scale applies to them.
    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    // The rectangle in global coordinates (a negative scale flips it; the result has size >= 0).
    Rect2 global_rect() const;

    std::uint32_t collision_layer() const { return layer_; }
    void set_collision_layer(std::uint32_t bits) { layer_ = bits; }
    std::uint32_t collision_mask() const { return mask_; }
    void set_collision_mask(std::uint32_t bits) { mask_ = bits; }

    bool is_monitoring() const { return monitoring_; }
    void set_monitoring(bool on) { monitoring_ = on; }
    bool is_monitorable() const { return monitorable_; }
    void set_monitorable(bool on) { monitorable_ = on; }

    // The areas this one sees (entered and not yet exited), in tree order.
    std::vector<Area2D*> overlapping_areas() const;
    bool overlaps_area(const Area2D* other) const;

    std::string debug_properties() const override;

    Signal<Area2D*> area_entered;
    Signal<Area2D*> area_exited;

private:
    friend class AreaWorld;
    void on_tree_entered();
    void on_tree_exiting();

    Vec2 size_{};
    Vec2 offset_{};
    std::uint32_t layer_ = 1;
    std::uint32_t mask_ = 1;
    bool monitoring_ = true;
    bool monitorable_ = true;

    // Bookkeeping of the world this area is registered with.
    AreaWorld* world_ = nullptr;
    std::size_t slot_ = 0;          // index in the world's list, which is kept in tree order
    std::vector<Area2D*> sees_;     // areas whose enter this one was told of
    std::vector<Area2D*> seen_by_;  // areas that were told of this one's enter
};

class AreaWorld {
public:
    explicit AreaWorld(SceneTree& tree);
    ~AreaWorld();
    AreaWorld(const AreaWorld&) = delete;
    AreaWorld& operator=(const AreaWorld&) = delete;

    // Called by the frame loop once per physics tick, after the nodes' physics_process.
    void physics_tick();

    // Monitorable areas whose rectangle holds `p` (left/top edges in, right/bottom out) and whose
    // layer shares a bit with `mask`, in tree order. Uses the areas' current positions.
    std::vector<Area2D*> query_point(Vec2 p, std::uint32_t mask = 0xFFFFFFFFu);
    // The areas `area` sees, in tree order (empty for an area outside this world).
    std::vector<Area2D*> overlapping_areas(const Area2D* area);

    // Side of the broadphase grid's square cells, in pixels (larger when the areas spread over so
    // wide a region that the grid would get too big). Areas much larger than a cell are checked
    // against all others instead of being spread over many cells.
    void set_cell_size(float size);
    float cell_size() const { return cell_size_; }

    std::size_t area_count() const { return areas_.size(); }

private:
    friend class Area2D;
    void add(Area2D* a);
    // `emit`: tell the areas concerned (false when the area is being destroyed).
    void remove(Area2D* a, bool emit);
    void refresh_order();
    void sort_in_tree_order(std::vector<Area2D*>& v);
    static void link(Area2D* watcher, Area2D* seen);
    static bool unlink(Area2D* watcher, Area2D* seen);

    struct Event {
        Area2D* watcher;
        Area2D* other;
        std::weak_ptr<void> watcher_life;
        std::weak_ptr<void> other_life;
        bool enter;
    };

    SceneTree& tree_;
    std::vector<Area2D*> areas_;  // registered areas; in tree order after refresh_order()
    std::uint64_t order_version_ = 0;
    bool order_dirty_ = true;
    float cell_size_ = 128.0f;

    // Scratch kept between ticks to avoid reallocating.
    std::vector<Rect2> rects_;
    std::vector<unsigned char> valid_;
    std::vector<std::uint32_t> cell_start_, cell_fill_, cell_items_;
    std::vector<std::array<std::int64_t, 4>> ranges_;
    std::vector<std::uint32_t> large_;
    std::vector<std::uint32_t> stamp_, found_mark_, sees_mark_;
    std::vector<std::uint32_t> found_;
    std::vector<Event> exits_, enters_;
    std::uint32_t epoch_ = 0;
};

}  // namespace eng
