#pragma once
// The developers' window of buttons ("debug_panel" shows and hides it): consumables and gold for the
// hero, a floor down, the screen filter, a wounded hero, a bag slot, an item, quest rewards, the
// debug quest, saving, resetting or deleting progress and the developer mode.
#include <string_view>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"

namespace eng {
class Button;
class CanvasLayer;
class Label;
}  // namespace eng

namespace game {

class FramePanel;
class Game;
class MasterGridManager;
class ScreenEffectCanvas;
class ThemeManager;

class DebugPanel final : public eng::Node {
public:
    static constexpr std::string_view SCENE = "Utilities/debug_panel";
    static constexpr std::string_view ACTION = "debug_panel";
    static constexpr int LAYER = 38;
    static constexpr eng::Vec2 WINDOW_POSITION{24, 120};
    static constexpr float BUTTON_WIDTH = 300;
    static constexpr float BUTTON_HEIGHT = 48;
    static constexpr int FONT_SIZE = 24;
    static constexpr int COLUMNS = 2;
    static constexpr int GIFT_LIMIT = 99;
    static constexpr int GOLD_GIFT = 50;

    DebugPanel(Game& game, ThemeManager& theme, MasterGridManager& grid);
    const char* type_name() const override { return "DebugPanel"; }

    void ready() override;
    void process(double delta) override;

    bool shown() const;
    eng::Button* button(std::string_view name) const;
    ScreenEffectCanvas& screen_effect_canvas() const { return *screen_effects_; }

private:
    struct Row {
        std::string_view name;
        std::string_view text;
        void (DebugPanel::*run)();
    };
    static const Row ROWS[];

    void on_button_pressed(const Row& row, eng::Button& button);
    void give_consumable(int kind);
    void add_potion();
    void add_key();
    void add_extra_torch();
    void add_biscuit();
    void add_gold();
    void go_down_stairs();
    void toggle_retro_filter();
    void wreck_hero();
    void unlock_slot();
    void unlock_item();
    void claim_finished_quests();
    void complete_debug_quest();
    void save();
    void clear_progress();
    void delete_save_file();
    void complete_achievement();
    eng::Task<> go_down_then_let_go(eng::Button& button);

    Game& game_;
    ThemeManager& theme_;
    MasterGridManager& grid_;
    eng::CanvasLayer* layer_ = nullptr;
    FramePanel* window_ = nullptr;
    eng::Label* gamestate_label_ = nullptr;
    ScreenEffectCanvas* screen_effects_ = nullptr;
};

}  // namespace game
