#pragma once
// Reads authored JSON objects into plain records, field by field, without exceptions. A field of the
// wrong type or out of range keeps the record's current value and is reported by name, so one typo in
// a data file costs one value and a console line, not the whole file.
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/console.hpp"

namespace game {

using Json = nlohmann::ordered_json;

template <class T>
struct JsonField {
    // For values that are not plain flags, numbers or texts (enumerations read by name). Returns what
    // was wrong with the value, or an empty string once it has taken it.
    using Custom = std::string (*)(T&, const Json&);

    std::string_view key;
    std::variant<bool T::*, int T::*, double T::*, std::string T::*, Custom> target;
    // Lowest accepted value of a whole or real number.
    double min_value = -std::numeric_limits<double>::infinity();
};

struct JsonReadOptions {
    std::string_view subsystem;  // console prefix
    std::string_view source;     // the file or resource path named in every warning
    bool warn_missing = false;   // tuning files must list every field; records may leave defaults out
    std::span<const std::string_view> skip_keys = {};  // keys the caller reads itself
};

namespace json_fields_detail {

// What is wrong with `value` for this target, or "" when it fits (and has been stored).
template <class T>
std::string take(T& record, const JsonField<T>& field, const Json& value) {
    return std::visit(
        [&](auto target) -> std::string {
            using Target = decltype(target);
            if constexpr (std::is_same_v<Target, bool T::*>) {
                if (!value.is_boolean()) return "should be true or false";
                record.*target = value.template get<bool>();
            } else if constexpr (std::is_same_v<Target, int T::*>) {
                if (!value.is_number_integer()) return "should be a whole number";
                constexpr auto lowest = std::numeric_limits<int>::min();
                constexpr auto highest = std::numeric_limits<int>::max();
                const bool fits =
                    value.is_number_unsigned()
                        ? value.template get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                        : value.template get<std::int64_t>() >= lowest && value.template get<std::int64_t>() <= highest;
                if (!fits) return "is out of range";
                const int number = value.template get<int>();
                if (number < field.min_value) return fmt::format("should be at least {}", field.min_value);
                record.*target = number;
            } else if constexpr (std::is_same_v<Target, double T::*>) {
                if (!value.is_number()) return "should be a number";
                const double number = value.template get<double>();
                if (!std::isfinite(number)) return "is out of range";
                if (number < field.min_value) return fmt::format("should be at least {}", field.min_value);
                record.*target = number;
            } else if constexpr (std::is_same_v<Target, std::string T::*>) {
                if (!value.is_string()) return "should be a text";
                record.*target = value.template get<std::string>();
            } else {
                return target(record, value);
            }
            return {};
        },
        field.target);
}

}  // namespace json_fields_detail

// Takes every field of `fields` that `object` holds. Returns true when nothing was reported: every
// value fitted, no key was unknown and (with warn_missing) none was missing.
template <class T>
bool read_json_fields(T& record, const Json& object, std::span<const JsonField<T>> fields,
                      const JsonReadOptions& options) {
    bool clean = true;
    auto warn = [&](std::string_view text) {
        eng::log_warn(options.subsystem, fmt::format("{}: {}", options.source, text));
        clean = false;
    };
    for (const auto& field : fields) {
        auto found = object.find(field.key);
        if (found == object.end()) {
            if (options.warn_missing) warn(fmt::format("field \"{}\" is missing; it keeps its default", field.key));
            continue;
        }
        std::string problem = json_fields_detail::take(record, field, *found);
        if (!problem.empty()) warn(fmt::format("field \"{}\" {}; it keeps its default", field.key, problem));
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (const auto& field : fields) known = known || field.key == key;
        for (auto skip : options.skip_keys) known = known || skip == key;
        if (!known) warn(fmt::format("unknown field \"{}\" is ignored", key));
    }
    return clean;
}

}  // namespace game
