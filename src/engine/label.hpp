#pragma once
// A line or block of plain text on the canvas. The text is a literal or a translation key (kept
// translated through locale changes); it can be shown upper-cased, wrapped and aligned in the
// label's box, and revealed a character at a time. Layout is kept until something it depends on
// changes, so an unchanged label measures nothing when it draws.
#include <string>

#include "engine/canvas_item.hpp"
#include "engine/font.hpp"
#include "engine/text_layout.hpp"
#include "engine/translated_text.hpp"

namespace eng {

class Label : public CanvasItem {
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
    void set_position(Vec2 p) { position_ = p; }
    Vec2 position() const { return position_; }
    void set_size(Vec2 s);
    Vec2 size() const { return size_; }
    void set_autowrap(bool on);
    bool autowrap() const { return autowrap_; }
    void set_horizontal_alignment(HAlign a);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign a);
    VAlign vertical_alignment() const { return v_align_; }

    // ---- look
    void set_font(FontFace face);
    const FontFace& font() const { return font_.face(); }
    void set_font_size(int size);
    int font_size() const { return font_.size(); }
    void set_line_spacing(int pixels);
    int line_spacing() const { return line_spacing_; }
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }

    // ---- typewriter: how many characters show (-1: all)
    void set_visible_characters(int n) { visible_characters_ = n < 0 ? -1 : n; }
    int visible_characters() const { return visible_characters_; }
    std::size_t total_characters() const;

    // Lines and offsets (relative to the position) with `r`'s font metrics.
    const TextLayout& layout(Renderer& r);

    Transform2 local_transform() const override { return {position_, {1, 1}}; }
    void draw(Renderer& r, const Transform2& xf, Color modulate) override;
    std::string debug_properties() const override;

private:
    void text_changed();
    TextBox box(int line_height) const;

    TranslatedText text_;
    std::string shown_;
    bool uppercase_ = false;
    Vec2 position_{};
    Vec2 size_{};
    bool autowrap_ = false;
    HAlign h_align_ = HAlign::LEFT;
    VAlign v_align_ = VAlign::TOP;
    FontRef font_;
    int line_spacing_ = 0;
    Color color_{};
    int visible_characters_ = -1;

    TextLayout layout_;
    std::uint64_t layout_renderer_ = 0;  // serial of the renderer the layout was measured with
    bool break_dirty_ = true;            // the lines must be broken and measured again
    bool align_dirty_ = true;            // only the offsets must be recomputed
};

// A text on one line, its line breaks written "\n" (tree dumps print a node a line).
std::string one_line(std::string_view text);

}  // namespace eng
