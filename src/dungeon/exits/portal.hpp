#pragma once
// The portal: one trip to the village that keeps the floor for the return. Used, it plays the
// hero's portal animation, closes the wipe and opens the village; the floor and the hero's place
// stay as they were, and the spent portal shows its used picture for the rest of the floor.
#include <string_view>

#include "dungeon/interaction/interactable.hpp"
#include "engine/task.hpp"

namespace game {

class Portal final : public Interactable {
public:
    static constexpr std::string_view SHEET = "portal";  // frame 0 open, frame 1 spent
    static constexpr std::string_view PROMPT = "interact_portal";
    // The floor's portal room keeps its portal.
    static constexpr double REMOVAL_CHANCE = 0.0;

    // Both must outlive the portal.
    Portal(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "Portal"; }

    void _interact() override;
    // The trip itself; `_interact` starts it.
    eng::Task<> use_portal();

private:
    bool trip_started_ = false;
};

}  // namespace game
