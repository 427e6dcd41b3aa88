#pragma once
// Checks the values of an authored record one field at a time. Every fault is a console error naming
// the record's file and the field, and the field keeps what it had; `clean` tells whether any was found.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/enum_names.hpp"
#include "core/json_fields.hpp"
#include "engine/console.hpp"
#include "engine/shared_text.hpp"

namespace game {

class RecordCheck {
public:
    RecordCheck(std::string_view subsystem, std::string_view source) : subsystem_(subsystem), source_(source) {}

    bool clean() const { return clean_; }
    std::string_view source() const { return source_; }

    void error(std::string_view field, std::string_view text) {
        eng::log_error(subsystem_, fmt::format("{}: field \"{}\" {}", source_, field, text));
        clean_ = false;
    }

    // The value of `key` when the object holds one.
    static const Json* find(const Json& object, std::string_view key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    void read_text(const Json& object, std::string_view key, std::string& out) {
        const Json* v = find(object, key);
        if (!v) return;
        if (!v->is_string()) return error(key, "should be a text; it keeps its default");
        out = v->get<std::string>();
    }
    void read_text(const Json& object, std::string_view key, eng::SharedText& out) {
        std::string text = out;
        read_text(object, key, text);
        out = std::move(text);
    }

    void read_flag(const Json& object, std::string_view key, bool& out) {
        const Json* v = find(object, key);
        if (!v) return;
        if (!v->is_boolean()) return error(key, "should be true or false; it keeps its default");
        out = v->get<bool>();
    }

    // A whole number; values outside lowest .. highest are clamped into it, with an error.
    std::optional<std::int64_t> whole(const Json& value, std::string_view field, std::int64_t lowest,
                                      std::int64_t highest) {
        if (!value.is_number_integer()) {
            error(field, "should be a whole number; it keeps its default");
            return std::nullopt;
        }
        std::int64_t number = 0;
        if (value.is_number_unsigned()) {
            // Clamped here when above the upper bound, where it may not fit a signed number.
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(highest)) {
                error(field, fmt::format("is above {}; it is clamped to it", highest));
                return highest;
            }
            number = static_cast<std::int64_t>(u);
        } else {
            number = value.get<std::int64_t>();
        }
        if (number < lowest) {
            error(field, fmt::format("is below {}; it is clamped to it", lowest));
            return lowest;
        }
        if (number > highest) {
            error(field, fmt::format("is above {}; it is clamped to it", highest));
            return highest;
        }
        return number;
    }

    void read_whole(const Json& object, std::string_view key, int& out, int lowest, int highest) {
        const Json* v = find(object, key);
        if (!v) return;
        if (auto n = whole(*v, key, lowest, highest)) out = static_cast<int>(*n);
    }

    // A named enumeration, by its number or its name.
    template <NamedEnum E>
    void read_enum(const Json& object, std::string_view key, E& out) {
        const Json* v = find(object, key);
        if (!v) return;
        if (v->is_string()) {
            if (auto e = from_string<E>(v->get<std::string>())) {
                out = *e;
                return;
            }
            return error(key, fmt::format("names no value (\"{}\"); it keeps its default", v->get<std::string>()));
        }
        if (v->is_number_integer()) {
            const auto n = v->is_number_unsigned()
                               ? static_cast<long long>(std::min<std::uint64_t>(v->get<std::uint64_t>(), 1u << 30))
                               : v->get<long long>();
            if (auto e = from_int<E>(n)) {
                out = *e;
                return;
            }
            return error(key, fmt::format("is no value ({}); it keeps its default", n));
        }
        error(key, "should be a value's name or number; it keeps its default");
    }

private:
    std::string_view subsystem_;
    std::string source_;
    bool clean_ = true;
};

}  // namespace game
