#pragma once
// A canvas item's drawing parameters, by name, which the canvas applies at draw time. Changing one
// never rebuilds a picture once its colour set has been seen; the effects cost nothing per picture.
//
//   parameter                 type, default   what the canvas does with it
//   "low", "mid", "high"      colour (rgb)    the colours the art's dark, mid and light tones are drawn
//                                             in; an unset one comes from the game-wide palette. Texts
//                                             in the tone colours follow them (Renderer::palette_colour)
//   "enabled"                 bool, false     true: the dimmed look, every tone one step down (the
//                                             colours become low, low, mid), as a window's hints and the
//                                             torch meter show while the map is not in play
//   "selective_dim_progress"  real, 0         0 = undimmed, 1 = fully dimmed: the item is darkened
//                                             toward DIMMED_BRIGHTNESS (a colour multiply)
//   "offset_x", "offset_y"    real, 0         the picture is sampled this fraction of its size further
//                                             on (UV + offset); what moves off the picture shows clear
//
// Other names may be kept for the screens' own use; the canvas ignores them. A known name set with
// the wrong type is reported and left as it was.
//
// An item draws with the nearest material on it or above it, so the children of a panel draw with
// the panel's. A Viewport's material gives its colours ("low", "mid", "high", "enabled") to
// everything in the view and nothing else: the effects belong to the item that shows the view.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.hpp"

namespace eng {

struct Palette;

class Material {
public:
    using Value = std::variant<bool, float, Color>;

    static constexpr float DIMMED_BRIGHTNESS = 0.45f;

    void set_parameter(std::string_view name, bool value) { set(name, Value{value}); }
    void set_parameter(std::string_view name, double value) { set(name, Value{static_cast<float>(value)}); }
    void set_parameter(std::string_view name, int value) { set(name, Value{static_cast<float>(value)}); }
    void set_parameter(std::string_view name, Color value) { set(name, Value{value}); }
    // Null when the parameter was never set.
    const Value* parameter(std::string_view name) const;
    bool get_bool(std::string_view name, bool fallback = false) const;
    float get_float(std::string_view name, float fallback = 0) const;
    std::optional<Color> get_color(std::string_view name) const;

    // "low", "mid" and "high" at once.
    void set_palette(const Palette& p);

    // Changes with every parameter set, so what is worked out from the parameters can be kept.
    std::uint64_t version() const { return version_; }

private:
    void set(std::string_view name, Value v);
    std::vector<std::pair<std::string, Value>> params_;
    std::uint64_t version_ = 1;
};

}  // namespace eng
