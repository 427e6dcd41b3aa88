/*
 * Reads weighted actor scenes from JSON and draws one at random. Weights are relative and need no
 * fixed sum, as the draw is scaled by their total.
 */
#include "core/actor_pool.hpp"

#include <fmt/format.h>

#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

namespace {
constexpr std::string_view LOG = "ActorPool";
}

// Appends to the pool it is given; without the key the pool stays as it was.
void ActorPool::from_json(ActorPool& out, const Json& data, std::string_view source) {
    const auto it = data.find("actors");
    if (it == data.end()) return;
    if (!it->is_object()) {
        eng::log_warn(LOG, fmt::format("{}: \"actors\" should be an object of scenes to weights", source));
        return;
    }
    for (const auto& [scene, weight] : it->items()) {
        // Written as a negated comparison so that NaN would be refused too.
        if (!weight.is_number() || !(weight.get<double>() >= 0.0)) {
            eng::log_warn(LOG, fmt::format("{}: the weight of \"{}\" should be a number of at least 0", source, scene));
        } else {
            out.actors.emplace_back(scene, weight.get<double>());
        }
    }
}

std::optional<std::string> ActorPool::get_random_actor(eng::Rng& rng) const {
    if (actors.empty()) {
        eng::log_error(LOG, "Tried to get random actor on an empty actor pool.");
        return std::nullopt;
    }
    double total = 0;
    for (const auto& entry : actors) total += entry.second;
    // With weights 3 and 1, a roll of 0.5 gives 2 and picks the first; 0.8 gives 3.2 and picks the
    // second.
    const double draw = rng.randf() * total;
    double sum = 0;
    for (const auto& [scene, weight] : actors) {
        sum += weight;
        if (sum >= draw) return scene;
    }
    return actors.back().first;  // only reached through rounding of the sum
}

}  // namespace game
