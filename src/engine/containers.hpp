#pragma once
// Containers place their visible child controls themselves (the children's anchors are ignored)
// and need at least what those children need. Layout is deferred: a change of children, sizes,
// size flags, visibility or theme queues it, and it runs at the end of the frame (Gui).
//
// Spacing comes from theme constants of the container's type, or an override:
//   HBoxContainer, VBoxContainer   "separation"
//   GridContainer                  "h_separation", "v_separation"
//   MarginContainer                "margin_left", "margin_top", "margin_right", "margin_bottom"
#include <vector>

#include "engine/control.hpp"

namespace eng {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");
    const char* type_name() const override { return "Container"; }

    // Puts `child` in `area`, sized and aligned by its size flags on each axis.
    static void fit_child_in_rect(Control* child, const Rect2& area);

    // Emitted after the container placed its children.
    Signal<> sort_children;

protected:
    bool is_container() const override { return true; }
    void layout_children() override;
    virtual void place_children() = 0;
    // The child controls that take part: the visible ones.
    std::vector<Control*> laid_out_children() const;
};

enum class BoxAlignment { BEGIN, CENTER, END };

// A row (HBoxContainer) or column (VBoxContainer). Children get their minimum size along the
// axis; what is left is shared among those that expand, by stretch ratio, none going below its
// minimum. When none expands, the alignment places the group.
class BoxContainer : public Container {
public:
    BoxContainer(std::string name, bool vertical);
    const char* type_name() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }
    bool is_vertical() const { return vertical_; }
    BoxAlignment alignment() const { return alignment_; }
    void set_alignment(BoxAlignment a);
    Vec2 minimum_size() const override;

protected:
    void place_children() override;

private:
    int separation() const;
    bool vertical_;
    BoxAlignment alignment_ = BoxAlignment::BEGIN;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};

// Children fill rows of `columns` cells, left to right. Each column is as wide as its widest
// child, each row as tall as its tallest; columns (rows) holding a child that expands share the
// space left over equally.
class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}
    const char* type_name() const override { return "GridContainer"; }
    int columns() const { return columns_; }
    void set_columns(int c);
    Vec2 minimum_size() const override;

protected:
    void place_children() override;

private:
    struct Tracks {
        std::vector<float> widths, heights;
        std::vector<bool> expand_col, expand_row;
    };
    Tracks measure(const std::vector<Control*>& kids) const;
    int columns_ = 1;
};

// Every child fills the container less its margins.
class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer") : Container(std::move(name)) {}
    const char* type_name() const override { return "MarginContainer"; }
    Vec2 minimum_size() const override;

protected:
    void place_children() override;

private:
    PatchMargins margins() const;
};

// Every child at its minimum size, centred.
class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer") : Container(std::move(name)) {}
    const char* type_name() const override { return "CenterContainer"; }
    Vec2 minimum_size() const override;

protected:
    void place_children() override;
};

}  // namespace eng
