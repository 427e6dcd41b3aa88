#pragma once
// The value shared by bars, sliders and scroll bars: a number kept between a minimum and a
// maximum, on steps counted from the minimum.
#include <string>

#include "engine/control.hpp"

namespace eng {

class Range : public Control {
public:
    explicit Range(std::string name = "Range") : Control(std::move(name)) {}
    const char* type_name() const override { return "Range"; }

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double value() const { return value_; }
    double step() const { return step_; }
    // The value is kept within [min, max] and, with a step above 0, on min + k * step (a value
    // half-way between two steps goes up). A maximum below the minimum is raised to it.
    void set_range(double min, double max);
    void set_step(double s);
    // Emits `value_changed` when the kept value differs from the old one.
    void set_value(double v);
    // 0 at the minimum, 1 at the maximum (0 when the range is empty).
    double ratio() const;
    // The value at that share of the range (kept within it and on its steps).
    void set_ratio(double r);

    Signal<double> value_changed;

    std::string debug_properties() const override;

private:
    double snapped(double v) const;

    double min_ = 0, max_ = 100, value_ = 0, step_ = 1;
};

}  // namespace eng
