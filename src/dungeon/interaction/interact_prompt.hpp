#pragma once
// The interaction prompt: the small framed label that rises over a thing the hero can use. Its
// owner sets the message (a translation key) and the disabled look; the interaction component moves
// it into the prompt layer (InteractPopupCanvas) and slides its wrapper in and out.
#include <string>

#include "engine/canvas.hpp"
#include "engine/control.hpp"
#include "engine/math.hpp"

namespace eng {
class Label;
class NinePatchRect;
class TextureRect;
}  // namespace eng

namespace game {

class SignalBus;

class InteractPrompt final : public eng::Control {
public:
    // The wrapper sits above the prompt's point (the hero's tile centre), the arrow pointing down.
    static constexpr eng::Vec2 WRAPPER_POSITION{-170, -148};
    static constexpr eng::Vec2 WRAPPER_SIZE{340, 76};
    static constexpr float BORDER = 12;
    static constexpr eng::Vec2 ARROW_SIZE{28, 16};
    static constexpr int FONT_SIZE = 28;
    static constexpr const char* FRAME_PICTURE = "UI/InteractivePopUpText/prompt_frame.png";
    static constexpr const char* ARROW_PICTURE = "UI/InteractivePopUpText/prompt_arrow.png";
    // The swap palette's tones: cyan enabled, magenta disabled.
    static constexpr eng::Color ENABLED_TEXT{0, 1, 1, 1};
    static constexpr eng::Color DISABLED_TEXT{1, 0, 1, 1};

    InteractPrompt(SignalBus& bus, std::string message);
    const char* type_name() const override { return "InteractPrompt"; }

    eng::Control* wrapper() const { return wrapper_; }
    eng::Label* label() const { return label_; }
    const std::string& message() const { return message_; }
    void set_message(std::string message);
    bool disabled() const { return disabled_; }
    void set_disabled(bool disabled);

protected:
    void ready() override;

private:
    SignalBus& bus_;
    eng::Control* wrapper_ = nullptr;
    eng::NinePatchRect* border_ = nullptr;
    eng::Label* label_ = nullptr;
    eng::TextureRect* arrow_ = nullptr;
    std::string message_;
    bool disabled_ = false;
};

// The layer the prompts move into (group "interact_popup_canvas"), lying over the map's picture:
// a prompt on the dungeon screen goes to the centre of the view, where the camera holds the hero.
class InteractPopupCanvas final : public eng::CanvasLayer {
public:
    InteractPopupCanvas(int layer, eng::Vec2 view_position, eng::Vec2 view_size);
    const char* type_name() const override { return "InteractPopupCanvas"; }
    eng::Vec2 view_size() const { return view_size_; }

private:
    eng::Vec2 view_size_;
};

}  // namespace game
