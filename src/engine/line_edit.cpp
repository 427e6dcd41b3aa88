/*
 * Keeps a UTF-8 string that is edited only at its end, and draws it or a faded placeholder. Key
 * and text events enter through on_gui_input, which passes them to insert_text and
 * delete_char_before_caret; these two change the string and emit text_changed, while set_text
 * replaces it silently. Limits count code points, not bytes.
 */
#include "engine/line_edit.hpp"

#include <fmt/format.h>

#include <memory>
#include <unordered_set>

#include "engine/input_event.hpp"
#include "engine/renderer.hpp"
#include "engine/utf8.hpp"

namespace eng {

LineEdit::LineEdit(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::ALL); }

void LineEdit::set_text(std::string text) { text_ = std::move(text); }

// The set is held by a shared pointer, so copies of the filter share one set instead of
// duplicating it.
void LineEdit::set_allowed_characters(const std::string& utf8) {
    auto allowed = std::make_shared<std::unordered_set<char32_t>>();
    for (std::size_t pos = 0; pos < utf8.size();) allowed->insert(utf8_next(utf8, pos));
    filter_ = [allowed](char32_t cp) { return allowed->count(cp) > 0; };
}

// These refusals come before the filter, so no filter can let a control character in.
bool LineEdit::accepts(char32_t cp) const {
    if (cp < 0x20 || cp == 0x7F || cp == UTF8_REPLACEMENT) return false;  // control characters, broken bytes
    return !filter_ || filter_(cp);
}

void LineEdit::insert_text(std::string_view utf8) {
    if (!editable_) return;
    std::size_t length = utf8_length(text_);
    bool changed = false;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = utf8_next(utf8, pos);
        if (!accepts(cp)) continue;
        // Refused characters use up no room. With a limit of 3 and "ab" in the field, inserting
        // "cd" gives "abc" and a single text_changed. Text already over the limit is kept, but
        // nothing can be added.
        if (max_length_ > 0 && length >= static_cast<std::size_t>(max_length_)) break;
        utf8_append(text_, cp);
        ++length;
        changed = true;
    }
    if (changed) text_changed.emit(text_);
}

void LineEdit::delete_char_before_caret() {
    if (!editable_ || text_.empty()) return;
    // Back up over continuation bytes to the start of the last character.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    // Removes one whole code point: for a final "é" (bytes C3 A9) the cut moves back from A9 to C3
    // and both go.
    text_.erase(cut);
    text_changed.emit(text_);
}

bool LineEdit::on_gui_input(InputEvent& ev) {
    if (ev.kind == InputEventKind::TEXT) {
        insert_text(ev.text);
        return true;
    }
    if (ev.kind == InputEventKind::KEY && ev.pressed) {
        if (ev.key == Key::BACKSPACE) {
            delete_char_before_caret();
            return true;
        }
        // Held-down repeats are excluded here, so one long press submits once through this branch.
        if (ev.key == Key::RETURN && !ev.echo) {
            text_submitted.emit(text_);
            return true;
        }
        // Keys that type characters arrive again as TEXT events; keep them from acting as actions
        // (the letters of WASD move the hero otherwise).
        if (static_cast<std::int32_t>(ev.key) >= 0x20 && static_cast<std::int32_t>(ev.key) < 0x7F) return true;
    }
    if (event_pressed(ev, "interact")) {
        text_submitted.emit(text_);
        return true;
    }
    return false;
}

void LineEdit::draw(Renderer& r, const Transform2& xf, Color modulate) {
    const FontHandle f = font_.get(r);
    const bool empty = text_.empty();
    const std::string& shown = empty ? placeholder_ : text_;
    if (shown.empty()) return;
    Color c = color_ * modulate;
    if (empty) c.a *= 0.5f;  // the placeholder is a hint, drawn faded
    const int lh = r.line_height(f);
    // Centres the line vertically: a height of 40 and a line of 16 give 12. In a field shorter
    // than the line the offset is held at 0, so the text starts at the top edge.
    const float y = (size().y - static_cast<float>(lh)) / 2;
    r.draw_text(f, shown, xf.apply(Vec2{0, y > 0 ? y : 0}), c, xf.scale);
}

void LineEdit::on_theme_changed() {
    font_.update(*this);
    content_changed();
}

Vec2 LineEdit::minimum_size() const {
    Renderer* r = measuring_renderer();
    if (!r) return {};
    return {0, static_cast<float>(r->line_height(font_.get(*r)))};
}

std::string LineEdit::debug_properties() const {
    return fmt::format("{} text=\"{}\"", Control::debug_properties(), text_);
}

}  // namespace eng
