#pragma once
// An authored pool of enemy actor scenes with their weights, drawn from by the actor spawners of
// the dungeon layer.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json_fields.hpp"

namespace eng {
class Rng;
}

namespace game {

struct ActorPool {
    static constexpr std::string_view RECORD_KIND = "ActorPool";
    // The pool of every spawner that is given none.
    static constexpr std::string_view DEFAULT_POOL = "Dungeons/Actors/ActorPools/dungeon_1_easy_enemies";

    // Actor scene paths and their weights, in the file's order (the draw walks them in this order).
    std::vector<std::pair<std::string, double>> actors;

    // Reads "actors": an object of scene paths to weights. A weight that is not a number of at least
    // 0 is reported and its scene left out; the spawners report scenes they cannot make.
    static void from_json(ActorPool& out, const Json& data, std::string_view source);

    // A scene by weight: a draw in [0, 1) times the total, and the first entry whose running sum
    // reaches it. An empty pool is reported as an error and gives none.
    std::optional<std::string> get_random_actor(eng::Rng& rng) const;
};

}  // namespace game
