/*
 * Frees the captured researcher once: using him opens a dialog, and a coroutine waits for its
 * close before recording the rescue and loading the village.
 */
#include "dungeon/npcs/captured_researcher.hpp"

#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/npcs/npc_parts.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "ui/dialog/overlay_message.hpp"

namespace game {

CapturedResearcher::CapturedResearcher(Game& game, ThemeManager& theme)
    : Interactable(game, theme, "CapturedResearcher", object_picture(SHEET, 0), object_picture(SHEET, 1),
                   std::string(PROMPT)),
      theme_(theme) {
    base_removal_chance = 0.0;
}

void CapturedResearcher::ready() {
    Interactable::ready();
    // A rescue already recorded in the progress removes him as soon as he is ready, so he is met
    // only until then.
    if (game_.game_progress().saved_researcher) queue_free();
}

void CapturedResearcher::_interact() {
    OverlayMessage* dialog = open_npc_dialog(game_, theme_);
    if (!dialog) return;
    // Marked used only once the dialog stands, so a failed opening leaves him free to be used
    // again.
    interact_component()->set_used(true);
    dialog->set_message_array(std::vector<std::string>(PAGES.begin(), PAGES.end()));
    (void)return_to_village();
}

eng::Task<> CapturedResearcher::return_to_village() {
    SignalBus& bus = game_.signal_bus();
    co_await bus.overlay_message_closed;
    GameProgress& progress = game_.game_progress();
    // Both progress changes come before the load signal, so the village can already count him.
    ++progress.v1_population;
    progress.saved_researcher = true;
    bus.load_village_screen.emit(GlobalEnums::VillageLoadState::STORY);
    queue_free();
}

}  // namespace game
