#pragma once
// One of the hero's four probes: whether the tile next to the hero in its direction blocks a step.
// A tile blocks when the navigation grid has it solid or outside every room, when a thin wall stands
// between it and the hero's tile, or when a closed door or a blocker (the groups "door" and "blocker")
// stands on it. Enemies do not block: walking into one is met by its aggro area first.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/node2d.hpp"

namespace eng {
class SceneTree;
}

namespace game {

class MasterGridManager;

// The tiles under the members of "door" and "blocker", shared by the four probes and gathered again
// only when the tree's structure or the size of either group changes (a door that opens leaves its
// group; doors and blockers do not move), since every member's world position costs a walk up the tree.
class BlockerTiles {
public:
    bool contains(eng::SceneTree& tree, eng::Vec2i tile);

private:
    static constexpr std::size_t UNKNOWN = std::numeric_limits<std::size_t>::max();
    std::uint64_t version_ = 0;
    std::size_t doors_ = UNKNOWN;
    std::size_t blockers_ = UNKNOWN;
    std::vector<eng::Vec2i> tiles_;
};

class HeroProbe final : public eng::Node2D {
public:
    // `direction` is one of the four unit steps; the grid and the tiles must outlive the probe.
    HeroProbe(std::string name, eng::Vec2i direction, MasterGridManager& grid, BlockerTiles& blockers);
    const char* type_name() const override { return "HeroProbe"; }

    eng::Vec2i direction() const { return direction_; }
    // The world tile the probe looks at: the one next to its own global position.
    eng::Vec2i target_tile() const;
    bool is_colliding() const;

    std::string debug_properties() const override;

private:
    eng::Vec2i direction_;
    MasterGridManager& grid_;
    BlockerTiles& blockers_;
};

}  // namespace game
