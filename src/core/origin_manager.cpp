/*
 * Loads the origins once, draws one per run and gives its gift on request. roll_origin must come
 * before apply_origin, which reads the drawn origin from current_origin.
 */
#include "core/origin_manager.hpp"

#include <fmt/format.h>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Origins";

}  // namespace

OriginManager::OriginManager(ResourceCache& cache, eng::Rng& rng, Wallet& wallet, std::function<Character*()> hero)
    : rng_(rng), wallet_(wallet), hero_(std::move(hero)) {
    for (auto path : ORIGIN_PATHS) {
        auto record = cache.get<OriginRecord>(path);
        if (record && record->origin) {
            origins.push_back(record->origin);
        } else {
            eng::log_error(LOG, fmt::format("origin \"{}\" is missing; it is never drawn", path));
        }
    }
}

void OriginManager::roll_origin() {
    // The pick is null when no origin was loaded.
    if (const auto* drawn = rng_.pick(origins)) {
        current_origin = *drawn;
    } else {
        eng::log_warn(LOG, "there is no origin to draw; the run has none");
    }
}

void OriginManager::apply_origin() {
    if (!current_origin) {
        eng::log_warn(LOG, "no origin was drawn for this run; there is no gift to give");
        return;
    }
    // The hero is asked for at the moment of giving, not kept from construction; an empty callback
    // counts as no hero.
    Character* hero = hero_ ? hero_() : nullptr;
    if (!hero) {
        eng::log_warn(LOG, fmt::format("there is no hero to give the {} gift to", current_origin->name));
        return;
    }
    // current_origin stays set afterwards, so a second call gives the gift again.
    current_origin->apply(*hero, wallet_);
}

}  // namespace game
