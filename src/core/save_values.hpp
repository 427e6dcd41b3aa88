#pragma once
// Value conversions shared by the readers of the save file.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json_fields.hpp"

namespace game {

// Console prefix of every save and load line.
inline constexpr std::string_view SAVE_LOG = "GameProgress";

// Whole numbers that count things (steps, kills, damage, villagers) are read from 0 up to 2^53: the
// largest whole number a reader that keeps numbers as reals holds exactly, and far enough below the
// 64-bit limit that adding to a count for longer than any game lasts cannot overflow.
inline constexpr std::int64_t MAX_SAVED_COUNT = std::int64_t{1} << 53;

// Texts longer than this appear in warnings by their size only.
inline constexpr std::size_t SHOWN_TEXT_MAX = 64;

// How a value read from a save file appears in a warning: short values as they are (texts quoted, with
// control characters escaped), lists, objects and long texts by their kind and size only, so a damaged
// value of megabytes costs one short line.
std::string shown_value(const Json& value);
std::string shown_text(std::string_view text);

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
