#pragma once
// A bar that fills with a value between a minimum and a maximum. Drawn from pictures (under the
// bar, the fill cut to the value, over the bar) or, without a fill picture, from two colours.
#include <optional>
#include <string>

#include "engine/range.hpp"
#include "engine/sprite.hpp"

namespace eng {

enum class FillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

class ProgressBar : public Range {
public:
    explicit ProgressBar(std::string name = "ProgressBar");
    const char* type_name() const override { return "ProgressBar"; }

    FillDirection fill_direction() const { return direction_; }
    void set_fill_direction(FillDirection d) { direction_ = d; }
    // The minimum size is the fill picture's size (else the under picture's).
    void set_under_texture(std::string path);
    void set_progress_texture(std::string path);
    void set_over_texture(std::string path) { over_ = TextureRef(std::move(path)); }
    // Colours for a bar with no fill picture; a colour left unset is not drawn.
    void set_background_color(std::optional<Color> c) { background_ = c; }
    void set_fill_color(std::optional<Color> c) { fill_ = c; }

    // The filled part of the bar in its own space, snapped to whole pixels.
    Rect2 fill_rect() const;

    Vec2 minimum_size() const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    FillDirection direction_ = FillDirection::LEFT_TO_RIGHT;
    mutable TextureRef under_, progress_, over_;
    std::optional<Color> background_, fill_;
};

}  // namespace eng
