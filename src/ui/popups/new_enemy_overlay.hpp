#pragma once
// The new-enemy card, shown the first time a kind of enemy is met, before its battle: the kind's
// name, description, battle picture and map picture. It fills itself from the run holder's enemy
// on show_new_enemy_overlay (the alert layer above it then slides it in), and closing it, by
// "interact" while the state is NEW_ENEMY_OVERLAY or by its button, starts that battle.
#include <string_view>

#include "engine/control.hpp"

namespace eng {
class AnimatedSprite;
class Button;
class Label;
class NinePatchRect;
struct InputEvent;
}  // namespace eng

namespace game {

class AnimatorService;
class AudioService;
class Game;
class GameManager;
class SignalBus;
class ThemeManager;

class NewEnemyOverlay final : public eng::Control {
public:
    // Over the middle of the map view.
    static constexpr eng::Vec2 WRAPPER_POSITION{648, 240};
    static constexpr eng::Vec2 WINDOW_SIZE{600, 600};
    static constexpr float PADDING = 36;
    static constexpr float NAME_HEIGHT = 56;
    static constexpr int NAME_FONT_SIZE = 40;
    static constexpr float PICTURES_TOP = 110;
    static constexpr float PICTURES_HEIGHT = 200;
    static constexpr float DESC_TOP = 330;
    static constexpr float DESC_HEIGHT = 150;
    static constexpr eng::Vec2 BUTTON_SIZE{240, 64};
    static constexpr std::string_view BUTTON_PICTURE = "UI/NewEnemyOverlay/close_button.png";
    static constexpr float BUTTON_MARGIN = 9;
    static constexpr std::string_view BUTTON_TEXT = "new_enemy_overlay_fight";
    static constexpr std::string_view COMBAT_ANIMATION = "Idle";
    static constexpr std::string_view MAP_ANIMATION = "default";

    NewEnemyOverlay(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "NewEnemyOverlay"; }

    eng::Control* wrapper() const { return wrapper_; }
    eng::NinePatchRect* window() const { return window_; }
    eng::Label* enemy_name() const { return enemy_name_; }
    eng::Label* enemy_desc() const { return enemy_desc_; }
    eng::AnimatedSprite* combat_idle() const { return combat_idle_; }
    eng::AnimatedSprite* map_idle() const { return map_idle_; }
    eng::Button* close_button() const { return close_button_; }

    // Fills the card from GameManager.enemy; a missing enemy leaves it as it was.
    void fill_from_enemy();
    // The closing steps: sound, overlay_message_closed, begin_battle_against, slide out and hide.
    // A card that is not shown does nothing, so one meeting starts one battle.
    void close();

protected:
    void ready() override;

private:
    bool on_unhandled_input(eng::InputEvent& event);

    ThemeManager& theme_;
    GameManager& manager_;
    SignalBus& bus_;
    AudioService& audio_;
    AnimatorService& animator_;
    eng::Control* wrapper_ = nullptr;
    eng::NinePatchRect* window_ = nullptr;
    eng::Label* enemy_name_ = nullptr;
    eng::Label* enemy_desc_ = nullptr;
    eng::AnimatedSprite* combat_idle_ = nullptr;
    eng::AnimatedSprite* map_idle_ = nullptr;
    eng::Button* close_button_ = nullptr;
};

}  // namespace game
