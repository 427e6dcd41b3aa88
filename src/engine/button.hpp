#pragma once
// Buttons. A button is held down by the "interact" action while it has the focus, by the left
// mouse button or by a finger, and it fires `pressed` when that same source lets go: the action
// released while still focused, the mouse button or finger lifted inside the button. Firing on
// the release means a screen the button opens never receives the second half of the press.
// A disabled button takes no part at all (its mouse filter still stops clicks falling through).
//
// `button_down` and `button_up` bracket every hold, whatever ends it (a release outside, the
// button being disabled, hidden or removed), so a button that holds an action down for as long
// as it is held never leaves it stuck.
//
// A button may carry a text (a literal or a translation key), drawn centred over its style in the
// theme's font (type "Button", see ThemeFont) and colour "font_color"; the button is then at
// least as large as the text plus its "normal" style's margins.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/control.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/text_layout.hpp"
#include "engine/theme_font.hpp"
#include "engine/translated_text.hpp"

namespace eng {

enum class ButtonState { NORMAL, HOVER, FOCUS, PRESSED, DISABLED };
// The theme style a state is drawn with: "normal", "hover", "focus", "pressed", "disabled".
const char* button_state_name(ButtonState s);

class Button : public Control {
public:
    explicit Button(std::string name = "Button");
    const char* type_name() const override { return "Button"; }

    bool is_disabled() const { return disabled_; }
    void set_disabled(bool d);
    // Toggle mode: each activation flips button_pressed() and emits `toggled`.
    bool is_toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool t) { toggle_mode_ = t; }
    bool is_button_pressed() const { return toggled_on_; }
    // Sets the toggle state; emits `toggled` when it changes (never `pressed`).
    void set_button_pressed(bool on);
    // Shows a state without announcing it (a switch showing a setting it was built from).
    void set_button_pressed_no_signal(bool on) { toggled_on_ = on; }

    // Held down by any source now.
    bool is_down() const;
    // For drawing: disabled, else pressed (held or toggled on), else hover, else focus, else normal.
    ButtonState state() const;
    // The same, leaving the toggle out: what the player is doing with the button now.
    ButtonState interaction_state() const;

    // As if clicked: toggles in toggle mode and emits `pressed`. Does nothing when disabled.
    void activate();

    // ---- text
    void set_text(std::string literal) { text_.set_literal(std::move(literal)); }
    void set_text_key(std::string key, Placeholders values = {}) { text_.set_key(std::move(key), std::move(values)); }
    const std::string& text() const { return text_.text(); }
    const std::string& text_key() const { return text_.key(); }
    // Override the theme for this button; the getters say what is in use.
    void set_font(FontFace face) { add_theme_font_override("font", std::move(face)); }
    const FontFace& font() const { return font_.face(); }
    void set_font_size(int size) { add_theme_font_size_override("font_size", size); }
    int font_size() const { return font_.size(); }
    // The text's lines placed in the button, with `r`'s font metrics.
    const TextLayout& text_layout(Renderer& r);
    Vec2 minimum_size() const override;

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

    void draw(Renderer& r, const Transform2& xf, Color m) override;
    std::string debug_properties() const override;

protected:
    // The text, centred in the button in the theme's "font_color".
    void draw_caption(Renderer& r, const Transform2& xf, Color m);
    bool on_gui_input(InputEvent& ev) override;
    void finger_taken(std::int64_t finger) override;
    void exit_tree() override;
    void on_visibility_changed() override;
    // Whether a mouse button or finger that slides off keeps holding the button (the default:
    // sliding back on and letting go still fires). When false, sliding off ends that hold.
    virtual bool holds_while_outside() const { return true; }
    void on_theme_changed() override;
    void size_changed() override;

private:
    void text_changed();
    TextBox text_box(Renderer& r);
    void hold();
    // Ends one source's hold; `fire` when it ended inside the button.
    void let_go(bool fire);
    // Ends every hold without firing.
    void cancel_hold();
    // Ends one finger's hold without firing.
    void release_finger(std::int64_t finger);

    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool toggled_on_ = false;
    bool held_by_action_ = false;
    bool held_by_mouse_ = false;
    std::set<std::int64_t> fingers_;

    TranslatedText text_;
    ThemeFont font_;
    TextLayout layout_;
    std::uint64_t layout_renderer_ = 0;
    bool break_dirty_ = true;
    bool align_dirty_ = true;
};

// Which texels of a picture count for hits: those at least half opaque.
class ClickMask {
public:
    ClickMask() = default;
    // From the alpha of `region` of `tex` (the whole picture when the region is empty).
    static ClickMask from_alpha(const Renderer& r, TextureId tex, Rect2 region = {});
    Vec2i size() const { return {w_, h_}; }
    bool empty() const { return bits_.empty(); }
    // Outside the mask: false.
    bool test(int x, int y) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<bool> bits_;
};

// A button drawn with one picture per state; a state without its own picture shows the normal
// one. Its minimum size is the normal picture's size unless it ignores the picture size.
class TextureButton : public Button {
public:
    explicit TextureButton(std::string name = "TextureButton") : Button(std::move(name)) {}
    const char* type_name() const override { return "TextureButton"; }

    // `region` picks part of a sheet (all of the picture when empty).
    void set_texture(ButtonState s, std::string path, Rect2 region = {});
    const std::string& texture_path(ButtonState s) const { return textures_[static_cast<int>(s)].ref.path(); }
    // The part of the sheet the state's picture is cut from (empty: the whole picture).
    Rect2 texture_region(ButtonState s) const { return textures_[static_cast<int>(s)].region; }
    void set_ignore_texture_size(bool ignore);

    // Hits count only where the picture of `from` is opaque. The mask is read once, when it is
    // first needed, through the interface's renderer (Gui::set_renderer); with none the whole
    // rectangle counts.
    void use_alpha_click_mask(ButtonState from = ButtonState::NORMAL);
    void set_click_mask(ClickMask m);
    void clear_click_mask();

    Vec2 minimum_size() const override;
    bool has_point(Vec2 local) const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    struct Picture {
        TextureRef ref;
        Rect2 region{};
    };
    Picture& picture_for(ButtonState s) const;
    // The picture's size in texels (its region's when it has one); zero when unknown.
    Vec2 picture_size(Picture& p) const;

    mutable Picture textures_[5];
    bool ignore_texture_size_ = false;
    std::optional<ButtonState> mask_from_;
    mutable std::optional<ClickMask> mask_;
};

}  // namespace eng
