#pragma once
// The themed controls. A QControl is a plain container that lets the palette of the panel around
// it reach the pictures and texts inside; a QLabel follows the game's lettering (upper case,
// centred vertically) and can keep the pixel font whatever the locale's font profile.
#include <string>

#include "engine/control.hpp"
#include "engine/label.hpp"

namespace game {

class QControl : public eng::Control {
public:
    explicit QControl(std::string name = "QControl") : Control(std::move(name)) {}
    const char* type_name() const override { return "QControl"; }

protected:
    // Entering the scene: the pointer passes through, and a material of its own is dropped so it
    // draws with its parent's (the nearest one above it).
    void enter_tree() override;
};

class QLabel : public eng::Label {
public:
    // The text size of the override font.
    static constexpr int OVERRIDE_FONT_SIZE = 16;

    explicit QLabel(std::string name = "QLabel") : Label(std::move(name)) {}
    const char* type_name() const override { return "QLabel"; }

    // Read when the label enters the scene: the pixel font at 16 px, set on the label itself, so
    // a change of the theme's default font (a locale's profile) leaves it alone.
    void set_override_font(bool on) { override_font_ = on; }
    bool override_font() const { return override_font_; }

protected:
    void enter_tree() override;

private:
    bool override_font_ = false;
};

}  // namespace game
