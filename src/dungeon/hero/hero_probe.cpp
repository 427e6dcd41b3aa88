#include "dungeon/hero/hero_probe.hpp"

#include <fmt/format.h>

#include "engine/scene_tree.hpp"
#include "floor/master_grid_manager.hpp"
#include "floor/nav_component.hpp"

namespace game {

HeroProbe::HeroProbe(std::string name, eng::Vec2i direction, MasterGridManager& grid)
    : eng::Node2D(std::move(name)), direction_(direction), grid_(grid) {}

eng::Vec2i HeroProbe::target_tile() const {
    return MasterGridManager::world_pos_to_world_tile(global_position()) + direction_;
}

bool HeroProbe::is_colliding() const {
    const NavGrid* nav = grid_.master_astar_grid();
    if (!nav) return true;
    const eng::Vec2i from = MasterGridManager::world_pos_to_world_tile(global_position());
    const eng::Vec2i to = from + direction_;
    if (nav->is_point_solid(to)) return true;
    // The step search's own wall test: both tiles in rooms and no wall flag between them.
    if (!NavComponent(grid_, this).can_move_between_world_tiles(from, to)) return true;
    return occupied(to);
}

bool HeroProbe::occupied(eng::Vec2i tile) const {
    eng::SceneTree* t = tree();
    if (!t) return false;
    for (const char* group : {"door", "blocker"}) {
        for (eng::Node* n : t->get_nodes_in_group(group)) {
            const auto* body = dynamic_cast<const eng::Node2D*>(n);
            if (!body || body->is_queued_for_deletion()) continue;
            if (MasterGridManager::world_pos_to_world_tile(body->global_position()) == tile) return true;
        }
    }
    return false;
}

std::string HeroProbe::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" direction=({}, {})", direction_.x, direction_.y);
}

}  // namespace game
