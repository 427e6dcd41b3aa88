/*
 * Turns mouse, touch and action events into holds on a button, holds into signals, and draws the
 * text or pictures. on_gui_input records which sources are down; hold and let_go emit button_down
 * for the first source and button_up after the last, and let_go then calls activate if that last
 * release counts as a click. cancel_hold drops all sources at once when the button is disabled,
 * hidden or removed. Layout is lazy: changes mark the breaks or the alignment dirty, and
 * text_layout redoes what is stale when drawing or measuring asks for it. The picture variant
 * keeps this hold logic and narrows hits through has_point.
 */
#include "engine/button.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/gui.hpp"

namespace eng {

const char* button_state_name(ButtonState s) {
    switch (s) {
        case ButtonState::NORMAL:
            return "normal";
        case ButtonState::HOVER:
            return "hover";
        case ButtonState::FOCUS:
            return "focus";
        case ButtonState::PRESSED:
            return "pressed";
        case ButtonState::DISABLED:
            return "disabled";
    }
    // Reached only by a value outside the enum.
    return "normal";
}

// ---- Button ---------------------------------------------------------------------------------

Button::Button(std::string name) : Control(std::move(name)), text_([this] { text_changed(); }) {
    set_focus_mode(FocusMode::ALL);
    // The release of "interact" goes wherever the focus went; this button's hold ends here.
    focus_exited.connect(
        [this] {
            if (!held_by_action_) return;
            // Cleared before let_go, which returns early while any source is down; a mouse or
            // finger hold thus survives the loss of focus.
            held_by_action_ = false;
            let_go(false);
        },
        this);
}

void Button::set_disabled(bool d) {
    if (d == disabled_) return;
    // Set before the holds end, so a button_up listener already sees the button as disabled.
    disabled_ = d;
    if (d) cancel_hold();
}

void Button::set_button_pressed(bool on) {
    if (on == toggled_on_) return;
    // Stored before the signal, so a listener that sets the same value again returns at the check
    // above instead of recursing.
    toggled_on_ = on;
    toggled.emit(on);
}

bool Button::is_down() const {
    return held_by_action_ || held_by_mouse_ || !fingers_.empty();
}

ButtonState Button::state() const {
    // A button toggled on and merely hovered gives PRESSED here but HOVER from interaction_state.
    if (!disabled_ && toggle_mode_ && toggled_on_) return ButtonState::PRESSED;
    return interaction_state();
}

ButtonState Button::interaction_state() const {
    if (disabled_) return ButtonState::DISABLED;
    if (is_down()) return ButtonState::PRESSED;
    if (is_hovered()) return ButtonState::HOVER;
    if (has_focus()) return ButtonState::FOCUS;
    return ButtonState::NORMAL;
}

void Button::activate() {
    if (disabled_) return;
    if (toggle_mode_) {
        // A `toggled` listener may free the button; the token tells, without touching the object,
        // whether `pressed` can still be emitted.
        std::weak_ptr<void> alive = life_token();
        toggled_on_ = !toggled_on_;
        toggled.emit(toggled_on_);
        if (alive.expired()) return;
    }
    pressed.emit();
}

// Call it after recording the new source: a count of exactly one means the button has just gone
// down. A finger added to a mouse hold makes two, so button_down is not sent again.
void Button::hold() {
    const int holders = (held_by_action_ ? 1 : 0) + (held_by_mouse_ ? 1 : 0) + static_cast<int>(fingers_.size());
    if (holders == 1) button_down.emit();
}

// Call it after clearing the source that ended. Only the last source decides the click: a mouse
// released inside while a finger holds does nothing, and that finger then lifted outside gives
// button_up without `pressed`.
void Button::let_go(bool fire) {
    if (is_down()) return;  // another source still holds it
    // A button_up listener may free the button, hence the token; if it disables the button
    // instead, activate does nothing.
    std::weak_ptr<void> alive = life_token();
    button_up.emit();
    if (fire && !alive.expired()) activate();
}

void Button::cancel_hold() {
    if (!is_down()) return;
    // All sources are cleared before the signal, so listeners see is_down() false and a nested or
    // later call returns at once without a second button_up.
    held_by_action_ = held_by_mouse_ = false;
    fingers_.clear();
    button_up.emit();
}

// Returns whether the button used the event. Releases, drags and motion from a source that does
// not hold the button are refused, so a press begun elsewhere cannot click it.
bool Button::on_gui_input(InputEvent& ev) {
    if (disabled_) return false;
    switch (ev.kind) {
        case InputEventKind::MOUSE_BUTTON:
            if (ev.mouse_button != MouseButton::LEFT) return false;
            if (ev.pressed) {
                // A second press without a release between is used up but does not count as a new
                // hold.
                if (!held_by_mouse_) {
                    held_by_mouse_ = true;
                    hold();
                }
                return true;
            }
            if (!held_by_mouse_) return false;
            held_by_mouse_ = false;
            // has_point is virtual, so a click mask also decides whether the release counts as
            // inside.
            let_go(has_point(to_local(ev.position)));
            return true;
        case InputEventKind::MOUSE_MOTION:
            // Motion counts as used only when it ends the hold, which needs holds_while_outside()
            // to be false.
            if (!held_by_mouse_ || holds_while_outside() || has_point(to_local(ev.position))) return false;
            held_by_mouse_ = false;
            let_go(false);
            return true;
        case InputEventKind::TOUCH:
            if (ev.drag) {
                // ev.device tells the fingers apart, so each one holds and releases independently.
                if (fingers_.count(ev.device) == 0) return false;
                if (!holds_while_outside() && !has_point(to_local(ev.position))) release_finger(ev.device);
                return true;
            }
            if (ev.pressed) {
                if (fingers_.insert(ev.device).second) hold();
                return true;
            }
            if (fingers_.erase(ev.device) == 0) return false;
            let_go(has_point(to_local(ev.position)));
            return true;
        default:
            if (event_pressed(ev, "interact")) {
                if (!held_by_action_) {
                    held_by_action_ = true;
                    hold();
                }
                return true;
            }
            if (held_by_action_ && event_pressed(ev, "interact", true)) return true;  // key repeats
            if (held_by_action_ && event_released(ev, "interact")) {
                held_by_action_ = false;
                // An action has no position to test, so its release always asks for a click; had
                // the focus gone first, focus_exited would have cleared the flag already.
                let_go(true);
                return true;
            }
            return false;
    }
}

void Button::release_finger(std::int64_t finger) {
    // An unknown finger must stop here, or let_go would emit button_up for a button that was not
    // held.
    if (fingers_.erase(finger) == 0) return;
    let_go(false);
}

void Button::finger_taken(std::int64_t finger) {
    release_finger(finger);
}

void Button::exit_tree() {
    // button_up goes out before the base class handles the removal.
    cancel_hold();
    Control::exit_tree();
}

void Button::on_visibility_changed() {
    if (!is_visible_in_tree()) cancel_hold();
    Control::on_visibility_changed();
}

void Button::draw(Renderer& r, const Transform2& xf, Color m) {
    if (const StyleBox* s = theme_style(button_state_name(state()))) s->draw(r, xf, Rect2{{0, 0}, size()}, m);
    draw_caption(r, xf, m);
}

void Button::text_changed() {
    // Marked first, so a measurement made during content_changed() already uses the new text.
    break_dirty_ = true;
    content_changed();
}

void Button::on_theme_changed() {
    if (font_.update(*this)) break_dirty_ = true;
    content_changed();  // the style's margins count in the minimum size too
}

void Button::size_changed() {
    Control::size_changed();
    // A resize keeps the line breaks and only places the lines again.
    align_dirty_ = true;
}

TextBox Button::text_box(Renderer& r) {
    TextBox b;
    b.size = box_pixels(size());
    b.h_align = HAlign::CENTER;
    b.v_align = VAlign::CENTER;
    b.line_height = r.line_height(font_.get(r));
    return b;
}

const TextLayout& Button::text_layout(Renderer& r) {
    // Metrics come from one renderer, so a layout made with another, told by its serial, is broken
    // again.
    if (layout_renderer_ != r.serial()) break_dirty_ = true;
    if (break_dirty_) {
        FontMetrics metrics(r, font_.get(r));
        layout_ = break_text(text(), text_box(r), metrics);
        layout_renderer_ = r.serial();
        break_dirty_ = false;
        // Freshly broken lines have not been placed yet.
        align_dirty_ = true;
    }
    if (align_dirty_) {
        align_text(layout_, text_box(r));
        align_dirty_ = false;
    }
    return layout_;
}

Vec2 Button::minimum_size() const {
    Renderer* r = measuring_renderer();
    if (!r || text().empty()) return {};
    // The cast lets this const query refresh the cached layout.
    const Vec2i text_size = const_cast<Button*>(this)->text_layout(*r).size;
    PatchMargins pad;
    // The normal style is used whatever the state, so hovering or pressing does not change the
    // minimum. Text of 60x20 with margins of 8 at the sides and 4 above and below gives 76x28.
    if (const StyleBox* s = theme_style(button_state_name(ButtonState::NORMAL))) pad = s->margins;
    return {static_cast<float>(text_size.x) + pad.left + pad.right,
            static_cast<float>(text_size.y) + pad.top + pad.bottom};
}

void Button::draw_caption(Renderer& r, const Transform2& xf, Color m) {
    if (text().empty()) return;
    const TextLayout& lay = text_layout(r);
    const FontHandle f = font_.get(r);
    const Color c = theme_color("font_color", Color{}) * m;
    for (const TextLine& line : lay.lines) {
        if (line.text.empty()) continue;
        const Vec2 at{static_cast<float>(line.offset.x), static_cast<float>(line.offset.y)};
        r.draw_text(f, line.text, xf.apply(at), c, xf.scale);
    }
}

std::string Button::debug_properties() const {
    return Control::debug_properties() + fmt::format(" state={}{}", button_state_name(state()), disabled_ ? " disabled" : "");
}

// ---- ClickMask ------------------------------------------------------------------------------

ClickMask ClickMask::from_alpha(const Renderer& r, TextureId tex, Rect2 region) {
    ClickMask m;
    // An empty mask makes TextureButton::has_point accept the whole rectangle.
    if (tex == NO_TEXTURE) return m;
    if (region.size.x <= 0 || region.size.y <= 0) {
        const Vec2i s = r.texture_size(tex);
        region = Rect2{{0, 0}, {static_cast<float>(s.x), static_cast<float>(s.y)}};
    }
    m.w_ = static_cast<int>(region.size.x);
    m.h_ = static_cast<int>(region.size.y);
    const int x0 = static_cast<int>(region.position.x), y0 = static_cast<int>(region.position.y);
    // Rows follow one another: in a mask 16 wide, texel (3, 2) is bit 2 * 16 + 3 = 35.
    m.bits_.resize(static_cast<std::size_t>(m.w_) * static_cast<std::size_t>(m.h_));
    for (int y = 0; y < m.h_; ++y)
        for (int x = 0; x < m.w_; ++x)
            m.bits_[static_cast<std::size_t>(y) * m.w_ + x] = r.texel_alpha(tex, x0 + x, y0 + y) >= 0.5f;
    return m;
}

bool ClickMask::test(int x, int y) const {
    // Without the range check, x = 16 in a mask 16 wide would read the first texel of the next
    // row.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    return bits_[static_cast<std::size_t>(y) * w_ + x];
}

// ---- TextureButton --------------------------------------------------------------------------

void TextureButton::set_texture(ButtonState s, std::string path, Rect2 region) {
    textures_[static_cast<int>(s)] = Picture{TextureRef(std::move(path)), region};
    // Only a mask derived from a picture is dropped, whichever state changed, since that state may
    // be showing the normal picture as its fallback. A mask given by set_click_mask stays.
    if (mask_from_) mask_.reset();
    if (s == ButtonState::NORMAL) update_minimum_size();
}

void TextureButton::set_ignore_texture_size(bool ignore) {
    ignore_texture_size_ = ignore;
    update_minimum_size();
}

void TextureButton::use_alpha_click_mask(ButtonState from) {
    mask_from_ = from;
    mask_.reset();
}

void TextureButton::set_click_mask(ClickMask m) {
    // Forgetting the source state keeps a later set_texture from discarding the given mask.
    mask_from_.reset();
    mask_ = std::move(m);
}

void TextureButton::clear_click_mask() {
    mask_from_.reset();
    mask_.reset();
}

TextureButton::Picture& TextureButton::picture_for(ButtonState s) const {
    Picture& p = textures_[static_cast<int>(s)];
    return p.ref.empty() ? textures_[static_cast<int>(ButtonState::NORMAL)] : p;
}

Vec2 TextureButton::picture_size(Picture& p) const {
    // A region answers without a renderer; otherwise the texture has to be looked up for its size.
    if (p.region.size.x > 0 && p.region.size.y > 0) return p.region.size;
    Renderer* r = measuring_renderer();
    if (!r || p.ref.empty()) return {};
    const Vec2i s = r->texture_size(p.ref.get(*r));
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

Vec2 TextureButton::minimum_size() const {
    if (ignore_texture_size_) return {};
    return picture_size(textures_[static_cast<int>(ButtonState::NORMAL)]);
}

bool TextureButton::has_point(Vec2 local) const {
    if (!Control::has_point(local)) return false;
    if (!mask_ && mask_from_) {
        // Without a renderer or a texture the mask stays unset, so the next hit test tries again.
        if (Renderer* r = measuring_renderer()) {
            Picture& p = picture_for(*mask_from_);
            if (TextureId id = p.ref.get(*r)) mask_ = ClickMask::from_alpha(*r, id, p.region);
        }
    }
    if (!mask_ || mask_->empty()) return true;
    // The picture is stretched over the button: scale the point into the mask.
    const Vec2i ms = mask_->size();
    // With a mask 32 wide over a button 64 wide, x = 41 gives 20.5 and so column 20. floor sends a
    // small negative value to -1, which test refuses, where a plain cast would give column 0.
    const int x = static_cast<int>(std::floor(local.x * static_cast<float>(ms.x) / size().x));
    const int y = static_cast<int>(std::floor(local.y * static_cast<float>(ms.y) / size().y));
    return mask_->test(x, y);
}

void TextureButton::draw(Renderer& r, const Transform2& xf, Color m) {
    Picture& p = picture_for(state());
    const TextureId t = p.ref.get(r);
    if (t == NO_TEXTURE) return;
    r.draw_texture(t, p.region, xf.apply(Rect2{{0, 0}, size()}), m);
}

}  // namespace eng
