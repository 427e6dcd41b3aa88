#pragma once
// What the villagers' shop windows share: the full-screen overlay that holds the state VENDOR while
// it stands, its framed `Window` in the "active" palette state, its opening and closing slides,
// the tinted buttons of its art, and the sounds of a refused or a made purchase.
#include <memory>
#include <string>
#include <string_view>

#include "engine/button.hpp"
#include "engine/control.hpp"
#include "engine/task.hpp"
#include "ui/frame_panel.hpp"

namespace eng {
class Label;
}

namespace game {

class Game;
class ThemeManager;

class VendorOverlay : public eng::Control {
public:
    static constexpr const char* WINDOW_PICTURE = "UI/VendorOverlays/shop_frame.png";
    static constexpr float WINDOW_PATCH = 16;
    static constexpr float WINDOW_MARGIN = 32;
    static constexpr const char* BUTTON_PICTURE = "UI/VendorOverlays/shop_button.png";
    static constexpr float BUTTON_FRAME = 40;  // three frames: magenta, cyan, yellow
    static constexpr float BUTTON_PATCH = 12;
    static constexpr int TEXT_SIZE = 32;
    static constexpr int SMALL_TEXT_SIZE = 24;

    // Palette shades of the three-tone art.
    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color YELLOW{1, 1, 0, 1};
    static constexpr eng::Color MAGENTA{1, 0, 1, 1};

    bool closing() const { return closing_; }
    eng::Control* window() const { return window_; }
    // Closes the shop; a second call while it slides out does nothing.
    void close();

    // A button of the shop art tinted `tint`, with its text in a `Contents` label.
    static void tint_button(eng::Button& button, eng::Label& contents, eng::Color tint);
    // A label of the shop's lettering.
    static eng::Label* add_label(eng::Control& parent, std::string name, int size, eng::Color colour);

protected:
    // Both must outlive the overlay. `window_size` is the size of the framed window, centred.
    VendorOverlay(Game& game, ThemeManager& theme, std::string name, eng::Vec2 window_size);

    // The state VENDOR, the window's "active" state and the opening slide.
    void open();
    void play_refused();
    void play_select();
    void play_hover();

    Game& game_;
    ThemeManager& theme_;
    FramePanel* window_ = nullptr;

private:
    eng::Task<> slide_out();

    bool closing_ = false;
};

}  // namespace game
