/*
 * Turns a target tile into direction presses. walk_to asks for the target and the hero's tile, has
 * path_to search breadth-first over the navigation grid, presses toward the second tile of the
 * path through step_to, and then searches again from wherever the hero now stands. No path
 * outlives its step, so a moved target or an opened door counts at the next search. What does last
 * is refused_: walk_to clears it at its start and fills it, and path_to reads it, so a direct
 * path_to call after a walk still avoids those tiles.
 */
#include "support/route_walker.hpp"

#include <algorithm>
#include <deque>
#include <map>

#include "floor/nav_component.hpp"
#include "floor/wall_flags.hpp"

namespace testing_support {

namespace {

using Key = std::pair<int, int>;
Key key_of(eng::Vec2i t) {
    return {t.x, t.y};
}

constexpr eng::Vec2i STEPS[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
// One press is held at most this long: a step that has not come by then was refused.
constexpr double STEP_WAIT = 0.5;

}  // namespace

std::optional<eng::Vec2i> RouteWalker::hero_tile() const {
    const eng::Node2D* hero = hero_();
    if (!hero) return std::nullopt;
    return game::MasterGridManager::world_pos_to_world_tile(hero->global_position());
}

std::set<Key> RouteWalker::occupied_tiles() const {
    std::set<Key> out;
    const game::NavOccupants occupants = game::NavOccupants::from_tree(driver_.tree());
    for (const auto* list : {&occupants.blockers, &occupants.doors})
        for (eng::Vec2 p : *list) out.insert(key_of(game::MasterGridManager::world_pos_to_world_tile(p)));
    return out;
}

bool RouteWalker::passable(eng::Vec2i from, eng::Vec2i to) const {
    // The hero's own step test: an open tile, both tiles in rooms, no wall flag between them.
    const game::NavGrid* nav = grid_.master_astar_grid();
    if (!nav || nav->is_point_solid(to)) return false;
    const auto a = nav->room_walls(from);
    const auto b = nav->room_walls(to);
    if (!a || !b) return false;
    // The tiles must be neighbours, since whatever is not right, left or down falls through to the
    // upward test. A wall on either side blocks: from (4,2) to (5,2), WALL_RIGHT on the first or
    // WALL_LEFT on the second is enough.
    const eng::Vec2i d = to - from;
    if (d.x == 1) return !(*a & game::WALL_RIGHT) && !(*b & game::WALL_LEFT);
    if (d.x == -1) return !(*a & game::WALL_LEFT) && !(*b & game::WALL_RIGHT);
    if (d.y == 1) return !(*a & game::WALL_BOTTOM) && !(*b & game::WALL_TOP);
    return !(*a & game::WALL_TOP) && !(*b & game::WALL_BOTTOM);
}

std::vector<eng::Vec2i> RouteWalker::path_to(eng::Vec2i goal, int reach) const {
    const std::optional<eng::Vec2i> start = hero_tile();
    if (!start) return {};
    const std::set<Key> occupied = occupied_tiles();
    // Doubles as the visited set. The start is its own parent, and the walk back stops on reaching
    // it.
    std::map<Key, Key> came_from{{key_of(*start), key_of(*start)}};
    std::deque<eng::Vec2i> open{*start};
    while (!open.empty()) {
        const eng::Vec2i at = open.front();
        open.pop_front();
        // Tiles leave the queue in order of steps walked, so the first one within reach ends a
        // shortest path. Reach is counted straight through walls.
        if (distance(at, goal) <= reach) {
            std::vector<eng::Vec2i> path{at};
            for (Key k = key_of(at); k != key_of(*start);) {
                k = came_from.at(k);
                path.push_back({k.first, k.second});
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (eng::Vec2i d : STEPS) {
            const eng::Vec2i next = at + d;
            const Key k = key_of(next);
            if (came_from.count(k) || !passable(at, next)) continue;
            // The goal itself may hold what the walk is for; anything else in the way is walked round.
            if (next != goal && (occupied.count(k) || refused_.count(k))) continue;
            came_from.emplace(k, key_of(at));
            open.push_back(next);
        }
    }
    return {};
}

const char* RouteWalker::action_toward(eng::Vec2i from, eng::Vec2i to) {
    const eng::Vec2i d = to - from;
    if (d.x > 0) return "right";
    if (d.x < 0) return "left";
    if (d.y > 0) return "down";
    return "up";
}

bool RouteWalker::step_to(eng::Vec2i to, const std::function<bool()>& stop) {
    const std::optional<eng::Vec2i> from = hero_tile();
    if (!from) return false;
    const char* action = action_toward(*from, to);
    driver_.press(action);
    // The wait also ends when `stop` holds, so its result alone does not prove a move; the tile is
    // compared with `to` after the release.
    bool moved = driver_.run_until([&] { return hero_tile() != from || stop(); }, STEP_WAIT);
    driver_.release(action);
    driver_.step();
    moved = moved && hero_tile() == to;
    return moved;
}

RouteWalker::Outcome RouteWalker::walk_to(const TileFn& target, int reach, const std::function<bool()>& stop,
                                          double timeout_seconds) {
    refused_.clear();
    int refusals = 0;
    // Measured on the tree's clock and checked between presses, so a walk may overrun by one
    // press.
    const double end = driver_.tree().time() + timeout_seconds;
    while (driver_.tree().time() < end) {
        if (stop()) return Outcome::STOPPED;
        const std::optional<eng::Vec2i> goal = target();
        const std::optional<eng::Vec2i> at = hero_tile();
        if (!goal || !at) {
            driver_.step();
            continue;
        }
        if (distance(*at, *goal) <= reach) return Outcome::ARRIVED;
        const std::vector<eng::Vec2i> path = path_to(*goal, reach);
        if (path.size() < 2) return Outcome::NO_PATH;
        if (step_to(path[1], stop)) continue;
        // step_to also fails when `stop` cut the press short, which must not count as a refusal.
        if (stop()) return Outcome::STOPPED;
        // Something the grid does not show stood there (or the hero was held): try round it.
        if (++refusals > 40) return Outcome::STUCK;
        // The count runs over the whole walk: refusals 4, 8 and so on to 40 each block the tile
        // just tried, and the 41st gives STUCK. Blocking the goal has no effect, as path_to
        // exempts it.
        if (refusals % 4 == 0) refused_.insert(key_of(path[1]));
    }
    return Outcome::TIMED_OUT;
}

}  // namespace testing_support
