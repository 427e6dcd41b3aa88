#pragma once
// The panel of key hints beside the map. It is dimmed (its material's "enabled") whenever the map
// is not in play: in every state but EXPLORE and VILLAGE, and while a window other than the
// dungeon's holds the focus.
#include <array>
#include <string_view>

#include "core/game_state.hpp"
#include "core/global_enums.hpp"
#include "engine/math.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Game;

class KeyBindContainer final : public FramePanel {
public:
    // ---- layout: where the main game screen places it, below the minimap and above the saving
    // line; the hints sit in two columns ------------------------------------------------------------
    static constexpr eng::Vec2 POSITION{24, 864};
    static constexpr eng::Vec2 SIZE{432, 128};
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 16;
    static constexpr int COLUMNS = 2;
    static constexpr int SEPARATION = 6;
    static constexpr eng::Vec2 KEY_CAP_SIZE{80, 42};
    static constexpr int KEY_FONT_SIZE = 16;
    static constexpr int HINT_FONT_SIZE = 20;

    // A key as printed on its cap, and what it does (a translation key).
    struct KeyHint {
        std::string_view key_to_press;
        std::string_view hint;
    };
    static constexpr std::array<KeyHint, 4> HINTS{{
        {"WASD", "key_hint_move"},
        {"SPACE", "key_hint_interact"},
        {"4 - 9", "key_hint_windows"},
        {"ESC", "key_hint_menu"},
    }};

    explicit KeyBindContainer(Game& game);
    const char* type_name() const override { return "KeyBindContainer"; }

    bool dimmed() const;

private:
    void on_gamestate_changed(GameState::State state);
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);
    void set_dimmed(bool value);
};

}  // namespace game
