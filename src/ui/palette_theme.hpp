#pragma once
// A three-colour set the palette shader draws the art's dark, middle and light tones in. The
// "active" and "inactive" window states are authored records of this kind, shared by every taker.
#include <string>
#include <string_view>

#include "core/json_fields.hpp"
#include "engine/math.hpp"
#include "engine/renderer.hpp"

namespace game {

struct PaletteTheme {
    static constexpr std::string_view RECORD_KIND = "PaletteTheme";

    std::string theme_name;
    // Colours are authored as "#RRGGBB"; alpha plays no part.
    eng::Color low{0.102f, 0.102f, 0.102f, 1};
    eng::Color mid{0.4f, 0.4f, 0.4f, 1};
    eng::Color high{0.949f, 0.949f, 0.949f, 1};

    eng::Palette palette() const { return {low, mid, high}; }

    static bool from_json(PaletteTheme& out, const Json& data, std::string_view source);
};

}  // namespace game
