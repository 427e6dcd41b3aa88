/*
 * Opens dialogs and full screens over the game in answer to bus signals. Dialog handlers go
 * through open_dialog(), while the others ask MainScreenParts for a finished node. The village
 * arrival sequence opens nothing itself: it emits a signal that a handler connected here picks up.
 * Whatever is opened becomes a child of this layer, which then owns it.
 */
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"

#include <memory>
#include <string>

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/main_screen_parts.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/dialog/visual_scenes.hpp"

namespace game {

OverlayCanvasLayer::OverlayCanvasLayer(Game& game, ThemeManager& theme, MainScreenParts& parts, int layer)
    : eng::CanvasLayer("OverlayMessageCanvasLayer", layer), game_(game), theme_(theme), parts_(parts) {
    // The group lets other code find this canvas without a pointer to it; the chest looks it up to
    // host its loot window.
    add_to_group(std::string(GROUP));
    SignalBus& bus = game_.signal_bus();
    // The sequences are owned by the canvas: they end with it.
    bus.village_screen_loaded.connect([this] { (void)sequence_village_arrival(); }, this);
    bus.show_message_tutorial_start.connect([this] { show_message_tutorial_start(); }, this);
    bus.show_message_tutorial_end.connect([this] { (void)show_message_tutorial_end(); }, this);
    bus.dungeon_intro_first_time.connect([this] { (void)show_message_dungeon_intro(); }, this);
    bus.show_message_new_legend_steps.connect([this] { (void)show_class_select_screen(); }, this);
    bus.show_overlay_death_summary.connect([this] { show_overlay_death_summary(); }, this);
    bus.show_level_up_screen.connect([this] { show_level_up_screen(); }, this);
}

// Builds a dialog of one page and one option, with `action` tied to that option. The returned
// reference points to a child of this layer, so it must not be kept beyond the dialog's life.
OverlayMessage& OverlayCanvasLayer::open_dialog(const DialogContents& contents, std::function<void()> action) {
    auto* dialog = static_cast<OverlayMessage*>(add_child(std::make_unique<OverlayMessage>(game_, theme_)));
    dialog->set_message_title(std::string(contents.title));
    dialog->add_option(std::string(contents.option), std::move(action));
    // A picture is optional: contents with an empty scene name leave the slot alone.
    if (!contents.scene.empty()) dialog->set_slot_scene(make_visual_scene(contents.scene));
    dialog->set_message_array({std::string(contents.page)});
    return *dialog;
}

eng::Task<> OverlayCanvasLayer::sequence_village_arrival() {
    co_await eng::wait(VILLAGE_ARRIVAL_WAIT);
    GameProgress& progress = game_.game_progress();
    SignalBus& bus = game_.signal_bus();
    // Progress is read after the wait, so it reflects the moment the wait ends. An unfinished
    // tutorial floor takes precedence, and with both flags set nothing is shown.
    if (!progress.tutorial_floor_complete) {
        bus.show_message_tutorial_start.emit();
    } else if (!progress.tutorial_npc_intro_dialogue_finished) {
        // Set before the dialog opens: the tutorial's end is told once per save.
        progress.tutorial_npc_intro_dialogue_finished = true;
        bus.show_message_tutorial_end.emit();
    }
}

void OverlayCanvasLayer::show_message_tutorial_start() {
    open_dialog(TUTORIAL_START, [this] { game_.signal_bus().set_character_panel_info_visible.emit(true); });
}

eng::Task<> OverlayCanvasLayer::show_message_tutorial_end() {
    // The dialog is held back until the circle wipe reports its end.
    co_await game_.signal_bus().circle_wipe_out_finished;
    open_dialog(TUTORIAL_END, {});
}

eng::Task<> OverlayCanvasLayer::show_message_dungeon_intro() {
    // The flag is set by the dialog's option, not by opening it. It lives in this object, so a new
    // layer starts with its own.
    if (dungeon_intro_displayed_) co_return;
    co_await game_.signal_bus().circle_wipe_out_finished;
    open_dialog(DUNGEON_INTRO, [this] {
        dungeon_intro_displayed_ = true;
        game_.signal_bus().set_character_panel_info_visible.emit(true);
    });
}

eng::Task<> OverlayCanvasLayer::show_class_select_screen() {
    // Added a frame later, outside the emit that asked for it.
    co_await eng::next_frame();
    // A null result means there is nothing to show; the death summary and level-up screen follow
    // the same rule.
    if (auto screen = parts_.make_class_select_screen()) add_child(std::move(screen));
}

void OverlayCanvasLayer::show_overlay_death_summary() {
    if (auto summary = parts_.make_death_summary()) add_child(std::move(summary));
}

void OverlayCanvasLayer::show_level_up_screen() {
    if (auto screen = parts_.make_scene(LEVEL_UP_SCREEN)) add_child(std::move(screen));
}

}  // namespace game
