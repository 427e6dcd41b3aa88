/*
 * Reads, writes and blends canvas item properties chosen by a text path, so that callers can treat
 * them alike. The value's type must fit the path: Vec2 for position and scale, Color for the
 * modulates, a number for their alpha, bool for visible. An unknown path or unfit value yields
 * nullopt or false, and a failed write leaves the item unchanged.
 */
#include "ui/animated_property.hpp"

#include "engine/canvas_item.hpp"
#include "engine/control.hpp"
#include "engine/node2d.hpp"

namespace game {

namespace {

// A bool is not taken as a number, so it cannot set an alpha or be blended.
std::optional<double> as_number(const PropertyValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const double* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// Positions and scales live on two unrelated classes.
std::optional<eng::Vec2> read_placement(const eng::CanvasItem& e, bool scale) {
    if (auto* c = dynamic_cast<const eng::Control*>(&e)) return scale ? c->scale() : c->position();
    if (auto* n = dynamic_cast<const eng::Node2D*>(&e)) return scale ? n->scale() : n->position();
    return std::nullopt;
}

bool write_placement(eng::CanvasItem& e, bool scale, eng::Vec2 v) {
    if (auto* c = dynamic_cast<eng::Control*>(&e)) {
        scale ? c->set_scale(v) : c->set_position(v);
        return true;
    }
    if (auto* n = dynamic_cast<eng::Node2D*>(&e)) {
        scale ? n->set_scale(v) : n->set_position(v);
        return true;
    }
    return false;
}

}  // namespace

std::optional<PropertyValue> read_property(const eng::CanvasItem& e, std::string_view path) {
    if (path == "position" || path == "scale") {
        if (auto v = read_placement(e, path == "scale")) return *v;
        return std::nullopt;
    }
    if (path == "modulate") return e.modulate();
    if (path == "self_modulate") return e.self_modulate();
    // Widened to double so that the value can go back through interpolate_property and
    // write_property as a number.
    if (path == "modulate:a") return static_cast<double>(e.modulate().a);
    if (path == "self_modulate:a") return static_cast<double>(e.self_modulate().a);
    if (path == "visible") return e.is_visible();
    return std::nullopt;
}

bool write_property(eng::CanvasItem& e, std::string_view path, const PropertyValue& value) {
    if (path == "position" || path == "scale") {
        const eng::Vec2* v = std::get_if<eng::Vec2>(&value);
        return v && write_placement(e, path == "scale", *v);
    }
    if (path == "modulate" || path == "self_modulate") {
        const eng::Color* c = std::get_if<eng::Color>(&value);
        if (!c) return false;
        path == "modulate" ? e.set_modulate(*c) : e.set_self_modulate(*c);
        return true;
    }
    if (path == "modulate:a" || path == "self_modulate:a") {
        auto a = as_number(value);
        if (!a) return false;
        // The whole colour is read back first, so red, green and blue survive the alpha change.
        eng::Color c = path == "modulate:a" ? e.modulate() : e.self_modulate();
        c.a = static_cast<float>(*a);
        path == "modulate:a" ? e.set_modulate(c) : e.set_self_modulate(c);
        return true;
    }
    if (path == "visible") {
        const bool* b = std::get_if<bool>(&value);
        if (b) e.set_visible(*b);
        return b != nullptr;
    }
    return false;
}

// Progress is not clamped here, so 1.5 overshoots the target. Two ints blend to a double: 0 to 10
// at 0.25 gives 2.5.
PropertyValue interpolate_property(const PropertyValue& start, const PropertyValue& final_value, double progress) {
    const eng::Vec2* a = std::get_if<eng::Vec2>(&start);
    const eng::Vec2* b = std::get_if<eng::Vec2>(&final_value);
    if (a && b) {
        const auto p = static_cast<float>(progress);
        return eng::Vec2{a->x + (b->x - a->x) * p, a->y + (b->y - a->y) * p};
    }
    const auto from = as_number(start);
    const auto to = as_number(final_value);
    if (from && to) return *from + (*to - *from) * progress;
    // Colours, bools and unlike pairs such as a Vec2 and a number do not blend: the final value is
    // returned at any progress, even 0.
    return final_value;
}

}  // namespace game
