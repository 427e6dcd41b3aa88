/*
 * Stores named drawing parameters in a small list searched in order, checking the names in KNOWN
 * for their type before a write. Writes pass through set, which raises the version; the typed
 * getters read through parameter and fall back when a value is missing or of another type.
 */
#include "engine/material.hpp"

#include <fmt/format.h>

#include "engine/console.hpp"
#include "engine/renderer.hpp"

namespace eng {

namespace {

struct Known {
    std::string_view name;
    std::size_t type;  // index into Material::Value
};
// These must follow the order of the alternatives in Material::Value, because they are compared
// with index() and also pick the entry in TYPE_NAMES.
constexpr std::size_t BOOL = 0, REAL = 1, COLOUR = 2;
constexpr Known KNOWN[] = {
    {"low", COLOUR},     {"mid", COLOUR},      {"high", COLOUR},  {"enabled", BOOL},
    {"selective_dim_progress", REAL}, {"offset_x", REAL}, {"offset_y", REAL},
};
constexpr const char* TYPE_NAMES[] = {"a bool", "a real", "a colour"};

}  // namespace

void Material::set(std::string_view name, Value v) {
    for (const Known& k : KNOWN) {
        if (k.name != name || k.type == v.index()) continue;
        log_warn("Render", fmt::format("material parameter \"{}\" takes {}, not {}; left as it was", name,
                                       TYPE_NAMES[k.type], TYPE_NAMES[v.index()]));
        return;
    }
    if (auto* c = std::get_if<Color>(&v)) c->a = 1;  // colours have no alpha here
    // Raised even when the new value equals the old one, but not for a refused write, which has
    // returned by now.
    ++version_;
    for (auto& [n, value] : params_) {
        if (n != name) continue;
        value = v;
        return;
    }
    params_.emplace_back(std::string(name), v);
}

// The pointer leads into params_, so adding a new name later may leave it dangling.
const Material::Value* Material::parameter(std::string_view name) const {
    for (const auto& [n, value] : params_)
        if (n == name) return &value;
    return nullptr;
}

bool Material::get_bool(std::string_view name, bool fallback) const {
    const Value* v = parameter(name);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? *b : fallback;
}

float Material::get_float(std::string_view name, float fallback) const {
    const Value* v = parameter(name);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::optional<Color> Material::get_color(std::string_view name) const {
    const Value* v = parameter(name);
    const Color* c = v ? std::get_if<Color>(v) : nullptr;
    return c ? std::optional<Color>(*c) : std::nullopt;
}

void Material::set_palette(const Palette& p) {
    set_parameter("low", p.low);
    set_parameter("mid", p.mid);
    set_parameter("high", p.high);
}

}  // namespace eng
