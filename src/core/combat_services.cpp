/*
 * Keeps one process-wide pointer to the installed service set; scopes swap it and put it back, so
 * nested scopes must end in reverse order of their creation.
 */
#include "core/combat_services.hpp"

#include "engine/random.hpp"

namespace game {

namespace {

const CombatServices NO_SERVICES{};
const CombatServices* installed = nullptr;

}  // namespace

const CombatServices& combat_services() {
    return installed ? *installed : NO_SERVICES;
}

eng::Rng& combat_rng() {
    // A set installed without an rng uses the fallback too.
    if (installed && installed->rng) return *installed->rng;
    static eng::DefaultRng fallback;
    return fallback;
}

CombatServicesScope::CombatServicesScope(const CombatServices& services) : previous_(installed) {
    installed = &services;
}

CombatServicesScope::~CombatServicesScope() {
    installed = previous_;
}

}  // namespace game
