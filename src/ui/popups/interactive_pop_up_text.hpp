#pragma once
// The interaction prompt: the label over an object the hero can use, in a bordered box with an
// arrow down at the object. Each interactable carries one; the interaction component moves it
// into the prompt layer and slides its `wrapper`. The prompt places itself for the screen shown
// (at the hero in the village, in the middle of the view in the dungeon), is seen only while the
// dungeon view is undimmed, and takes a duller look while it cannot be used.
//
// The prompt's own origin is the point it points at: the box floats above it.
#include <string>
#include <string_view>

#include "engine/control.hpp"

namespace eng {
class Label;
class NinePatchRect;
class TextureRect;
}  // namespace eng

namespace game {

class Game;
class GameManager;
class SignalBus;
class ThemeManager;
enum class Screen : int;

class InteractivePopUpText final : public eng::Control {
public:
    static constexpr eng::Vec2 BOX_SIZE{280, 64};
    static constexpr float LIFT = 40;  // between the arrow's tip and the point
    static constexpr float BORDER_MARGIN = 6;
    static constexpr int FONT_SIZE = 24;
    // The sub-panel pictures and theme styles of a usable and an unusable prompt.
    static constexpr std::string_view ACTIVE_BORDER_PICTURE = "UI/Minimap/frame_active.png";
    static constexpr std::string_view PLAIN_BORDER_PICTURE = "UI/Minimap/frame.png";
    static constexpr std::string_view ACTIVE_BORDER_STYLE = "PanelContainer_SubPanel_Active_i3c";
    static constexpr std::string_view PLAIN_BORDER_STYLE = "PanelContainer_SubPanel_i3c";
    static constexpr std::string_view DISABLED_LABEL_STYLE = "Label_Disabled_i3c";

    InteractivePopUpText(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "InteractivePopUpText"; }

    eng::Control* wrapper() const { return wrapper_; }
    eng::NinePatchRect* border() const { return border_; }
    eng::Label* label() const { return label_; }
    eng::TextureRect* arrow() const { return arrow_; }

    // The text shown: a translation key or a text of its own.
    void set_message(std::string message);
    const std::string& message() const { return message_; }
    // Restyles only when the value changes.
    void set_disabled(bool disabled);
    bool disabled() const { return disabled_; }

    // Where the prompt stands for `screen`: the hero's position in the village, the middle of the
    // view in the dungeon; any other screen leaves it where it is.
    void place_for_screen(Screen screen);

protected:
    void ready() override;

private:
    void apply_style();
    void on_toggle_dungeon_dim(bool undimmed);

    GameManager& manager_;
    SignalBus& bus_;
    ThemeManager& theme_;
    eng::Control* wrapper_ = nullptr;
    eng::NinePatchRect* border_ = nullptr;
    eng::Label* label_ = nullptr;
    eng::TextureRect* arrow_ = nullptr;
    std::string message_;
    bool disabled_ = false;
};

}  // namespace game
