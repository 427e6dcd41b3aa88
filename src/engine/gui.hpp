#pragma once
// The interface side of one scene tree: routes pointer events to controls, tracks what the mouse
// hovers and which control holds each pointer, runs the deferred layout of containers, and keeps
// the default theme and the renderer that controls measure pictures with.
//
// Pointer routing: an event goes to the topmost control under the pointer (drawing order: canvas
// layer, then z, then tree order) whose mouse filter is not IGNORE, then up through its parent
// controls while they pass it on (PASS); a STOP control consumes it. A control that gets a mouse
// press or a finger holds that pointer: moves and the release go to it wherever they happen. A
// press also gives the focus to the first control on that path that takes focus. The wheel goes
// up past STOP controls until a control uses it, and a control around a finger's holder can take
// the finger over (Control::watch_touch), so lists of buttons still scroll.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/control.hpp"
#include "engine/theme.hpp"

namespace eng {

class SceneTree;
class Renderer;

class Gui {
public:
    explicit Gui(SceneTree& tree);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    Control* focus_owner() const;
    // The topmost control under a canvas point that takes the pointer, where no clip around it
    // cuts the point away; null when none.
    Control* control_at(Vec2 canvas_point) const;
    bool is_hovered(const Control* c) const;

    // Lays out every container waiting for it. The frame loop calls this at the end of each frame,
    // before drawing; call it directly to read positions in the same frame.
    void update_layout();

    // Not owned; it must outlive its use here or be cleared first. Controls measure their
    // pictures again with it.
    void set_renderer(Renderer* r);
    Renderer* renderer() const { return renderer_; }

    // The theme of controls with no theme of their own above them. Never null.
    Theme& default_theme() { return *default_theme_; }
    const Theme& default_theme() const { return *default_theme_; }

private:
    friend class Control;
    bool pointer_input(InputEvent& ev);
    bool deliver(InputEvent& ev, Control* target);
    bool deliver_wheel(InputEvent& ev, Control* target);
    bool touch_input(InputEvent& ev);
    // Shows a touch to the finger's holder and the controls around it (Control::watch_touch);
    // true when one of them used it.
    bool watchers_take(InputEvent& ev, Control* holder);
    std::vector<Control*> chain_from(Control* target) const;
    void update_hover(Control* hit);
    Control* hover_at(Vec2 canvas_point);
    void give_focus_on_press(Control* target);
    // A control leaves the tree or hides: it stops being hovered and loses any pointer it holds.
    void control_gone(Control* c);
    void request_layout() { layout_requested_ = true; }
    void refresh_all();

    SceneTree& tree_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Theme> default_theme_;
    Connection default_theme_connection_;
    std::vector<ControlRef> hovered_;
    ControlRef mouse_holder_;
    std::map<std::int64_t, ControlRef> finger_holders_;
    bool layout_requested_ = false;
};

}  // namespace eng
