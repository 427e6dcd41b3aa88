#pragma once
// A bar that fills with a value between a minimum and a maximum. Drawn from pictures (under the
// bar, the fill cut to the value, over the bar) or, without a fill picture, from two colours.
#include <optional>
#include <string>

#include "engine/control.hpp"
#include "engine/sprite.hpp"

namespace eng {

enum class FillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");
    const char* type_name() const override { return "ProgressBar"; }

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double value() const { return value_; }
    double step() const { return step_; }
    // The value is kept within [min, max] and, with a step above 0, on min + k * step (a value
    // half-way between two steps goes up).
    void set_range(double min, double max);
    void set_step(double s);
    void set_value(double v);
    // 0 at the minimum, 1 at the maximum (0 when the range is empty).
    double ratio() const;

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

    Signal<double> value_changed;

    Vec2 minimum_size() const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;
    std::string debug_properties() const override;

private:
    double snapped(double v) const;

    double min_ = 0, max_ = 100, value_ = 0, step_ = 1;
    FillDirection direction_ = FillDirection::LEFT_TO_RIGHT;
    mutable TextureRef under_, progress_, over_;
    std::optional<Color> background_, fill_;
};

}  // namespace eng
