#pragma once
// A full-screen layer with one framed message: the first-time introduction (its authored text)
// and the death notice. It sits above the map and below the full-screen fade, so a fade can cover
// and uncover it.
#include <string>
#include <string_view>

#include "engine/canvas.hpp"

namespace eng {
class Label;
class NinePatchRect;
}  // namespace eng

namespace game {

class ThemeManager;

class FullScreenMessageLayer final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 8;
    // The authored text: the first-time introduction.
    static constexpr std::string_view AUTHORED_TEXT = "first_time_intro_message";
    static constexpr std::string_view PANEL_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float PANEL_MARGIN = 12;
    static constexpr float LABEL_WIDTH = 1200;
    static constexpr int FONT_SIZE = 48;

    explicit FullScreenMessageLayer(ThemeManager& theme);
    const char* type_name() const override { return "FullScreenMessageLayer"; }

    // Shows the layer with the authored text, or with a translation key of the caller's.
    void show_authored();
    void show_message(std::string key);
    void hide_message() { set_visible(false); }

    eng::NinePatchRect* panel() const { return panel_; }
    eng::Label* label() const { return label_; }

protected:
    void ready() override;

private:
    ThemeManager& theme_;
    eng::NinePatchRect* panel_ = nullptr;
    eng::Label* label_ = nullptr;
};

}  // namespace game
