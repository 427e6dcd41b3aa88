#pragma once
// How panels and buttons fill their rectangle: a nine-patch picture (corners kept, edges and
// centre stretched) or a flat colour.
#include <optional>
#include <string>

#include "engine/canvas_item.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"

namespace eng {

struct PatchMargins {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PatchMargins&) const = default;
};

// Draws `src` of `tex` (the whole picture when its size is zero) over `dst` in nine pieces: the
// corners at their size, the edges stretched along one axis, the centre along both. Margins that
// do not fit in `dst` shrink in proportion. `dst` is in the item's space; `xf` maps it.
void draw_nine_patch(Renderer& r, TextureId tex, Rect2 src, const PatchMargins& margins, const Rect2& dst,
                     const Transform2& xf, Color modulate, bool draw_center = true);

struct StyleBox {
    std::string texture;  // the nine-patch picture; empty for a flat colour
    Rect2 region{};       // the part of the picture (all of it when the size is zero)
    PatchMargins margins;
    bool draw_center = true;
    std::optional<Color> color;  // the flat fill when there is no picture
    Color modulate{};

    void draw(Renderer& r, const Transform2& xf, const Rect2& rect, Color m) const;

private:
    mutable TextureRef ref_;
};

}  // namespace eng
