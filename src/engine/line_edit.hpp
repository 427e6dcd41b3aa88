#pragma once
// A one-line text field. Typed text arrives as TEXT input events; a character filter decides which
// characters it takes (the developer console, names), and a length limit bounds it. Its font
// comes from the theme (type "LineEdit", see ThemeFont) unless set on the field, and it is at
// least one line of that font tall.
#include <functional>
#include <string>

#include "engine/control.hpp"
#include "engine/font.hpp"
#include "engine/signal.hpp"
#include "engine/theme_font.hpp"

namespace eng {

class LineEdit : public Control {
public:
    using CharacterFilter = std::function<bool(char32_t)>;

    explicit LineEdit(std::string name = "LineEdit");
    const char* type_name() const override { return "LineEdit"; }

    // Sets the text as given (the filter applies to typing only); emits nothing.
    void set_text(std::string text);
    const std::string& text() const { return text_; }
    void clear() { set_text({}); }
    void set_placeholder(std::string text) { placeholder_ = std::move(text); }
    const std::string& placeholder() const { return placeholder_; }

    // Characters the filter refuses are dropped as they are typed; no filter takes everything
    // printable. `set_allowed_characters` keeps exactly the characters of a UTF-8 string.
    void set_character_filter(CharacterFilter f) { filter_ = std::move(f); }
    void set_allowed_characters(const std::string& utf8);
    // At most this many characters (code points); 0 means no limit.
    void set_max_length(int n) { max_length_ = n < 0 ? 0 : n; }
    int max_length() const { return max_length_; }
    void set_editable(bool on) { editable_ = on; }
    bool is_editable() const { return editable_; }

    // Override the theme for this field; the getters say what is in use.
    void set_font(FontFace face) { add_theme_font_override("font", std::move(face)); }
    const FontFace& font() const { return font_.face(); }
    void set_font_size(int size) { add_theme_font_size_override("font_size", size); }
    int font_size() const { return font_.size(); }
    void set_color(Color c) { color_ = c; }

    // Offers typed text as if it arrived from the keyboard (also used by on-screen keyboards).
    void insert_text(std::string_view utf8);
    void delete_char_before_caret();

    Signal<const std::string&> text_changed;    // after every edit
    Signal<const std::string&> text_submitted;  // Enter, or the interact action

    void draw(Renderer& r, const Transform2& xf, Color modulate) override;
    Vec2 minimum_size() const override;
    std::string debug_properties() const override;

protected:
    bool on_gui_input(InputEvent& ev) override;
    void on_theme_changed() override;

private:
    bool accepts(char32_t cp) const;

    std::string text_;
    std::string placeholder_;
    CharacterFilter filter_;
    int max_length_ = 0;
    bool editable_ = true;
    mutable ThemeFont font_;
    Color color_{};
};

}  // namespace eng
