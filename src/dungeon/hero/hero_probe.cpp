/*
 * Tells whether the tile one step away from a probe is closed. The probe works out its tile from
 * its own global position, asks the navigation grid and the wall test, and last looks the target
 * up among the tiles of doors and blockers. That tile list is held by reference and can serve
 * several probes, so it must stay alive while they are asked.
 */
#include "dungeon/hero/hero_probe.hpp"

#include <fmt/format.h>

#include "engine/scene_tree.hpp"
#include "floor/master_grid_manager.hpp"
#include "floor/nav_component.hpp"

namespace game {

bool BlockerTiles::contains(eng::SceneTree& tree, eng::Vec2i tile) {
    const std::vector<eng::Node*> doors = tree.get_nodes_in_group("door");
    const std::vector<eng::Node*> blockers = tree.get_nodes_in_group("blocker");
    // The tiles are reused until the tree's structure or either group's size changes.
    if (version_ != tree.structure_version() || doors_ != doors.size() || blockers_ != blockers.size()) {
        version_ = tree.structure_version();
        doors_ = doors.size();
        blockers_ = blockers.size();
        tiles_.clear();
        for (const auto* group : {&doors, &blockers}) {
            for (eng::Node* n : *group) {
                const auto* body = dynamic_cast<const eng::Node2D*>(n);
                // A node already queued for deletion no longer blocks, even while still in its
                // group.
                if (body && !body->is_queued_for_deletion())
                    tiles_.push_back(MasterGridManager::world_pos_to_world_tile(body->global_position()));
            }
        }
    }
    for (eng::Vec2i t : tiles_)
        if (t == tile) return true;
    return false;
}

HeroProbe::HeroProbe(std::string name, eng::Vec2i direction, MasterGridManager& grid, BlockerTiles& blockers)
    : eng::Node2D(std::move(name)), direction_(direction), grid_(grid), blockers_(blockers) {}

// A probe on tile (4, 7) with direction (0, -1) targets (4, 6).
eng::Vec2i HeroProbe::target_tile() const {
    return MasterGridManager::world_pos_to_world_tile(global_position()) + direction_;
}

bool HeroProbe::is_colliding() const {
    const NavGrid* nav = grid_.master_astar_grid();
    // Without a navigation grid every direction counts as blocked.
    if (!nav) return true;
    const eng::Vec2i from = MasterGridManager::world_pos_to_world_tile(global_position());
    const eng::Vec2i to = from + direction_;
    if (nav->is_point_solid(to)) return true;
    // The step search's own wall test: both tiles in rooms and no wall flag between them.
    if (!NavComponent(grid_, this).can_move_between_world_tiles(from, to)) return true;
    eng::SceneTree* t = tree();
    return t && blockers_.contains(*t, to);
}

std::string HeroProbe::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" direction=({}, {})", direction_.x, direction_.y);
}

}  // namespace game
