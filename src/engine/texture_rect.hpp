#pragma once
// Controls that show a picture or a colour: TextureRect, NinePatchRect, ColorRect. None of them
// uses the pointer (mouse filter PASS); with no picture they draw nothing.
#include <string>

#include "engine/control.hpp"
#include "engine/sprite.hpp"
#include "engine/style_box.hpp"

namespace eng {

enum class StretchMode {
    SCALE,          // stretched over the whole rectangle
    TILE,           // repeated from the top-left corner, cut at the far edges
    KEEP,           // at its own size, top-left
    KEEP_CENTERED,  // at its own size, centred
};

class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect");
    const char* type_name() const override { return "TextureRect"; }

    // `region` picks part of a sheet (all of the picture when empty).
    void set_texture(std::string path, Rect2 region = {}, bool three_tone = true);
    const std::string& texture_path() const { return texture_.path(); }
    StretchMode stretch_mode() const { return stretch_; }
    void set_stretch_mode(StretchMode m) { stretch_ = m; }
    // Off (the default): the minimum size is the picture's size. On: the picture sets no minimum.
    void set_expand(bool e);
    void set_flip_h(bool f) { flip_h_ = f; }

    Vec2 minimum_size() const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    Vec2 picture_size(Renderer* r) const;

    mutable TextureRef texture_;
    Rect2 region_{};
    StretchMode stretch_ = StretchMode::SCALE;
    bool expand_ = false;
    bool flip_h_ = false;
};

// A picture drawn in nine pieces: corners at their size, edges and centre stretched. Its
// minimum size is the sum of its patch margins.
class NinePatchRect : public Control {
public:
    explicit NinePatchRect(std::string name = "NinePatchRect");
    const char* type_name() const override { return "NinePatchRect"; }

    void set_texture(std::string path, Rect2 region = {});
    const std::string& texture_path() const { return texture_.path(); }
    PatchMargins patch_margins() const { return margins_; }
    void set_patch_margins(PatchMargins m);
    void set_draw_center(bool d) { draw_center_ = d; }

    Vec2 minimum_size() const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    TextureRef texture_;
    Rect2 region_{};
    PatchMargins margins_;
    bool draw_center_ = true;
};

class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", Color c = {});
    const char* type_name() const override { return "ColorRect"; }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    Color color_;
};

}  // namespace eng
