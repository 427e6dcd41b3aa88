#pragma once
// Value conversions shared by the readers of the save file.
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/json_fields.hpp"

namespace game {

// Console prefix of every save and load line.
inline constexpr std::string_view SAVE_LOG = "GameProgress";

// A whole number from a JSON number. Older writers stored every number as a real, so a real is
// accepted and truncated toward zero; anything that is not a finite number within the 64-bit range
// (texts, flags, null, huge values) gives nullopt.
inline std::optional<std::int64_t> json_whole_number(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // 2^63 itself is out of range; every double below it converts exactly.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

}  // namespace game
