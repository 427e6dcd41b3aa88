/*
 * Builds a two-column window of captions and value labels, hidden at first, and refills the values
 * from the game on each process() call. The floor label is the exception: it changes only when the
 * floor configuration signal arrives, which ready() connects to. The constructor must have made
 * the labels before either of them runs, since both write through the stored pointers.
 */
#include "devtools/debug_info.hpp"

#include <string>

#include <fmt/format.h>

#include "core/enum_names.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/scene_tree.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
constexpr const char* FRAME_PICTURE = "UI/OverlayMessage/dialog_frame.png";
constexpr float FRAME_PATCH = 16;
constexpr float FRAME_MARGIN = 24;

std::string flag(bool on) {
    return on ? "true" : "false";
}
}  // namespace

DebugInfo::DebugInfo(Game& game, ThemeManager& theme, FloorEventManager* floor_events)
    : eng::CanvasLayer("DebugInfo", LAYER), game_(game), theme_(theme), floor_events_(floor_events) {
    window_ = add<FramePanel>("DebugWindow", FRAME_PICTURE, FRAME_PATCH, FRAME_MARGIN);
    window_->set_unique_name(true);
    window_->set_position(WINDOW_POSITION);
    rows_ = window_->add<eng::GridContainer>("Rows");
    // Two columns match the two labels add_row() adds per call; a row with another number of cells
    // would shift all later ones.
    rows_->set_columns(2);
    gamestate_ = add_row("Gamestate", "GamestateValue");
    current_screen_ = add_row("Screen", "CurrentScreenValue");
    special_room_ = add_row("Special room", "SpecialRoomFlagValue");
    esc_state_ = add_row("ESC state", "ESCStateValue");
    displayed_death_stats_ = add_row("Death stats shown", "DisplayedDeathStatsValue");
    torchlight_ = add_row("Torchlight", "TorchlightValue");
    current_floor_ = add_row("Floor", "CurrentFloorValue");
    current_floor_->set_text(std::string(FLOOR_BEFORE_CHANGE));
    set_visible(false);
}

// Adds the caption first and the value second, so that they land side by side. The caption's node
// takes the value's name plus "Label", as in "GamestateValueLabel", which keeps the two names
// apart for value(). Returns the value label, the one whose text changes later.
eng::Label* DebugInfo::add_row(std::string_view caption, std::string_view name) {
    auto* label = rows_->add<eng::Label>(fmt::format("{}Label", name));
    label->set_text(std::string(caption));
    label->set_font_size(FONT_SIZE);
    label->set_custom_minimum_size({ROW_WIDTH, 0});
    auto* value = rows_->add<eng::Label>(std::string(name));
    value->set_unique_name(true);
    value->set_font_size(FONT_SIZE);
    value->set_custom_minimum_size({ROW_WIDTH, 0});
    return value;
}

void DebugInfo::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // The handler dereferences floor_events_, so it is connected only when there is a manager.
    if (floor_events_)
        game_.signal_bus().floor_config_changed.connect(
            [this] { current_floor_->set_text(floor_events_->active_floor_config().debug_id); }, this);
}

void DebugInfo::process(double) {
    // The toggle is read here, so this method has to run while the panel is hidden too. The texts
    // below are refreshed either way, and value() gives current ones without the panel being open.
    if (tree()->input().is_action_just_pressed(ACTION)) set_visible(!is_visible());
    const GameManager& run = game_.game_manager();
    gamestate_->set_text(std::string(to_string(run.state.current_state())));
    current_screen_->set_text(std::string(to_string(run.current_screen())));
    special_room_->set_text(flag(run.in_special_room));
    esc_state_->set_text(std::string(to_string(run.current_esc_state)));
    displayed_death_stats_->set_text(flag(game_.game_progress().lastrun_displayed_stats));
    torchlight_->set_text(decimal_text(game_.torchlight().current_torchlight()));
}

std::string DebugInfo::decimal_text(double value) {
    std::string text = fmt::format("{}", value);
    // Only digits and a minus sign means a whole number: "3" becomes "3.0", while "2.75", "1e+20"
    // and "inf" hold another character and stay as they are.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

std::string DebugInfo::value(std::string_view label) const {
    auto* l = dynamic_cast<eng::Label*>(window_->find_child(label));
    // An unknown name, or a node that is no label, gives an empty string.
    return l ? l->text() : std::string();
}

}  // namespace game
