#include "engine/gui.hpp"

#include <algorithm>

#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace eng {

namespace {

// The canvas layer a control draws in; nullopt when it draws somewhere else (a viewport).
std::optional<int> draw_layer(const Control* c) {
    for (const Node* p = c->parent(); p; p = p->parent()) {
        if (dynamic_cast<const OffscreenRoot*>(p)) return std::nullopt;
        if (auto* l = dynamic_cast<const CanvasLayer*>(p)) return l->layer();
    }
    return 0;
}

// Whether a canvas point lies inside every clip around a control: what a clip cuts away is not
// there to be clicked.
bool inside_clips(const Control* c, Vec2 p) {
    for (const Node* n = c->parent(); n; n = n->parent())
        if (auto* a = dynamic_cast<const Control*>(n); a && a->clip_contents() && !a->canvas_rect().has_point(p))
            return false;
    return true;
}

}  // namespace

Gui::Gui(SceneTree& tree) : tree_(tree), default_theme_(std::make_unique<Theme>()) {
    tree_.input().set_pointer_handler([this](InputEvent& ev) { return pointer_input(ev); });
    default_theme_connection_ = default_theme_->changed.connect([this] { refresh_all(); });
}

void Gui::refresh_all() {
    const auto& order = tree_.nodes_in_order();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (auto* c = dynamic_cast<Control*>(order[i])) c->on_theme_changed();
}

void Gui::set_renderer(Renderer* r) {
    renderer_ = r;
    refresh_all();
}

Gui::~Gui() {
    default_theme_connection_.disconnect();
    tree_.input().set_pointer_handler(nullptr);
}

Control* Gui::focus_owner() const {
    return dynamic_cast<Control*>(tree_.input().focus());
}

Control* Gui::control_at(Vec2 p) const {
    // Walk back from the last drawn in tree order; an earlier control can only be on top of the
    // best hit so far by a higher layer or z.
    const auto& order = tree_.nodes_in_order();
    Control* best = nullptr;
    int best_layer = 0, best_z = 0;
    for (std::size_t i = order.size(); i-- > 0;) {
        auto* c = dynamic_cast<Control*>(order[i]);
        if (!c || c->mouse_filter() == MouseFilter::IGNORE) continue;
        const std::optional<int> layer = draw_layer(c);
        if (!layer) continue;
        const int z = c->effective_z();
        if (best && (*layer < best_layer || (*layer == best_layer && z <= best_z))) continue;
        if (!c->is_visible_in_tree() || !c->has_point(c->to_local(p)) || !inside_clips(c, p)) continue;
        best = c;
        best_layer = *layer;
        best_z = z;
    }
    return best;
}

std::vector<Control*> Gui::chain_from(Control* target) const {
    std::vector<Control*> chain;
    for (Control* c = target; c; c = c->parent_control()) {
        if (c->mouse_filter() == MouseFilter::IGNORE) continue;
        chain.push_back(c);
        if (c->mouse_filter() == MouseFilter::STOP) break;
    }
    return chain;
}

bool Gui::deliver(InputEvent& ev, Control* target) {
    if (!target) return false;
    std::vector<ControlRef> chain;
    for (Control* c : chain_from(target)) chain.emplace_back(c);
    for (const ControlRef& ref : chain) {
        Control* c = ref.get();
        if (!c) return true;  // freed while handling: the event was its
        if (c->deliver(ev)) return true;
        if (ref.life.expired() || c->mouse_filter() == MouseFilter::STOP) return true;
    }
    return false;
}

bool Gui::is_hovered(const Control* c) const {
    return std::any_of(hovered_.begin(), hovered_.end(), [&](const ControlRef& r) { return r.get() == c; });
}

void Gui::update_hover(Control* hit) {
    std::vector<ControlRef> now;
    for (Control* c : chain_from(hit)) now.emplace_back(c);
    auto contains = [](const std::vector<ControlRef>& v, const Control* c) {
        return std::any_of(v.begin(), v.end(), [&](const ControlRef& r) { return r.get() == c; });
    };
    std::vector<ControlRef> before = std::move(hovered_);
    hovered_ = now;
    for (const ControlRef& r : before)
        if (Control* c = r.get(); c && !contains(now, c)) c->mouse_exited.emit();
    for (const ControlRef& r : now)
        if (Control* c = r.get(); c && !contains(before, c)) c->mouse_entered.emit();
}

Control* Gui::hover_at(Vec2 p) {
    ControlRef hit(control_at(p));
    update_hover(hit.get());
    return hit.get();  // an enter or exit listener may have freed it
}

void Gui::give_focus_on_press(Control* target) {
    for (Control* c : chain_from(target)) {
        if (c->focus_mode() != FocusMode::NONE) {
            c->grab_focus();
            return;
        }
    }
}

bool Gui::pointer_input(InputEvent& ev) {
    switch (ev.kind) {
        case InputEventKind::MOUSE_MOTION: {
            Control* hit = hover_at(ev.position);
            Control* held = mouse_holder_.get();
            return deliver(ev, held ? held : hit);
        }
        case InputEventKind::MOUSE_BUTTON: {
            Control* hit = hover_at(ev.position);
            Control* target = mouse_holder_.get();
            if (!target) {
                target = hit;
                if (ev.pressed && target) {
                    mouse_holder_ = ControlRef(target);
                    give_focus_on_press(target);
                }
            }
            const bool used = deliver(ev, target);
            bool any_down = false;
            for (MouseButton b :
                 {MouseButton::LEFT, MouseButton::MIDDLE, MouseButton::RIGHT, MouseButton::X1, MouseButton::X2})
                any_down = any_down || tree_.input().is_mouse_button_pressed(b);
            if (!any_down) mouse_holder_ = ControlRef{};
            return used;
        }
        case InputEventKind::MOUSE_WHEEL:
            return deliver_wheel(ev, hover_at(ev.position));
        case InputEventKind::TOUCH:
            return touch_input(ev);
        default:
            return false;
    }
}

bool Gui::deliver_wheel(InputEvent& ev, Control* target) {
    // Unlike clicks, a wheel turned over a button still scrolls the list around it: the event
    // climbs every control that takes the pointer until one uses it.
    std::vector<ControlRef> chain;
    for (Control* c = target; c; c = c->parent_control())
        if (c->mouse_filter() != MouseFilter::IGNORE) chain.emplace_back(c);
    for (const ControlRef& ref : chain) {
        Control* c = ref.get();
        if (!c) return true;
        if (c->deliver(ev)) return true;
    }
    return false;
}

bool Gui::watchers_take(InputEvent& ev, Control* holder) {
    std::vector<ControlRef> around;
    for (Node* n = holder; n; n = n->parent())
        if (auto* c = dynamic_cast<Control*>(n)) around.emplace_back(c);
    bool taken = false;
    for (const ControlRef& ref : around) {
        Control* c = ref.get();
        if (!c || !c->watch_touch(ev)) continue;
        taken = true;
        // A lift goes to every watcher, so each forgets the finger; a move to one only.
        if (ev.drag) {
            if (c != holder) {
                finger_holders_[ev.device] = ControlRef(c);
                if (Control* h = around.front().get()) h->finger_taken(ev.device);
            }
            break;
        }
    }
    return taken;
}

bool Gui::touch_input(InputEvent& ev) {
    auto held = finger_holders_.find(ev.device);
    Control* holder = held != finger_holders_.end() ? held->second.get() : nullptr;
    if (ev.drag) {
        ControlRef target(holder);
        if (holder && watchers_take(ev, holder)) return true;
        return deliver(ev, target.get());
    }
    if (ev.pressed) {
        holder = control_at(ev.position);
        if (!holder) return false;
        finger_holders_[ev.device] = ControlRef(holder);
        give_focus_on_press(holder);
        ControlRef target(holder);
        watchers_take(ev, holder);  // a press is only noted
        return deliver(ev, target.get());
    }
    if (!holder) return deliver(ev, control_at(ev.position));
    finger_holders_.erase(held);
    ControlRef target(holder);
    if (watchers_take(ev, holder)) return true;
    return deliver(ev, target.get());
}

void Gui::control_gone(Control* c) {
    if (mouse_holder_.get() == c) mouse_holder_ = ControlRef{};
    std::erase_if(finger_holders_, [&](const auto& kv) { return kv.second.get() == c || !kv.second.get(); });
    auto it = std::find_if(hovered_.begin(), hovered_.end(), [&](const ControlRef& r) { return r.get() == c; });
    if (it != hovered_.end()) {
        hovered_.erase(it);
        c->mouse_exited.emit();
    }
}

void Gui::update_layout() {
    // Sizing a child can queue its own children's layout again; a handful of passes settles any
    // real tree, and a loop that never settles is reported rather than spun forever.
    for (int pass = 0; layout_requested_; ++pass) {
        if (pass == 8) {
            log_warn("UI", "layout did not settle after 8 passes");
            layout_requested_ = false;
            break;
        }
        layout_requested_ = false;
        // Minimum sizes first, children before parents (the reverse of tree order), so that each
        // container sees what its children need...
        const std::size_t n = tree_.nodes_in_order().size();
        for (std::size_t i = n; i-- > 0;) {
            const auto& order = tree_.nodes_in_order();
            if (i >= order.size()) continue;
            auto* c = dynamic_cast<Control*>(order[i]);
            if (!c || !c->layout_pending_) continue;
            if (!c->is_container()) c->layout_pending_ = false;  // nothing of its own to place
            c->update_minimum_size();
        }
        // ...then placement, parents before children, so that each places its children in its
        // final rectangle. A control queued again meanwhile (a wrapped label given a new width)
        // stays queued for the next pass.
        for (std::size_t i = 0; i < tree_.nodes_in_order().size(); ++i) {
            auto* c = dynamic_cast<Control*>(tree_.nodes_in_order()[i]);
            if (!c || !c->is_container() || !c->layout_pending_) continue;
            c->layout_pending_ = false;
            c->layout_children();
        }
    }
}

}  // namespace eng
