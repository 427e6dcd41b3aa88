#pragma once
// Text with inline colours and pictures (the markup of rich_text.hpp), wrapped within the label's
// width. The text is a literal or a translation key, as for Label. Layout is kept until the text,
// the width, the font or the spacing changes; pictures count as one character for the typewriter.
//
// The font, its size and the line spacing come from the theme (type "RichTextLabel": the "font"
// and "font_size" items or the default font and size, see ThemeFont, and the constant
// "line_separation") unless set on the label itself.
#include <string>
#include <vector>

#include "engine/control.hpp"
#include "engine/font.hpp"
#include "engine/renderer.hpp"
#include "engine/text_layout.hpp"
#include "engine/theme.hpp"
#include "engine/theme_font.hpp"
#include "engine/translated_text.hpp"

namespace eng {

class RichTextLabel : public Control {
public:
    explicit RichTextLabel(std::string name = "RichTextLabel");
    const char* type_name() const override { return "RichTextLabel"; }

    // ---- text (markup)
    void set_text(std::string literal) { text_.set_literal(std::move(literal)); }
    void set_text_key(std::string key, Placeholders values = {}) { text_.set_key(std::move(key), std::move(values)); }
    const std::string& text() const { return text_.text(); }
    const std::string& text_key() const { return text_.key(); }
    const RichText& runs() const { return runs_; }

    // ---- box: the width wraps (0: only "\n" breaks)
    // The box is the control's rect (set_position, set_size, anchors, containers).
    void set_horizontal_alignment(HAlign a);
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign a);
    VAlign vertical_alignment() const { return v_align_; }

    // ---- look; `color` is for text outside any colour tag. The setters override the theme for
    // this label; the getters say what is in use.
    void set_font(FontFace face) { add_theme_font_override("font", std::move(face)); }
    const FontFace& font() const { return font_.face(); }
    void set_font_size(int size) { add_theme_font_size_override("font_size", size); }
    int font_size() const { return font_.size(); }
    void set_line_spacing(int pixels) { add_theme_constant_override(std::string(LINE_SEPARATION), pixels); }
    int line_spacing() const { return line_spacing_; }
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }

    // ---- typewriter: how many characters show (-1: all)
    void set_visible_characters(int n) { visible_characters_ = n < 0 ? -1 : n; }
    int visible_characters() const { return visible_characters_; }
    std::size_t total_characters() const { return visible_length(runs_); }

    const RichLayout& layout(Renderer& r);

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
    RichText runs_;
    int laid_out_width_ = 0;  // box width the lines were last broken for
    HAlign h_align_ = HAlign::LEFT;
    VAlign v_align_ = VAlign::TOP;
    ThemeFont font_;
    int line_spacing_ = 0;
    Color color_{};
    int visible_characters_ = -1;

    RichLayout layout_;
    std::vector<TextureId> pictures_;  // the layout's pictures in drawing order, for its renderer
    std::uint64_t layout_renderer_ = 0;
    bool break_dirty_ = true;
    bool align_dirty_ = true;
};

}  // namespace eng
