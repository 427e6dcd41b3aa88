#pragma once
// One of the hero's four probes: whether the tile next to the hero in its direction blocks a step.
// A tile blocks when the navigation grid has it solid or outside every room, when a thin wall stands
// between it and the hero's tile, or when a closed door or a blocker (the groups "door" and "blocker")
// stands on it. Enemies do not block: walking into one is met by its aggro area first.
#include <string>

#include "engine/math.hpp"
#include "engine/node2d.hpp"

namespace game {

class MasterGridManager;

class HeroProbe final : public eng::Node2D {
public:
    // `direction` is one of the four unit steps; the grid must outlive the probe.
    HeroProbe(std::string name, eng::Vec2i direction, MasterGridManager& grid);
    const char* type_name() const override { return "HeroProbe"; }

    eng::Vec2i direction() const { return direction_; }
    // The world tile the probe looks at: the one next to its own global position.
    eng::Vec2i target_tile() const;
    bool is_colliding() const;

    std::string debug_properties() const override;

private:
    bool occupied(eng::Vec2i tile) const;

    eng::Vec2i direction_;
    MasterGridManager& grid_;
};

}  // namespace game
