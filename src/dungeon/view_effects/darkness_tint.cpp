/*
 * Turns the torchlight meter into one grey level and sets it as the tint, on becoming ready and
 * again in each process step.
 */
#include "dungeon/view_effects/darkness_tint.hpp"

#include <algorithm>
#include <cmath>

#include "core/torchlight_manager.hpp"

namespace game {

DarknessTint::DarknessTint(const TorchlightManager& torchlight)
    : eng::CanvasTint("DungeonDarkness", {1, 1, 1, 1}), torchlight_(torchlight) {}

double DarknessTint::brightness_for(double torchlight) {
    // A negative value counts as 0, since its root would be NaN. A quarter of the light gives a
    // root of 0.5 and a brightness of 0.7 + 0.3 x 0.5 = 0.85.
    const double share = std::max(torchlight, 0.0) / TorchlightManager::MAX_TORCHLIGHT;
    const double r = std::max(std::sqrt(share), min_torchlight_ratio);
    return std::lerp(min_darkness, 1.0, r);  // exactly 1.0 at full light
}

void DarknessTint::ready() {
    refresh();
}

void DarknessTint::process(double) {
    refresh();
}

void DarknessTint::refresh() {
    const auto b = static_cast<float>(brightness_for(torchlight_.current_torchlight()));
    set_colour({b, b, b, 1.0f});
}

}  // namespace game
