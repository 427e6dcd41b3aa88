#pragma once
// A line or block of plain text on the canvas. The text is a literal or a translation key (kept
// translated through locale changes); it can be shown upper-cased, wrapped and aligned in the
// label's box, and revealed a character at a time. Layout is kept until something it depends on
// changes, so an unchanged label measures nothing when it draws; a change is measured when the
// label is next drawn or laid out, so a hidden label waits until it shows.
//
// The font, its size and the line spacing come from the theme (type "Label": the "font" and
// "font_size" items or the default font and size, see ThemeFont, and the constant
// "line_spacing") unless set on the label itself.
#include <string>

#include "engine/control.hpp"
#include "engine/font.hpp"
#include "engine/text_layout.hpp"
#include "engine/theme.hpp"
#include "engine/theme_font.hpp"
#include "engine/translated_text.hpp"

namespace eng {

class Label : public Control {
public:
    explicit Label(std::string name = "Label");
    const char* type_name() const override { return "Label"; }

    // ---- text
    void set_text(std::string literal) { text_.set_literal(std::move(literal)); }
    void set_text_key(std::string key, Placeholders values = {}) { text_.set_key(std::move(key), std::move(values)); }
    // The text as translated, before upper-casing.
    const std::string& text() const { return text_.text(); }
    const std::string& text_key() const { return text_.key(); }
    // What the label draws (upper-cased when asked).
    const std::string& displayed_text() const { return shown_; }
    void set_uppercase(bool on);
    bool uppercase() const { return uppercase_; }

    // ---- box
    // The box is the control's rect (set_position, set_size, anchors, containers).
    void set_autowrap(bool on);
    bool autowrap() const { return autowrap_; }
    void set_horizontal_alignment(HAlign a);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign a);
    VAlign vertical_alignment() const { return v_align_; }

    // ---- look: the setters override the theme for this label; the getters say what is in use
    void set_font(FontFace face) { add_theme_font_override("font", std::move(face)); }
    const FontFace& font() const { return font_.face(); }
    void set_font_size(int size) { add_theme_font_size_override("font_size", size); }
    int font_size() const { return font_.size(); }
    void set_line_spacing(int pixels) { add_theme_constant_override(std::string(LINE_SPACING), pixels); }
    int line_spacing() const { return line_spacing_; }
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }

    // ---- typewriter: how many characters show (-1: all)
    void set_visible_characters(int n) { visible_characters_ = n < 0 ? -1 : n; }
    int visible_characters() const { return visible_characters_; }
    std::size_t total_characters() const;

    // Lines and offsets (relative to the position) with `r`'s font metrics.
    const TextLayout& layout(Renderer& r);

    void draw(Renderer& r, const Transform2& xf, Color modulate) override;
    Vec2 minimum_size() const override;

protected:
    void size_changed() override;
    void on_theme_changed() override;

public:
    std::string debug_properties() const override;

private:
    void text_changed();
    TextBox box(int line_height) const;

    TranslatedText text_;
    std::string shown_;
    bool uppercase_ = false;
    int laid_out_width_ = 0;  // box width the lines were last broken for
    bool autowrap_ = false;
    HAlign h_align_ = HAlign::LEFT;
    VAlign v_align_ = VAlign::TOP;
    ThemeFont font_;
    int line_spacing_ = 0;
    Color color_{};
    int visible_characters_ = -1;

    TextLayout layout_;
    std::uint64_t layout_renderer_ = 0;  // serial of the renderer the layout was measured with
    bool break_dirty_ = true;            // the lines must be broken and measured again
    bool align_dirty_ = true;            // only the offsets must be recomputed
    mutable Vec2 min_size_{};            // from the last layout, kept while hidden
};

// A text on one line, its line breaks written "\n" (tree dumps print a node a line).
std::string one_line(std::string_view text);

}  // namespace eng
