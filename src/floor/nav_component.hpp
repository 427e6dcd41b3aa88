#pragma once
// An enemy's step search over the world navigation grid: a four-neighbour A* that respects solid
// tiles, the wall flags of the rooms' navigation tiles and occupied tiles, and returns the centre
// of the first tile of the path. It moves nothing itself: the enemy reserves the tile and moves.
//
// Occupied tiles are the reserved ones and those under the members of the scene groups "blocker",
// "door" and "enemy_actor", which the caller passes in as positions (NavOccupants::from_tree
// gathers them from the live tree); the searching enemy's own entry is left out.
#include <optional>
#include <vector>

#include "engine/math.hpp"
#include "engine/random.hpp"
#include "floor/master_grid_manager.hpp"

namespace eng {
class SceneTree;
}

namespace game {

struct NavActorPosition {
    NavActor actor = nullptr;
    eng::Vec2 position;
};

// World positions of what blocks a step, gathered by the caller from the scene groups.
struct NavOccupants {
    std::vector<eng::Vec2> blockers;        // "blocker": blockers and invisible pathing obstacles
    std::vector<eng::Vec2> doors;           // "door": closed doors
    std::vector<NavActorPosition> enemies;  // "enemy_actor"

    // The members of the three groups in the tree, at their world positions; members queued for
    // deletion are gone already. An enemy is entered under its node's address (as a const eng::Node*),
    // so an actor that gives the same address as its component's owner is left out of its own search.
    static NavOccupants from_tree(eng::SceneTree& tree);
};

class NavComponent {
public:
    // The most tiles one search takes from its open list.
    static constexpr int MAX_PATH_NODES = 256;

    // `owner` is the enemy actor: its reservations and its entry among the enemies.
    NavComponent(MasterGridManager& grid, NavActor owner) : grid_(&grid), owner_(owner) {}

    // The enemy's world position (the component's tile is the tile under it).
    void set_global_position(eng::Vec2 p) { position_ = p; }
    eng::Vec2 global_position() const { return position_; }
    eng::Vec2i own_tile() const { return MasterGridManager::world_pos_to_world_tile(position_); }
    NavActor owner() const { return owner_; }

    // The centre of the first step toward end_tile; the centre of the own tile when there is none.
    eng::Vec2 move(eng::Vec2i end_tile, const NavOccupants& occupants) const;
    // The centre of one wandering step (always one orthogonal tile), the eight neighbours tried in
    // an order shuffled by `rng`; the centre of the own tile when no step is possible.
    eng::Vec2 move_random(const NavOccupants& occupants, eng::Rng& rng) const;
    // Reserved, or under a blocker, a door or another enemy.
    bool has_object_at_world_tile(eng::Vec2i world_tile, const NavOccupants& occupants) const;

    // The path from start to goal, both included; empty when the goal is occupied, unreachable, or
    // further than MAX_PATH_NODES tiles of search.
    std::vector<eng::Vec2i> get_wall_aware_path(eng::Vec2i start, eng::Vec2i goal, const NavOccupants& occupants) const;
    // Both tiles lie in registered rooms and no wall flag stands between them. A diagonal pair is
    // judged on its horizontal part; equal tiles always pass.
    bool can_move_between_world_tiles(eng::Vec2i from, eng::Vec2i to) const;
    static int heuristic(eng::Vec2i a, eng::Vec2i b);

    bool tile_has_right_wall(eng::Vec2i tile) const { return has_wall(tile, WALL_RIGHT); }
    bool tile_has_left_wall(eng::Vec2i tile) const { return has_wall(tile, WALL_LEFT); }
    bool tile_has_top_wall(eng::Vec2i tile) const { return has_wall(tile, WALL_TOP); }
    bool tile_has_bottom_wall(eng::Vec2i tile) const { return has_wall(tile, WALL_BOTTOM); }

    // Wandering waits between choosing its tile and stepping onto it, and the hero may step (and
    // clear every reservation) meanwhile. So a wander reserves first and steps only while the
    // tile is still its own:
    // the chosen tile, reserved for this enemy; nullopt when there is no step or the reservation fails.
    std::optional<eng::Vec2i> reserve_wander_step(const NavOccupants& occupants, eng::Rng& rng);
    // After the wait: true when the tile is still reserved for this enemy, so it may step there.
    bool may_step_onto(eng::Vec2i tile) const { return grid_->is_reserved_by(tile, owner_); }

private:
    bool has_wall(eng::Vec2i tile, std::uint8_t flag) const;
    // Runs the search; on success `second` is the path's second tile (the start when the path
    // holds only the start) and `path`, when given, the whole path.
    bool search(eng::Vec2i start, eng::Vec2i goal, const NavOccupants& occupants, eng::Vec2i* second,
                std::vector<eng::Vec2i>* path) const;

    MasterGridManager* grid_;
    NavActor owner_;
    eng::Vec2 position_{};
};

}  // namespace game
