/*
 * Draws wrapped markup from a cached layout that is refreshed lazily, when layout() is next
 * called. Setters and change handlers only raise flags: break_dirty_ asks for new line breaks, and
 * align_dirty_ only for new offsets within the existing lines. Breaking lines always leads to
 * aligning them again. Text changes are parsed into runs_ at once, so character counts are right
 * before anything is drawn.
 */
#include "engine/rich_text_label.hpp"

#include <fmt/format.h>

#include "engine/label.hpp"

namespace eng {

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)), text_([this] { text_changed(); }) {
    set_mouse_filter(MouseFilter::IGNORE);
}

void RichTextLabel::text_changed() {
    runs_ = parse_rich_text(text_.text());
    break_dirty_ = true;
}

void RichTextLabel::size_changed() {
    Control::size_changed();
    const int w = box_pixels(size()).x;
    // A new height moves the lines but cannot change where they wrap, so only a new width calls
    // for breaking them again.
    if (w != laid_out_width_) break_dirty_ = true;
    laid_out_width_ = w;
    align_dirty_ = true;
}

Vec2 RichTextLabel::minimum_size() const { return {}; }  // it always wraps within the width it is given

void RichTextLabel::set_horizontal_alignment(HAlign a) {
    if (a == h_align_) return;
    h_align_ = a;
    align_dirty_ = true;
}

void RichTextLabel::set_vertical_alignment(VAlign a) {
    if (a == v_align_) return;
    v_align_ = a;
    align_dirty_ = true;
}

void RichTextLabel::on_theme_changed() {
    // No minimum size to update: only the lines change.
    if (font_.update(*this)) break_dirty_ = true;
    // Spacing shifts whole lines up or down without affecting the wrapping, so realigning is
    // enough.
    const int spacing = theme_constant(LINE_SEPARATION, 0);
    if (spacing != line_spacing_) {
        line_spacing_ = spacing;
        align_dirty_ = true;
    }
}

TextBox RichTextLabel::box(int line_height) const {
    TextBox b;
    b.size = box_pixels(size());
    b.autowrap = true;
    b.h_align = h_align_;
    b.v_align = v_align_;
    b.line_height = line_height;
    b.line_spacing = line_spacing_;
    return b;
}

const RichLayout& RichTextLabel::layout(Renderer& r) {
    const FontHandle f = font_.get(r);
    // The picture ids in the layout belong to the renderer that made them, so another renderer
    // needs a rebuild. Serials start at 1, so the initial 0 matches none.
    if (layout_renderer_ != r.serial()) break_dirty_ = true;
    if (break_dirty_) {
        FontMetrics metrics(r, f);
        layout_ = break_rich_text(runs_, box(r.line_height(f)), metrics);
        pictures_.clear();
        // Filled in the same line and piece order that draw() walks, since draw() pairs pictures
        // with pieces purely by counting.
        for (const RichLine& line : layout_.lines)
            for (const RichPiece& piece : line.pieces)
                if (piece.run.kind == RichRunKind::IMAGE) pictures_.push_back(r.texture(piece.run.text));
        layout_renderer_ = r.serial();
        break_dirty_ = false;
        align_dirty_ = true;
    }
    if (align_dirty_) {
        align_rich_text(layout_, box(r.line_height(f)));
        align_dirty_ = false;
    }
    return layout_;
}

void RichTextLabel::draw(Renderer& r, const Transform2& xf, Color modulate) {
    if (runs_.empty()) return;
    const RichLayout& lay = layout(r);
    const FontHandle f = font_.get(r);
    std::size_t picture = 0;
    for (const RichLine& line : lay.lines) {
        for (const RichPiece& piece : line.pieces) {
            const bool image = piece.run.kind == RichRunKind::IMAGE;
            // The counter must advance before hidden pieces are skipped; otherwise later pictures
            // would get the wrong texture.
            const TextureId tex = image ? pictures_[picture++] : NO_TEXTURE;
            const std::size_t n = visible_count(piece.first_char, piece.length, visible_characters_);
            if (n == 0) continue;
            const Vec2i at = line.offset + piece.offset;
            const Vec2 pos = xf.apply(Vec2{static_cast<float>(at.x), static_cast<float>(at.y)});
            if (image) {
                const Vec2 size{static_cast<float>(piece.run.size.x), static_cast<float>(piece.run.size.y)};
                r.draw_texture(tex, Rect2{}, Rect2{pos, xf.scale * size}, modulate);
            } else {
                // The palette lookup comes before the tint, because a tinted tone colour might no
                // longer be recognised by tone_of.
                const Color c = r.palette_colour(piece.run.color.value_or(color_)) * modulate;
                r.draw_text(f, utf8_prefix(piece.run.text, n), pos, c, xf.scale);
            }
        }
    }
}

std::string RichTextLabel::debug_properties() const {
    std::string out = fmt::format("pos=({:g},{:g}) visible={} text=\"{}\"", position().x, position().y, is_visible(),
                                  one_line(text_.text()));
    if (!text_key().empty()) out += " key=" + text_key();
    return out;
}

}  // namespace eng
