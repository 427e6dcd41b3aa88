#pragma once
// Walks the hero the way a player does, by the direction actions only: a path is found on a
// navigation grid (the hero's own step test: open tiles, no wall flag between them, no door or
// blocker on the way) and each tile of it is one press of its direction. A tile the hero could not
// enter is taken as blocked and the path is found again, and a moving target is followed.
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "floor/master_grid_manager.hpp"
#include "support/game_driver.hpp"

namespace testing_support {

class RouteWalker {
public:
    using HeroFn = std::function<eng::Node2D*()>;
    using TileFn = std::function<std::optional<eng::Vec2i>()>;
    enum class Outcome { ARRIVED, STOPPED, NO_PATH, STUCK, TIMED_OUT };

    // The grid and the driver must outlive the walker; `hero` gives the hero standing now (null
    // while there is none).
    RouteWalker(GameDriver& driver, const game::MasterGridManager& grid, HeroFn hero)
        : driver_(driver), grid_(grid), hero_(std::move(hero)) {}

    std::optional<eng::Vec2i> hero_tile() const;
    // The tiles from the hero's tile to the nearest tile within `reach` steps (0: the goal itself)
    // of `goal`, both ends included; empty when there is none. The goal tile may be occupied.
    std::vector<eng::Vec2i> path_to(eng::Vec2i goal, int reach = 0) const;

    // Walks until the hero stands within `reach` tiles of the target (asked again before every
    // step, so it may move); STOPPED as soon as `stop` holds (a battle, a dialog, a new screen).
    Outcome walk_to(const TileFn& target, int reach, const std::function<bool()>& stop, double timeout_seconds);
    Outcome walk_to(eng::Vec2i target, int reach, const std::function<bool()>& stop, double timeout_seconds) {
        return walk_to([target] { return std::optional<eng::Vec2i>(target); }, reach, stop, timeout_seconds);
    }
    // One press of the direction toward the neighbouring tile `to`; true when the hero moved.
    bool step_to(eng::Vec2i to, const std::function<bool()>& stop);

    static const char* action_toward(eng::Vec2i from, eng::Vec2i to);
    static int distance(eng::Vec2i a, eng::Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

private:
    bool passable(eng::Vec2i from, eng::Vec2i to) const;
    std::set<std::pair<int, int>> occupied_tiles() const;

    GameDriver& driver_;
    const game::MasterGridManager& grid_;
    HeroFn hero_;
    std::set<std::pair<int, int>> refused_;  // tiles a press did not enter
};

}  // namespace testing_support
