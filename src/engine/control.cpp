/*
 * Turns anchors and offsets into rectangles, moves the focus between controls and resolves theme
 * values for the base class of interface elements. The setters for position, size, anchors and
 * offsets store their numbers and end in apply_anchors(); a changed size then runs down through
 * the child controls, while a container queues a layout instead. Minimum sizes travel the other
 * way, from update_minimum_size() to the parent container. Focus is held by the tree's Input, so
 * the focus methods ask it rather than keep a flag here. Outside a tree there is no Gui to ask for
 * a layout, so the request stays in layout_pending_ until enter_tree() passes it on.
 */
#include "engine/control.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/gui.hpp"
#include "engine/scene_tree.hpp"
#include "engine/theme.hpp"

namespace eng {

namespace {

// Indices into anchors_ and offsets_. They must keep the order of Side, because set_anchor() and
// set_offset() index the same arrays with a cast Side.
constexpr int L = 0, T = 1, R = 2, B = 3;

// Equal begin and end anchors on an axis make a point, which keeps the control's length; different
// ones stretch it with the parent.
struct PresetAnchors {
    float l, t, r, b;
};

// Left, top, right, bottom anchors of each preset, in LayoutPreset order.
constexpr PresetAnchors PRESETS[] = {
    {0, 0, 0, 0},              // TOP_LEFT
    {1, 0, 1, 0},              // TOP_RIGHT
    {0, 1, 0, 1},              // BOTTOM_LEFT
    {1, 1, 1, 1},              // BOTTOM_RIGHT
    {0, 0.5f, 0, 0.5f},        // CENTER_LEFT
    {0.5f, 0, 0.5f, 0},        // CENTER_TOP
    {1, 0.5f, 1, 0.5f},        // CENTER_RIGHT
    {0.5f, 1, 0.5f, 1},        // CENTER_BOTTOM
    {0.5f, 0.5f, 0.5f, 0.5f},  // CENTER
    {0, 0, 0, 1},              // LEFT_WIDE
    {0, 0, 1, 0},              // TOP_WIDE
    {1, 0, 1, 1},              // RIGHT_WIDE
    {0, 1, 1, 1},              // BOTTOM_WIDE
    {0, 0.5f, 1, 0.5f},        // VCENTER_WIDE
    {0.5f, 0, 0.5f, 1},        // HCENTER_WIDE
    {0, 0, 1, 1},              // FULL_RECT
};

// The enum value is the table index, without a range check, so a new preset has to go into
// LayoutPreset and PRESETS at the same position.
PresetAnchors preset_anchors(LayoutPreset p) {
    return PRESETS[static_cast<int>(p)];
}

// Widens [begin, end] to `min` in the grow direction.
void grow_to(float& begin, float& end, float min, GrowDirection g) {
    // An inverted range has a negative length and is widened too: with begin 50, end 30 and min 0,
    // END gives 50 to 50, so the resulting size is never negative.
    if (end - begin >= min) return;
    switch (g) {
        case GrowDirection::END:
            end = begin + min;
            break;
        case GrowDirection::BEGIN:
            begin = end - min;
            break;
        case GrowDirection::BOTH:
            // Rounding the start down keeps it on a whole pixel: a point at 100 widened to 25
            // becomes 87 to 112.
            begin = std::floor((begin + end - min) / 2);
            end = begin + min;
            break;
    }
}

// Offsets that put an edge pair of length `len` at a point anchor, `margin` in from the edge.
void point_offsets(float anchor, float len, float margin, float& begin, float& end) {
    // At anchor 1, a length of 200 with margin 10 gives offsets -210 and -10. Between 0 and 1 the
    // margin is not used and the pair is centred: a length of 25 gives -12 and 13.
    if (anchor <= 0) {
        begin = margin;
    } else if (anchor >= 1) {
        begin = -margin - len;
    } else {
        begin = -std::floor(len / 2);
    }
    end = begin + len;
}

// The growth direction keeps a preset's anchored edge in place: a control at the far edge grows
// back into the parent, one at a point in between grows both ways, and the rest, stretched ones
// included, grow towards the end.
GrowDirection grow_for(float a_begin, float a_end) {
    if (a_begin != a_end) return GrowDirection::END;
    if (a_begin >= 1) return GrowDirection::BEGIN;
    if (a_begin > 0) return GrowDirection::BOTH;
    return GrowDirection::END;
}

// The search starts at the parent and the nearest layer wins. Null means that no layer lies above;
// such controls form a group of their own when layers are compared for focus moves.
const CanvasLayer* layer_of(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (auto* l = dynamic_cast<const CanvasLayer*>(p)) return l;
    return nullptr;
}

// Focus moves measure the distance ahead between these centres, not between edges.
Vec2 centre(const Rect2& r) {
    return r.position + r.size / 2;
}

// Distance between two ranges along one axis; 0 when they overlap.
float range_gap(float a0, float a1, float b0, float b1) {
    // Ranges that merely touch also give 0.
    if (b0 >= a1) return b0 - a1;
    if (a0 >= b1) return a0 - b1;
    return 0;
}

bool has_action(const InputEvent& ev, std::string_view action) {
    return std::find(ev.actions.begin(), ev.actions.end(), action) != ev.actions.end();
}

}  // namespace

// A repeat from a held key counts only when the caller passes `echo`.
bool event_pressed(const InputEvent& ev, std::string_view action, bool echo) {
    return ev.pressed && (echo || !ev.echo) && has_action(ev, action);
}

bool event_released(const InputEvent& ev, std::string_view action) {
    return !ev.pressed && has_action(ev, action);
}

// The life token, not the pointer, tells whether the control still exists. A null control gets an
// empty token, which counts as expired.
ControlRef::ControlRef(Control* c) : control(c), life(c ? c->life_token() : std::weak_ptr<void>{}) {}

// ---- life and tree --------------------------------------------------------------------------

Control::Control(std::string name) : CanvasItem(std::move(name)) {}

Control::~Control() = default;

// Null outside a tree, so callers that can run there have to check it.
Gui* Control::gui() const {
    return tree() ? &tree()->gui() : nullptr;
}

Renderer* Control::measuring_renderer() const {
    Gui* g = gui();
    return g ? g->renderer() : nullptr;
}

Control* Control::parent_control() const {
    return dynamic_cast<Control*>(parent());
}

// The parent's area may be different here, so the anchors are applied again, except under a
// container, which places its children itself. A layout queued while there was no Gui is requested
// now.
void Control::enter_tree() {
    Control* pc = parent_control();
    if (!pc || !pc->is_container()) apply_anchors();
    if (layout_pending_) gui()->request_layout();
    notify_parent_layout();
    // The theme above may differ from the last parent's.
    on_theme_changed();
}

// Runs while tree() is still set: gui() is used without a check, and releasing the focus needs the
// tree's Input.
void Control::exit_tree() {
    if (has_focus()) release_focus();
    gui()->control_gone(this);
    notify_parent_layout();
}

// Also reacts to an ancestor being hidden, since it tests visibility in the whole tree. A control
// that can no longer be seen gives up the focus and is reported to the Gui as gone.
void Control::on_visibility_changed() {
    if (!is_visible_in_tree() && is_inside_tree()) {
        if (has_focus()) release_focus();
        gui()->control_gone(this);
    }
    // Content that changed while the control was hidden is measured now. The mark is cleared
    // first, so one showing queues it once.
    if (content_stale_ && is_visible_in_tree()) {
        content_stale_ = false;
        queue_layout();
    }
    // Containers lay out visible children only, so showing or hiding one moves its siblings.
    notify_parent_layout();
}

// The flag is set even without a Gui; enter_tree() looks at it and makes the request then.
void Control::queue_layout() {
    layout_pending_ = true;
    if (Gui* g = gui()) g->request_layout();
}

void Control::content_changed() {
    if (is_visible_in_tree()) {
        queue_layout();
    } else {
        content_stale_ = true;
    }
}

void Control::notify_parent_layout() {
    Control* pc = parent_control();
    if (pc && pc->is_container()) pc->queue_layout();
}

// ---- rectangle ------------------------------------------------------------------------------

Vec2 Control::parent_area_size() const {
    // Only a direct parent that is a control counts. Under any other kind of node the anchors
    // measure against the whole canvas.
    if (Control* pc = parent_control()) return pc->size_;
    return {static_cast<float>(Renderer::CANVAS_W), static_cast<float>(Renderer::CANVAS_H)};
}

void Control::apply_anchors() {
    const Vec2 p = parent_area_size();
    float l = anchors_[L] * p.x + offsets_[L], r = anchors_[R] * p.x + offsets_[R];
    float t = anchors_[T] * p.y + offsets_[T], b = anchors_[B] * p.y + offsets_[B];
    const Vec2 m = combined_minimum_size();
    grow_to(l, r, m.x, grow_h_);
    grow_to(t, b, m.y, grow_v_);
    position_ = {l, t};
    const Vec2 s{r - l, b - t};
    // Children are placed relative to this control, so a mere move does not concern them. Stopping
    // at an equal size also ends the descent through the tree early.
    if (s != size_) {
        size_ = s;
        size_changed();
    }
}

// Child controls are re-anchored at once, and each whose size changes comes back here for its own
// children. A container leaves its children to the queued layout, as their anchors do not apply.
void Control::size_changed() {
    resized.emit();
    if (is_container()) {
        queue_layout();
        return;
    }
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i))) c->apply_anchors();
}

// The inverse of apply_anchors(): offset is edge minus anchor times parent size. With a parent 800
// wide, a right anchor of 1, x 100 and width 200, the right offset becomes 300 - 800 = -500.
// Applying the anchors afterwards still enforces the minimum size.
void Control::set_offsets_for(Vec2 pos, Vec2 size) {
    const Vec2 p = parent_area_size();
    offsets_[L] = pos.x - anchors_[L] * p.x;
    offsets_[T] = pos.y - anchors_[T] * p.y;
    offsets_[R] = pos.x + size.x - anchors_[R] * p.x;
    offsets_[B] = pos.y + size.y - anchors_[B] * p.y;
    apply_anchors();
}

// Passes on the present size, including any growth to the minimum, which thereby becomes part of
// the offsets.
void Control::set_position(Vec2 p) {
    set_offsets_for(p, size_);
}
void Control::set_size(Vec2 s) {
    set_offsets_for(position_, s);
}
void Control::set_rect(const Rect2& r) {
    set_offsets_for(r.position, r.size);
}

// A control below a canvas layer follows that layer's offset and scale; without one it follows the
// view transform of the world.
Transform2 Control::canvas_transform() const {
    const Transform2 g = global_transform();
    if (const CanvasLayer* l = layer_of(this)) return Transform2{l->offset(), l->scale()} * g;
    return view_transform_of(*this) * g;
}

void Control::set_clip_contents(bool on) {
    if (clip_contents_ == on) return;
    clip_contents_ = on;
    draw_order_changed();
}

Rect2 Control::canvas_rect() const {
    return canvas_transform().apply(Rect2{{0, 0}, size_});
}

// An axis scaled to zero has no inverse, so its coordinate becomes 0 instead of the result of a
// division by zero.
Vec2 Control::to_local(Vec2 p) const {
    const Transform2 t = canvas_transform();
    return {t.scale.x != 0 ? (p.x - t.origin.x) / t.scale.x : 0.0f,
            t.scale.y != 0 ? (p.y - t.origin.y) / t.scale.y : 0.0f};
}

// ---- anchors --------------------------------------------------------------------------------

void Control::set_anchor(Side s, float a, bool keep_offset) {
    const int i = static_cast<int>(s);
    const Vec2 p = parent_area_size();
    const float extent = (i == L || i == R) ? p.x : p.y;
    // Moving a left anchor from 0 to 1 in a parent 800 wide turns an offset of 50 into -750, and
    // 800 - 750 is again 50. It needs the old anchor, so it comes before the assignment.
    if (!keep_offset) offsets_[i] += (anchors_[i] - a) * extent;  // the edge stays put
    anchors_[i] = a;
    apply_anchors();
}

void Control::set_offset(Side s, float o) {
    offsets_[static_cast<int>(s)] = o;
    apply_anchors();
}

// Does for all four edges what set_anchor() does for one, but applies the anchors once at the end,
// so that no half-changed rectangle is laid out or signalled. The grow directions are left alone.
void Control::set_anchors_preset(LayoutPreset preset) {
    const PresetAnchors a = preset_anchors(preset);
    const Vec2 p = parent_area_size();
    const float want[4] = {a.l, a.t, a.r, a.b};
    for (int i = 0; i < 4; ++i) {
        const float extent = (i == L || i == R) ? p.x : p.y;
        offsets_[i] += (anchors_[i] - want[i]) * extent;
        anchors_[i] = want[i];
    }
    apply_anchors();
}

// The old offsets are dropped, unlike in set_anchors_preset(). The current size survives only on
// an axis where the preset's anchors coincide: a 200x50 control at BOTTOM_RIGHT with margin 10
// gets offsets -210, -60, -10, -10. On a stretched axis the margin insets both edges. The grow
// directions are overwritten, so a custom one has to be set after this call.
void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    const PresetAnchors a = preset_anchors(preset);
    anchors_[L] = a.l;
    anchors_[T] = a.t;
    anchors_[R] = a.r;
    anchors_[B] = a.b;
    if (a.l == a.r) {
        point_offsets(a.l, size_.x, margin, offsets_[L], offsets_[R]);
    } else {
        offsets_[L] = margin;
        offsets_[R] = -margin;
    }
    if (a.t == a.b) {
        point_offsets(a.t, size_.y, margin, offsets_[T], offsets_[B]);
    } else {
        offsets_[T] = margin;
        offsets_[B] = -margin;
    }
    grow_h_ = grow_for(a.l, a.r);
    grow_v_ = grow_for(a.t, a.b);
    apply_anchors();
}

void Control::set_grow_direction(GrowDirection horizontal, GrowDirection vertical) {
    grow_h_ = horizontal;
    grow_v_ = vertical;
    apply_anchors();
}

// ---- minimum size ---------------------------------------------------------------------------

void Control::set_custom_minimum_size(Vec2 s) {
    custom_min_ = s;
    update_minimum_size();
}

// Taken per axis, so a custom minimum can raise what the content needs but never lower it.
Vec2 Control::combined_minimum_size() const {
    const Vec2 m = minimum_size();
    return {std::max(m.x, custom_min_.x), std::max(m.y, custom_min_.y)};
}

// Comparing with the last minimum stops the work when nothing changed. Otherwise a free control
// applies its anchors again to grow or shrink, while one in a container waits for the container's
// layout.
void Control::update_minimum_size() {
    const Vec2 m = combined_minimum_size();
    if (m == last_min_) return;
    last_min_ = m;
    Control* pc = parent_control();
    if (!pc || !pc->is_container()) apply_anchors();
    minimum_size_changed.emit();
    notify_parent_layout();
}

// Size flags and the stretch ratio are read by a parent container, so changing them queues its
// layout and has no effect under other parents.
void Control::set_h_size_flags(unsigned f) {
    h_flags_ = f;
    notify_parent_layout();
}

void Control::set_v_size_flags(unsigned f) {
    v_flags_ = f;
    notify_parent_layout();
}

void Control::set_stretch_ratio(float r) {
    stretch_ratio_ = r;
    notify_parent_layout();
}

// ---- pointer --------------------------------------------------------------------------------

bool Control::has_point(Vec2 local) const {
    return Rect2{{0, 0}, size_}.has_point(local);
}

bool Control::is_hovered() const {
    Gui* g = gui();
    return g && g->is_hovered(this);
}

// Listeners of gui_event come before on_gui_input(), which is skipped once one of them has set
// `handled`. True means the event is consumed; a hidden control consumes nothing.
bool Control::deliver(InputEvent& ev) {
    if (!is_visible_in_tree()) return false;
    gui_event.emit(ev);
    if (ev.handled) return true;
    return on_gui_input(ev) || ev.handled;
}

bool Control::gui_input(InputEvent& ev) {
    // Pointer events come through the pointer stage, to whatever lies under the pointer.
    if (ev.is_pointer()) return false;
    // A focus left on a hidden control (a hidden layer, say) must not act.
    if (!is_visible_in_tree()) return false;
    // A handler may free this control, so the token is checked before any member is used for the
    // focus move.
    std::weak_ptr<void> alive = life_token();
    if (deliver(ev)) return true;
    if (alive.expired()) return false;
    static constexpr std::pair<const char*, FocusNeighbour> MOVES[] = {
        {"up", FocusNeighbour::TOP},
        {"down", FocusNeighbour::BOTTOM},
        {"left", FocusNeighbour::LEFT},
        {"right", FocusNeighbour::RIGHT},
    };
    for (const auto& [action, which] : MOVES) {
        // Repeats count, so a held direction key keeps moving the focus.
        if (!event_pressed(ev, action, true)) continue;
        Control* next = find_focus_target(which);
        // With nowhere to go, the event is reported as not consumed.
        if (!next || next == this) return false;
        next->grab_focus();
        return true;
    }
    return false;
}

// ---- focus ----------------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode m) {
    // Only NONE drops a focus already held; a change to CLICK keeps it.
    focus_mode_ = m;
    if (m == FocusMode::NONE && has_focus()) release_focus();
}

void Control::set_focus_neighbour(FocusNeighbour which, Control* c) {
    // The whole entry is replaced, so an entry holds either a reference or a path. Null leaves it
    // empty, which brings back the automatic search.
    neighbours_[static_cast<int>(which)] = Neighbour{ControlRef(c), {}};
}

void Control::set_focus_neighbour(FocusNeighbour which, std::string path) {
    neighbours_[static_cast<int>(which)] = Neighbour{ControlRef{}, std::move(path)};
}

Control* Control::focus_neighbour(FocusNeighbour which) const {
    const Neighbour& n = neighbours_[static_cast<int>(which)];
    // The path is resolved on each call, so it may name a node that is added later. A node that is
    // not a control gives null.
    if (!n.path.empty()) return dynamic_cast<Control*>(get_node(n.path));
    return n.ref.get();
}

// Leaves out FocusMode::CLICK controls, although grab_focus() accepts them.
bool Control::can_take_focus() const {
    return is_inside_tree() && focus_mode_ == FocusMode::ALL && is_visible_in_tree();
}

// A neighbour set by hand may lie on another canvas layer; the automatic searches stay on this
// one. One that cannot take the focus at the moment is passed over, not followed on to its own
// neighbour.
Control* Control::find_focus_target(FocusNeighbour which) const {
    if (Control* n = focus_neighbour(which); n && n->can_take_focus()) return n;
    if (!tree()) return nullptr;
    if (which == FocusNeighbour::NEXT || which == FocusNeighbour::PREVIOUS)
        return find_in_order(which == FocusNeighbour::NEXT);
    return find_in_direction(which);
}

Control* Control::find_in_order(bool forward) const {
    const CanvasLayer* layer = layer_of(this);
    std::vector<Control*> ring;
    std::ptrdiff_t self = -1;
    for (Node* n : tree()->nodes_in_order()) {
        auto* c = dynamic_cast<Control*>(n);
        if (!c || layer_of(c) != layer) continue;
        if (c == this) self = static_cast<std::ptrdiff_t>(ring.size());
        // This control joins the ring even when it cannot take the focus itself, since its place
        // is where the search starts.
        if (c == this || c->can_take_focus()) ring.push_back(c);
    }
    if (ring.size() < 2) return nullptr;
    const auto size = static_cast<std::ptrdiff_t>(ring.size());
    if (self < 0) return ring.front();
    // Adding size - 1 steps back without a negative remainder: from index 0 in a ring of 4,
    // PREVIOUS gives (0 + 3) % 4 = 3.
    return ring[static_cast<std::size_t>((self + (forward ? 1 : size - 1)) % size)];
}

Control* Control::find_in_direction(FocusNeighbour which) const {
    const CanvasLayer* layer = layer_of(this);
    const Rect2 from = canvas_rect();
    const Vec2 fc = centre(from);
    const bool vertical = which == FocusNeighbour::TOP || which == FocusNeighbour::BOTTOM;
    // The sign turns the distance positive in the wanted direction, so one comparison serves all
    // four.
    const float sign = (which == FocusNeighbour::BOTTOM || which == FocusNeighbour::RIGHT) ? 1.0f : -1.0f;
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max(), best_cross = best_score;
    for (Node* n : tree()->nodes_in_order()) {
        auto* c = dynamic_cast<Control*>(n);
        if (!c || c == this || !c->can_take_focus() || layer_of(c) != layer) continue;
        const Rect2 to = c->canvas_rect();
        const Vec2 tc = centre(to);
        const float along = sign * (vertical ? tc.y - fc.y : tc.x - fc.x);
        // A candidate's centre has to lie strictly ahead; one level with this centre is left out.
        if (along <= 0) continue;
        // Off-axis candidates pay double for the distance beside the current control, so a
        // control straight ahead wins over a nearer diagonal one.
        const float across = vertical ? range_gap(from.position.x, from.end().x, to.position.x, to.end().x)
                                      : range_gap(from.position.y, from.end().y, to.position.y, to.end().y);
        // A control 300 ahead with no sideways gap scores 300 and beats one 150 ahead with a gap
        // of 100, which scores 350.
        const float score = along + 2 * across;
        const float cross = std::abs(vertical ? tc.x - fc.x : tc.y - fc.y);
        // Equal scores go to the centre closest to the axis, and a full tie keeps the first in
        // tree order.
        if (score < best_score || (score == best_score && cross < best_cross)) {
            best = c;
            best_score = score;
            best_cross = cross;
        }
    }
    return best;
}

bool Control::has_focus() const {
    // Input knows its focus as an InputFocus, the second base of Control, so the pointers are
    // compared as that type.
    return tree() && tree()->input().focus() == static_cast<const InputFocus*>(this);
}

void Control::grab_focus() {
    if (!is_inside_tree()) {
        log_warn("UI", "grab_focus on '" + name() + "', which is not in a tree; ignored");
        return;
    }
    // Asking again for a focus already held emits no signals.
    if (focus_mode_ == FocusMode::NONE || has_focus()) return;
    // The old owner has to be read before set_focus() replaces it. The signals follow the switch,
    // so their listeners already see the new owner.
    Control* old = gui()->focus_owner();
    tree()->input().set_focus(this);
    std::weak_ptr<void> alive = life_token();
    if (old) old->focus_exited.emit();
    focus_entered.emit();
    // A listener may have freed this control or moved the focus on; the ancestors are then not
    // told of a focus that no longer holds.
    if (alive.expired() || !has_focus()) return;
    for (Node* n = parent(); n; n = n->parent()) {
        if (auto* c = dynamic_cast<Control*>(n)) c->descendant_focused(this);
        // An ancestor's reaction may free this control too, and the walk must not go on from it
        // then.
        if (alive.expired()) return;
    }
}

void Control::release_focus() {
    if (!has_focus()) return;
    // Cleared before the signal, so listeners find has_focus() false and may focus something else.
    tree()->input().clear_focus();
    focus_exited.emit();
}

// ---- theme ----------------------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<Theme> t) {
    // The old theme may live on in other hands, so its changes must stop reaching this control. A
    // null theme is allowed: lookups then pass on to the themes above.
    theme_connection_.disconnect();
    theme_ = std::move(t);
    if (theme_) theme_connection_ = theme_->changed.connect([this] { propagate_theme_changed(); }, this);
    propagate_theme_changed();
}

// The variation is not inherited, so the child controls need no notice.
void Control::set_theme_type_variation(std::string v) {
    variation_ = std::move(v);
    on_theme_changed();
}

void Control::propagate_theme_changed() {
    on_theme_changed();
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i))) c->propagate_theme_changed();
}

void Control::on_theme_changed() {
    // Deferred: a theme edited in several steps, or together with the texts (a locale switch),
    // costs one measuring pass at the end of the frame.
    queue_layout();
}

// Walks from this control up to the root and returns the first hit, then tries the Gui's default
// theme; outside a tree that last step is missing. Within each theme the variation is tried before
// the type name, so a nearer theme's plain type entry beats an outer theme's variation. `get` must
// return something that tests false when nothing is found, such as an optional or a pointer.
template <class Get>
auto Control::lookup(const Get& get) const {
    using Result = decltype(get(std::declval<const Theme&>(), std::string_view{}));
    auto in_theme = [&](const Theme& th) -> Result {
        if (!variation_.empty())
            if (Result r = get(th, variation_)) return r;
        return get(th, type_name());
    };
    for (const Node* n = this; n; n = n->parent()) {
        auto* c = dynamic_cast<const Control*>(n);
        if (c && c->theme_)
            if (Result r = in_theme(*c->theme_)) return r;
    }
    if (tree()) return in_theme(tree()->gui().default_theme());
    return Result{};
}

Color Control::theme_color(std::string_view name, Color fallback) const {
    // The override maps compare with std::less<>, so a string_view is looked up without building a
    // string.
    if (auto it = color_overrides_.find(name); it != color_overrides_.end()) return it->second;
    return lookup([&](const Theme& th, std::string_view type) { return th.color(type, name); }).value_or(fallback);
}

// A constant of 0 set in a theme counts as found; the fallback applies only when no theme has the
// item.
int Control::theme_constant(std::string_view name, int fallback) const {
    if (auto it = constant_overrides_.find(name); it != constant_overrides_.end()) return it->second;
    return lookup([&](const Theme& th, std::string_view type) { return th.constant(type, name); }).value_or(fallback);
}

// Null when no style is found. An override is returned by its address in the map, which stays put
// when other names are added; setting the same name again changes the style behind the pointer.
const StyleBox* Control::theme_style(std::string_view name) const {
    if (auto it = style_overrides_.find(name); it != style_overrides_.end()) return &it->second;
    return lookup([&](const Theme& th, std::string_view type) { return th.style(type, name); });
}

std::optional<FontFace> Control::theme_font(std::string_view name) const {
    if (auto it = font_overrides_.find(name); it != font_overrides_.end()) return it->second;
    if (auto f = lookup([&](const Theme& th, std::string_view type) { return th.font(type, name); })) return f;
    // A second walk, made only after the named item was missing everywhere, so an outer theme's
    // named font beats a nearer theme's default font.
    return lookup([](const Theme& th, std::string_view) -> std::optional<FontFace> { return th.default_font(); });
}

// Searches in the same two walks as theme_font(): if the nearest theme has just a default size of
// 20 and an outer one sets 28 for this item, the result is 28.
std::optional<int> Control::theme_font_size(std::string_view name) const {
    if (auto it = font_size_overrides_.find(name); it != font_size_overrides_.end()) return it->second;
    if (auto s = lookup([&](const Theme& th, std::string_view type) { return th.font_size(type, name); })) return s;
    return lookup([](const Theme& th, std::string_view) { return th.default_font_size(); });
}

// Overrides concern this control alone, so this and the other override setters notify it without
// descending to its children.
void Control::add_theme_color_override(std::string name, Color c) {
    color_overrides_[std::move(name)] = c;
    on_theme_changed();
}

void Control::add_theme_constant_override(std::string name, int v) {
    constant_overrides_[std::move(name)] = v;
    on_theme_changed();
}

void Control::add_theme_style_override(std::string name, StyleBox s) {
    style_overrides_[std::move(name)] = std::move(s);
    on_theme_changed();
}

void Control::add_theme_font_override(std::string name, FontFace f) {
    font_overrides_[std::move(name)] = std::move(f);
    on_theme_changed();
}

void Control::add_theme_font_size_override(std::string name, int size) {
    font_size_overrides_[std::move(name)] = size;
    on_theme_changed();
}

// The position is relative to the parent, and the visible flag is the control's own, not whether
// its ancestors show.
std::string Control::debug_properties() const {
    return fmt::format("rect=({:g},{:g} {:g}x{:g}) visible={}{}", position_.x, position_.y, size_.x, size_.y,
                       is_visible(), has_focus() ? " focused" : "");
}

}  // namespace eng
