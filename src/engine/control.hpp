#pragma once
// The base of interface elements. A control is a rectangle placed by anchors and offsets against
// its parent control (or against the 1920x1080 canvas when it has none), with a minimum size, a
// mouse filter for pointer hit tests, a focus mode and focus neighbours, and theme lookups.
//
// Pointer events reach the topmost control under the pointer (see Gui); key and action events
// reach the focused control, which is the Input's focus object. The direction actions "up",
// "down", "left" and "right" move the focus when the focused control does not use them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas_item.hpp"
#include "engine/font.hpp"
#include "engine/input.hpp"
#include "engine/signal.hpp"
#include "engine/style_box.hpp"

namespace eng {

class Gui;
class Theme;
class Control;

enum class MouseFilter {
    STOP,    // takes pointer events under it and consumes them
    PASS,    // takes them; what it does not use goes on to its parent controls
    IGNORE,  // not a target: the pointer reaches what lies below
};

enum class FocusMode {
    NONE,   // never focused
    CLICK,  // focused by a click or touch only
    ALL,    // by a click, by the direction actions and by grab_focus()
};

enum class Side { LEFT, TOP, RIGHT, BOTTOM };
enum class FocusNeighbour { LEFT, TOP, RIGHT, BOTTOM, NEXT, PREVIOUS };

// Where a control grows when its minimum size exceeds the rectangle its anchors give.
enum class GrowDirection { BEGIN, END, BOTH };

enum class LayoutPreset {
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    CENTER_LEFT,
    CENTER_TOP,
    CENTER_RIGHT,
    CENTER_BOTTOM,
    CENTER,
    LEFT_WIDE,
    TOP_WIDE,
    RIGHT_WIDE,
    BOTTOM_WIDE,
    VCENTER_WIDE,
    HCENTER_WIDE,
    FULL_RECT,
};

// How a container sizes a child along one axis.
enum SizeFlags : unsigned {
    SIZE_SHRINK_BEGIN = 0,  // its minimum size, at the start
    SIZE_FILL = 1,          // all the space it is given
    SIZE_EXPAND = 2,        // asks for a share of the space left over (by stretch ratio)
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,  // its minimum size, centred
    SIZE_SHRINK_END = 8,     // its minimum size, at the end
};

// A control that may be freed: resolves to null once it is gone.
struct ControlRef {
    Control* control = nullptr;
    std::weak_ptr<void> life;
    ControlRef() = default;
    explicit ControlRef(Control* c);
    Control* get() const { return control && !life.expired() ? control : nullptr; }
};

class Control : public CanvasItem, public InputFocus {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;
    const char* type_name() const override { return "Control"; }

    // ---- rectangle, relative to the parent canvas item
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    Rect2 rect() const { return {position_, size_}; }
    // These rewrite the offsets so that, with the current anchors, the rectangle is the one asked
    // for (never smaller than the minimum size).
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect2& r);
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    Transform2 local_transform() const override { return {position_, scale_}; }

    // From this control to canvas pixels: parents, then the canvas layer or the world camera.
    Transform2 canvas_transform() const;
    Rect2 canvas_rect() const;
    Vec2 to_local(Vec2 canvas_point) const;
    // What the anchors measure against: the parent control's size, else the canvas.
    Vec2 parent_area_size() const;

    // ---- clipping: when on, everything the control's descendants draw is cut to the control's
    // rectangle on the canvas (within any clip around it). The control's own drawing is not cut.
    void set_clip_contents(bool on);
    bool clip_contents() const { return clip_contents_; }

    // ---- anchors (0..1 of the parent's size) and offsets (pixels from the anchors)
    float anchor(Side s) const { return anchors_[static_cast<int>(s)]; }
    // By default the offset changes so that the edge stays where it is.
    void set_anchor(Side s, float a, bool keep_offset = false);
    float offset(Side s) const { return offsets_[static_cast<int>(s)]; }
    void set_offset(Side s, float o);
    // The preset's anchors; the control stays where it is.
    void set_anchors_preset(LayoutPreset p);
    // The preset's anchors and offsets: the control keeps its size and moves to the preset's
    // place, `margin` pixels in from the parent's edges (wide presets stretch). Controls at the
    // centre then grow both ways and those at the right or bottom grow towards the start.
    void set_anchors_and_offsets_preset(LayoutPreset p, float margin = 0);
    void set_grow_direction(GrowDirection horizontal, GrowDirection vertical);

    // ---- minimum size
    Vec2 custom_minimum_size() const { return custom_min_; }
    void set_custom_minimum_size(Vec2 s);
    // What the content needs (a picture's size, a container's children).
    virtual Vec2 minimum_size() const { return {}; }
    Vec2 combined_minimum_size() const;
    // Call when minimum_size() changed: the control grows if needed and its container re-lays.
    void update_minimum_size();

    // ---- place in a container
    unsigned h_size_flags() const { return h_flags_; }
    unsigned v_size_flags() const { return v_flags_; }
    void set_h_size_flags(unsigned f);
    void set_v_size_flags(unsigned f);
    float stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(float r);

    // ---- pointer
    MouseFilter mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // Whether a point in this control's own space hits it.
    virtual bool has_point(Vec2 local) const;
    bool is_hovered() const;

    // ---- focus
    FocusMode focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    void set_focus_neighbour(FocusNeighbour which, Control* c);
    // A node path relative to this control, resolved when the focus moves.
    void set_focus_neighbour(FocusNeighbour which, std::string path);
    // The neighbour as set (null when unset or gone).
    Control* focus_neighbour(FocusNeighbour which) const;
    // Where the focus goes from here: the neighbour as set when it can take the focus, else the
    // nearest control in that direction (next/previous: tree order, wrapping), among the controls
    // of the same canvas layer that take focus by the direction actions. Null when there is none.
    Control* find_focus_target(FocusNeighbour which) const;
    // Visible, in a tree, and focused by the direction actions (FocusMode::ALL).
    bool can_take_focus() const;
    void grab_focus();
    void release_focus();
    bool has_focus() const;

    // ---- theme
    void set_theme(std::shared_ptr<Theme> t);
    const std::shared_ptr<Theme>& theme() const { return theme_; }
    const std::string& theme_type_variation() const { return variation_; }
    void set_theme_type_variation(std::string v);
    Color theme_color(std::string_view name, Color fallback = {}) const;
    int theme_constant(std::string_view name, int fallback = 0) const;
    const StyleBox* theme_style(std::string_view name) const;
    // The font item `name`, else the nearest theme's default font; nullopt when no theme sets one.
    std::optional<FontFace> theme_font(std::string_view name = "font") const;
    // The same for sizes, with the nearest theme's default size.
    std::optional<int> theme_font_size(std::string_view name = "font_size") const;
    // Overrides for this control only, ahead of any theme.
    void add_theme_color_override(std::string name, Color c);
    void add_theme_constant_override(std::string name, int v);
    void add_theme_style_override(std::string name, StyleBox s);
    void add_theme_font_override(std::string name, FontFace f);
    void add_theme_font_size_override(std::string name, int size);

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;
    Signal<> minimum_size_changed;
    // Every event the control receives, before the control's own handling; a listener that sets
    // `handled` takes the event. Pointer positions stay in canvas pixels (see to_local()).
    Signal<InputEvent&> gui_event;

    // The Input's focus entry point: key and action events while focused.
    bool gui_input(InputEvent& ev) final;

    std::string debug_properties() const override;

protected:
    // The control's own handling of an event; true consumes it.
    virtual bool on_gui_input(InputEvent& /*ev*/) { return false; }
    // Every touch of a finger held by this control or by a control inside it (its press, moves
    // and lift), before the holder sees it, innermost control first. Returning true for a move
    // takes the finger over: the move is consumed, the control that held the finger is told
    // (finger_taken), and the finger's later moves and its lift come to this control. A scroll
    // area takes a finger this way once it is dragged across the area.
    virtual bool watch_touch(const InputEvent& /*ev*/) { return false; }
    // The finger this control held was taken over by a control around it: end what it started.
    virtual void finger_taken(std::int64_t /*finger*/) {}
    // The focus went to `c`, a control inside this one (after `c` emitted focus_entered).
    virtual void descendant_focused(Control* /*c*/) {}
    // Containers place their children here, when a layout was queued.
    virtual void layout_children() {}
    virtual bool is_container() const { return false; }
    // The theme, a variation or an override changed, or the control entered a tree (whose themes
    // may differ). The control's minimum size is updated at the frame's layout pass.
    virtual void on_theme_changed();
    void queue_layout();
    // For content a subclass measures when asked (text): its minimum size is queued for the
    // frame's layout pass while the control shows; a hidden one waits until it is shown.
    void content_changed();

    void enter_tree() override;
    void exit_tree() override;
    void on_visibility_changed() override;

    Gui* gui() const;
    // The renderer the interface measures pictures with; null headless when none was given.
    Renderer* measuring_renderer() const;
    Control* parent_control() const;
    // Runs whenever the size changes (directly, by anchors or by a container); subclasses that
    // lay out by their size extend it and call this one.
    virtual void size_changed();

private:
    friend class Gui;
    struct Neighbour {
        ControlRef ref;
        std::string path;
    };
    template <class Get>
    auto lookup(const Get& get) const;

    void apply_anchors();
    void set_offsets_for(Vec2 pos, Vec2 size);
    void notify_parent_layout();
    void propagate_theme_changed();
    bool deliver(InputEvent& ev);
    Control* find_in_direction(FocusNeighbour which) const;
    Control* find_in_order(bool forward) const;

    Vec2 position_{};
    Vec2 size_{};
    Vec2 scale_{1, 1};
    float anchors_[4] = {0, 0, 0, 0};
    float offsets_[4] = {0, 0, 0, 0};
    GrowDirection grow_h_ = GrowDirection::END;
    GrowDirection grow_v_ = GrowDirection::END;
    Vec2 custom_min_{};
    Vec2 last_min_{};
    unsigned h_flags_ = SIZE_FILL;
    unsigned v_flags_ = SIZE_FILL;
    float stretch_ratio_ = 1;
    MouseFilter mouse_filter_ = MouseFilter::STOP;
    FocusMode focus_mode_ = FocusMode::NONE;
    Neighbour neighbours_[6];
    std::shared_ptr<Theme> theme_;
    Connection theme_connection_;
    std::string variation_;
    std::map<std::string, Color, std::less<>> color_overrides_;
    std::map<std::string, int, std::less<>> constant_overrides_;
    std::map<std::string, StyleBox, std::less<>> style_overrides_;
    std::map<std::string, FontFace, std::less<>> font_overrides_;
    std::map<std::string, int, std::less<>> font_size_overrides_;
    bool layout_pending_ = false;
    bool clip_contents_ = false;
    bool content_stale_ = false;  // content changed while hidden
};

// Whether the event stands for `action` pressed (repeats included when `echo`) or released;
// unlike InputEvent's helpers these never warn about names the Input does not know.
bool event_pressed(const InputEvent& ev, std::string_view action, bool echo = false);
bool event_released(const InputEvent& ev, std::string_view action);

}  // namespace eng
