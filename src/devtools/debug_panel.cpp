/*
 * Builds a window of debug buttons from one table and runs the member function that belongs to the
 * pressed button. The constructor makes a button for each table row and connects it to
 * on_button_pressed(), which calls the row's function and then decides whether the button gives up
 * the focus. The actions themselves work through the game's services or emit signals for others to
 * act on. Showing and hiding touches only the window's layer, so the screen effect canvas beside
 * it keeps its own visibility.
 */
#include "devtools/debug_panel.hpp"

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "devtools/floor_skip.hpp"
#include "engine/button.hpp"
#include "engine/canvas.hpp"
#include "engine/check_button.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/scene_tree.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"
#include "ui/widgets/screen_effect_canvas.hpp"

namespace game {

namespace {
using Kind = GlobalEnums::ConsumableItem;
constexpr const char* FRAME_PICTURE = "UI/OverlayMessage/dialog_frame.png";
constexpr float FRAME_PATCH = 16;
constexpr float FRAME_MARGIN = 24;
// These names are constants because code below uses them besides creating the node: two are
// compared or looked up after a press, so the table and those places have to agree.
constexpr std::string_view DEV_MODE_BUTTON = "DevModeButton";
constexpr std::string_view COMPLETE_DEBUG_QUEST_BUTTON = "CompleteDebugQuestButton";
constexpr std::string_view GO_DOWN_BUTTON = "GoDownStairsButton";
}  // namespace

// One entry per button, in the order the grid fills: node name, visible text, action. A new button
// needs a row here and a member function without parameters; the constructor does the rest. Node
// names are what button() searches for, so renaming one changes what its callers must pass.
const DebugPanel::Row DebugPanel::ROWS[] = {
    {"AddPotionButton", "Add potion", &DebugPanel::add_potion},
    {"AddKeyButton", "Add key", &DebugPanel::add_key},
    {"AddExtraTorchButton", "Add extra torch", &DebugPanel::add_extra_torch},
    {"AddBiscuitButton", "Add biscuit", &DebugPanel::add_biscuit},
    {"AddGoldButton", "Add 50 gold", &DebugPanel::add_gold},
    {GO_DOWN_BUTTON, "Go down stairs", &DebugPanel::go_down_stairs},
    {"RetroFilterButton", "Retro filter", &DebugPanel::toggle_retro_filter},
    {"WreckHeroButton", "Wreck hero", &DebugPanel::wreck_hero},
    {"UnlockSlotButton", "Unlock bag slot", &DebugPanel::unlock_slot},
    {"UnlockItemButton", "Unlock item", &DebugPanel::unlock_item},
    {"ClaimFinishedQuestsButton", "Claim finished quests", &DebugPanel::claim_finished_quests},
    {COMPLETE_DEBUG_QUEST_BUTTON, "Complete debug quest", &DebugPanel::complete_debug_quest},
    {"SaveButton", "Save", &DebugPanel::save},
    {"ClearProgressButton", "Clear progress", &DebugPanel::clear_progress},
    {"DeleteSafeFileButton", "Delete save file", &DebugPanel::delete_save_file},
    {"CompleteAchhievement", "Complete achievement", &DebugPanel::complete_achievement},
};

DebugPanel::DebugPanel(Game& game, ThemeManager& theme, MasterGridManager& grid)
    : eng::Node("DebugPanel"), game_(game), theme_(theme), grid_(grid) {
    // Added to the panel itself and not to layer_, so the retro filter can stay on while the
    // window is closed.
    screen_effects_ = add<ScreenEffectCanvas>(game_.signal_bus());
    screen_effects_->set_unique_name(true);
    layer_ = add<eng::CanvasLayer>("DebugPanelLayer", LAYER);
    window_ = layer_->add<FramePanel>("Window", FRAME_PICTURE, FRAME_PATCH, FRAME_MARGIN);
    window_->set_unique_name(true);
    window_->set_position(WINDOW_POSITION);
    auto* contents = window_->add<eng::VBoxContainer>("Contents");
    gamestate_label_ = contents->add<eng::Label>("GamestateLabel");
    gamestate_label_->set_unique_name(true);
    gamestate_label_->set_font_size(FONT_SIZE);
    auto* grid_box = contents->add<eng::GridContainer>("Buttons");
    grid_box->set_columns(COLUMNS);
    for (const Row& row : ROWS) {
        auto* b = grid_box->add<eng::Button>(std::string(row.name));
        b->set_unique_name(true);
        b->set_text(std::string(row.text));
        b->set_font_size(FONT_SIZE);
        b->set_custom_minimum_size({BUTTON_WIDTH, BUTTON_HEIGHT});
        // The handler keeps a reference to the row, which stays valid because ROWS is static and
        // outlives every panel. It must not refer to a copy local to the loop.
        b->pressed.connect([this, &row, b] { on_button_pressed(row, *b); }, this);
    }
    // Not part of ROWS, as its handler needs the on/off value that a row's function has no
    // parameter for. It also bypasses on_button_pressed(), so toggling it releases no focus here.
    auto* dev_mode = grid_box->add<eng::CheckButton>(std::string(DEV_MODE_BUTTON));
    dev_mode->set_unique_name(true);
    dev_mode->set_text("Dev mode");
    dev_mode->set_font_size(FONT_SIZE);
    dev_mode->set_custom_minimum_size({BUTTON_WIDTH, BUTTON_HEIGHT});
    // The scene's one connection: the check button's toggle is the developer mode.
    dev_mode->toggled.connect([this](bool on) { game_.c_pan().dev_mode = on; }, this);
    layer_->set_visible(false);
}

void DebugPanel::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
}

void DebugPanel::process(double) {
    // The key is polled here, so the panel has to keep processing while its window is hidden; that
    // is why the layer is hidden and not the node.
    if (tree()->input().is_action_just_pressed(ACTION)) {
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        layer_->set_visible(!layer_->is_visible());
    }
    // Shows the state's number, not its name, and is refreshed whether or not the window is open.
    gamestate_label_->set_text(
        fmt::format("Gamestate: {}", static_cast<int>(game_.game_manager().state.current_state())));
}

bool DebugPanel::shown() const {
    return layer_->is_visible();
}

eng::Button* DebugPanel::button(std::string_view name) const {
    // Null when nothing in the window has that name or the node found is no button. The developer
    // mode switch is found here only if its class derives from eng::Button.
    return dynamic_cast<eng::Button*>(window_->find_child(name));
}

void DebugPanel::on_button_pressed(const Row& row, eng::Button& button) {
    (this->*row.run)();
    // The keys go back to the game; the quest button keeps the focus, the go-down button lets go
    // after its wait.
    if (row.name == COMPLETE_DEBUG_QUEST_BUTTON || row.name == GO_DOWN_BUTTON) return;
    button.release_focus();
}

// Shared by the four consumable buttons. Without a hero, or with a hero who has no consumable
// inventory, nothing happens and no signal goes out. The kind travels as an int and is cast back
// to the enum here, so callers must pass a value of Kind.
void DebugPanel::give_consumable(int kind) {
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->consumable_inventory) return;
    hero->consumable_inventory->try_add_item(static_cast<Kind>(kind));
    // Emitted after the attempt to add, so that listeners reading the inventory see its new
    // content. The result of the attempt is not consulted.
    game_.signal_bus().add_consumable.emit();
}

void DebugPanel::add_potion() {
    give_consumable(static_cast<int>(Kind::HEALING_POTION));
}
void DebugPanel::add_key() {
    give_consumable(static_cast<int>(Kind::BASIC_KEY));
}
void DebugPanel::add_extra_torch() {
    give_consumable(static_cast<int>(Kind::EXTRA_TORCH));
}
void DebugPanel::add_biscuit() {
    give_consumable(static_cast<int>(Kind::BISCUIT));
}
void DebugPanel::add_gold() {
    // The button's text spells out the 50 by itself: changing GOLD_GIFT means changing the caption
    // in ROWS too.
    game_.wallet().add_gold(GOLD_GIFT);
}

void DebugPanel::go_down_stairs() {
    // The lookup is dereferenced without a test, so ROWS must keep an entry named GO_DOWN_BUTTON.
    auto going = go_down_then_let_go(*button(GO_DOWN_BUTTON));
    (void)going;  // owned by the panel
}

eng::Task<> DebugPanel::go_down_then_let_go(eng::Button& button) {
    // Only the dungeon screen opens the wipe again on the next floor: elsewhere (the village) a
    // closed wipe would cover the screen for good, so none is closed.
    const bool close_wipe = game_.game_manager().current_screen() == Screen::DUNGEON;
    // The coroutine waits here until the floor skip is done and only then releases the focus. This
    // is why on_button_pressed() returns early for this button: it would otherwise let go as soon
    // as the wait began.
    co_await skip_floor(*this, game_, grid_, close_wipe);
    button.release_focus();
}

void DebugPanel::toggle_retro_filter() {
    screen_effects_->set_visible(!screen_effects_->is_visible());
}

void DebugPanel::wreck_hero() {
    // Leaves the hero at one hit point; without a hero the press does nothing.
    if (auto& hero = game_.game_manager().hero) hero->set_current_hp(1);
}

void DebugPanel::unlock_slot() {
    game_.signal_bus().debug_unlock_slots.emit();
}
void DebugPanel::unlock_item() {
    game_.reward_unlocks().unlock_random_from_pool("common_items");
}
void DebugPanel::claim_finished_quests() {
    game_.signal_bus().claim_another_quest.emit();
}
void DebugPanel::complete_debug_quest() {
    game_.signal_bus().complete_debug_quest.emit();
}
void DebugPanel::save() {
    auto saving = game_.game_progress().save_game();
    (void)saving;  // runs on by itself
}
void DebugPanel::clear_progress() {
    game_.game_progress().reset_to_defaults();
}
void DebugPanel::delete_save_file() {
    // Sets the running game's progress back as well as deleting the save; deleting alone would
    // leave the old values in memory, where a later save could write them out again.
    game_.game_progress().reset_to_defaults();
    game_.game_progress().delete_save();
}
void DebugPanel::complete_achievement() {}

}  // namespace game
