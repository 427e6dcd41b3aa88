#pragma once
// The properties of interface elements that stepped animations read and write, by path: "position",
// "scale", "modulate", "self_modulate", the opacity components "modulate:a" and "self_modulate:a",
// and "visible".
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math.hpp"

namespace eng {
class CanvasItem;
}

namespace game {

using PropertyValue = std::variant<bool, int, double, eng::Vec2, eng::Color>;

// One property change request of a stepped animation: the value `property` must reach.
struct PropertyChange {
    std::string property;
    PropertyValue final_value;
};

// Null when the element has no such property (positions and scales belong to controls and 2D nodes).
std::optional<PropertyValue> read_property(const eng::CanvasItem& element, std::string_view path);
// False when the element has no such property or the value is of a kind it cannot take.
bool write_property(eng::CanvasItem& element, std::string_view path, const PropertyValue& value);

// The value `progress` of the way from `start` to `final_value`: component by component between two
// vectors, linear between two numbers, and for any other kind the final value itself (so colours and
// flags jump at the first update).
PropertyValue interpolate_property(const PropertyValue& start, const PropertyValue& final_value, double progress);

}  // namespace game
