#pragma once
// The game's own mouse pointer, drawn above everything else in place of the system one: the
// normal picture, or the pointer picture while the mouse is over a button (every button in the
// tree, also those added later). A disabled cursor is hidden and stays where it was.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas.hpp"

namespace eng {
class Button;
class SystemPointer;
class TextureRect;
}  // namespace eng

namespace game {

class CustomCursor final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 500;
    static constexpr std::string_view NORMAL_PICTURE = "UI/Assets/cursor.png";
    static constexpr std::string_view POINTER_PICTURE = "UI/MouseCursor/pointer_cursor.png";
    // The pictures' hot spots: the arrow's tip, the hand's finger tip.
    static constexpr eng::Vec2 NORMAL_HOT_SPOT{0, 0};
    static constexpr eng::Vec2 POINTER_HOT_SPOT{8, 0};

    explicit CustomCursor(eng::SystemPointer& system_pointer);
    const char* type_name() const override { return "CustomCursor"; }

    std::string normal_cursor_texture{NORMAL_PICTURE};
    std::string pointer_cursor_texture{POINTER_PICTURE};

    void set_disabled(bool disabled);
    bool disabled() const { return disabled_; }

    eng::TextureRect* picture() const { return picture_; }
    // The picture shown now: normal_cursor_texture or pointer_cursor_texture.
    const std::string& shown_texture() const { return shown_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void show_picture(const std::string& texture);
    void hook_button(eng::Button& button);

    eng::SystemPointer& system_pointer_;
    eng::TextureRect* picture_ = nullptr;
    std::string shown_;
    bool disabled_ = false;
    // Buttons hooked, by address with their life, so each is hooked once and a new button at a
    // freed one's address is hooked afresh.
    std::map<const eng::Button*, std::weak_ptr<void>> hooked_;
};

}  // namespace game
