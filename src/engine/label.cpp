#include "engine/label.hpp"

#include <fmt/format.h>

#include "engine/renderer.hpp"
#include "engine/utf8.hpp"

namespace eng {

std::string one_line(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

Label::Label(std::string name) : Control(std::move(name)), text_([this] { text_changed(); }) {
    set_mouse_filter(MouseFilter::IGNORE);  // text never takes the pointer from what lies under it
}

void Label::text_changed() {
    shown_ = uppercase_ ? utf8_upper(text_.text()) : text_.text();
    break_dirty_ = true;
    content_changed();  // a container around the label re-lays for the new text
}

void Label::set_uppercase(bool on) {
    if (on == uppercase_) return;
    uppercase_ = on;
    text_changed();
}

void Label::size_changed() {
    Control::size_changed();
    // Only the width decides where lines break, and only when wrapping.
    const int w = box_pixels(size()).x;
    if (autowrap_ && w != laid_out_width_) {
        break_dirty_ = true;
        content_changed();  // as many lines as the new width takes: the height it needs changes
    }
    laid_out_width_ = w;
    align_dirty_ = true;
}

void Label::on_theme_changed() {
    if (font_.update(*this)) break_dirty_ = true;
    if (const int spacing = theme_constant(LINE_SPACING, 0); spacing != line_spacing_) {
        line_spacing_ = spacing;
        align_dirty_ = true;
    }
    content_changed();  // also when the interface got a renderer to measure with
}

Vec2 Label::minimum_size() const {
    // Wrapped text takes the width it is given; otherwise the text's own size, when a renderer can measure it.
    Renderer* r = measuring_renderer();
    if (!r || shown_.empty()) return {};
    if (!is_visible_in_tree()) return min_size_;  // measured when shown (content_changed)
    const TextLayout& lay = const_cast<Label*>(this)->layout(*r);
    min_size_ = {autowrap_ ? 0.0f : static_cast<float>(lay.size.x), static_cast<float>(lay.size.y)};
    return min_size_;
}

void Label::set_autowrap(bool on) {
    if (on == autowrap_) return;
    autowrap_ = on;
    break_dirty_ = true;
    content_changed();
}

void Label::set_horizontal_alignment(HAlign a) {
    if (a == h_align_) return;
    h_align_ = a;
    align_dirty_ = true;
}

void Label::set_vertical_alignment(VAlign a) {
    if (a == v_align_) return;
    v_align_ = a;
    align_dirty_ = true;
}

std::size_t Label::total_characters() const {
    return utf8_length(shown_);
}

TextBox Label::box(int line_height) const {
    TextBox b;
    b.size = box_pixels(size());
    b.autowrap = autowrap_;
    b.h_align = h_align_;
    b.v_align = v_align_;
    b.line_height = line_height;
    b.line_spacing = line_spacing_;
    return b;
}

const TextLayout& Label::layout(Renderer& r) {
    const FontHandle f = font_.get(r);
    if (layout_renderer_ != r.serial()) break_dirty_ = true;
    if (break_dirty_) {
        FontMetrics metrics(r, f);
        layout_ = break_text(shown_, box(r.line_height(f)), metrics);
        layout_renderer_ = r.serial();
        break_dirty_ = false;
        align_dirty_ = true;
    }
    if (align_dirty_) {
        align_text(layout_, box(r.line_height(f)));
        align_dirty_ = false;
    }
    return layout_;
}

void Label::draw(Renderer& r, const Transform2& xf, Color modulate) {
    if (shown_.empty()) return;
    const TextLayout& lay = layout(r);
    const FontHandle f = font_.get(r);
    const Color c = r.palette_colour(color_) * modulate;
    for (const TextLine& line : lay.lines) {
        const std::size_t n = visible_count(line.first_char, line.length, visible_characters_);
        if (n == 0) continue;
        const Vec2 at{static_cast<float>(line.offset.x), static_cast<float>(line.offset.y)};
        r.draw_text(f, utf8_prefix(line.text, n), xf.apply(at), c, xf.scale);
    }
}

std::string Label::debug_properties() const {
    std::string out =
        fmt::format("pos=({:g},{:g}) visible={} text=\"{}\"", position().x, position().y, is_visible(), one_line(shown_));
    if (!text_key().empty()) out += " key=" + text_key();
    return out;
}

}  // namespace eng
