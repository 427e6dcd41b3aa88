#include "engine/range.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {

double Range::snapped(double v) const {
    if (step_ > 0) v = min_ + std::floor((v - min_) / step_ + 0.5) * step_;
    return std::clamp(v, min_, std::max(min_, max_));
}

void Range::set_range(double min, double max) {
    min_ = min;
    max_ = std::max(min, max);
    set_value(value_);
}

void Range::set_step(double s) {
    step_ = std::max(s, 0.0);
    set_value(value_);
}

void Range::set_value(double v) {
    v = snapped(v);
    if (v == value_) return;
    value_ = v;
    value_changed.emit(v);
}

double Range::ratio() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

void Range::set_ratio(double r) {
    set_value(min_ + std::clamp(r, 0.0, 1.0) * (max_ - min_));
}

std::string Range::debug_properties() const {
    return Control::debug_properties() + fmt::format(" value={:g} range={:g}..{:g}", value_, min_, max_);
}

}  // namespace eng
