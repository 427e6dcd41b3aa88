#include "dungeon/exits/portal.hpp"

#include "core/game.hpp"
#include "core/global_enums.hpp"
#include "core/services/analytics_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/objects/object_parts.hpp"

namespace game {

namespace {
constexpr std::string_view PORTAL_GROUP = "portal";
}

Portal::Portal(Game& game, ThemeManager& theme)
    : Interactable(game, theme, "Portal", object_picture(SHEET, 0), object_picture(SHEET, 1), std::string(PROMPT)) {
    base_removal_chance = REMOVAL_CHANCE;
    // From the start: the floor counts its rooms' portals as it is being built.
    add_to_group(std::string(PORTAL_GROUP));
}

void Portal::_interact() {
    auto trip = use_portal();
    (void)trip;  // owned by the portal, which stays with the floor
}

eng::Task<> Portal::use_portal() {
    SignalBus& bus = game_.signal_bus();
    InteractComponent* component = interact_component();
    // One trip: a second release during the animation starts nothing.
    if (!component || trip_started_) co_return;
    trip_started_ = true;
    bus.portal_used.emit();
    co_await bus.portal_anim_finished;
    bus.circle_wipe_in.emit();
    co_await bus.circle_wipe_in_finished;
    game_.analytics().write_portal_use();
    bus.load_village_screen.emit(GlobalEnums::VillageLoadState::PORTAL);
    component->hide_prompt();
    component->queue_free();
    used_sprite()->show();
    sprite()->hide();
    bus.log_event.emit("Returned to the village");
}

}  // namespace game
