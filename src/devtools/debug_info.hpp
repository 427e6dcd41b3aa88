#pragma once
// The debug read-out ("toggle_debug_info_panel" shows and hides it): the game's top-level state
// values as text, read again every frame, and the active floor configuration's id.
#include <string_view>

#include "engine/canvas.hpp"

namespace eng {
class GridContainer;
class Label;
}  // namespace eng

namespace game {

class FloorEventManager;
class FramePanel;
class Game;
class ThemeManager;

class DebugInfo final : public eng::CanvasLayer {
public:
    static constexpr std::string_view SCENE = "Utilities/debug_info";
    static constexpr std::string_view ACTION = "toggle_debug_info_panel";
    static constexpr int LAYER = 39;
    static constexpr eng::Vec2 WINDOW_POSITION{1368, 120};
    static constexpr float ROW_WIDTH = 240;
    static constexpr int FONT_SIZE = 24;
    // What the floor label says before the first floor configuration change.
    static constexpr std::string_view FLOOR_BEFORE_CHANGE = "-";

    // `floor_events` may be null (a screen without floors): the floor label keeps its first text.
    DebugInfo(Game& game, ThemeManager& theme, FloorEventManager* floor_events);
    const char* type_name() const override { return "DebugInfo"; }

    void ready() override;
    void process(double delta) override;

    // A decimal number as the read-out shows it: a whole one keeps its ".0" (3.0, 2.75).
    static std::string decimal_text(double value);

    // The text a value label shows now, by the label's name ("GamestateValue").
    std::string value(std::string_view label) const;

private:
    eng::Label* add_row(std::string_view caption, std::string_view name);

    Game& game_;
    ThemeManager& theme_;
    FloorEventManager* floor_events_;
    FramePanel* window_ = nullptr;
    eng::Label* gamestate_ = nullptr;
    eng::Label* current_screen_ = nullptr;
    eng::Label* special_room_ = nullptr;
    eng::Label* esc_state_ = nullptr;
    eng::Label* displayed_death_stats_ = nullptr;
    eng::Label* torchlight_ = nullptr;
    eng::Label* current_floor_ = nullptr;
    eng::GridContainer* rows_ = nullptr;
};

}  // namespace game
