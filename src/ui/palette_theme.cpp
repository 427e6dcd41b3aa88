/*
 * Reads a palette record from JSON through a table that pairs each key with a string member or a
 * reader function. from_json() hands the table to read_json_fields; a colour entry uses
 * read_colour, which either writes one member or returns an error message.
 */
#include "ui/palette_theme.hpp"

#include <array>

#include "engine/rich_text.hpp"

namespace game {

namespace {

// The member pointer is a template argument, so one body yields a separate function for each tone.
// An empty result means success; on an error the member keeps its earlier value.
template <eng::Color PaletteTheme::*Tone>
std::string read_colour(PaletteTheme& theme, const Json& value) {
    const auto colour = value.is_string() ? eng::parse_color(value.get_ref<const std::string&>()) : std::nullopt;
    // colour is set only for a string, so get_ref is valid here. A colour that parses without a
    // leading '#' is still refused.
    const bool hex = colour && value.get_ref<const std::string&>().starts_with('#');
    if (!hex) return "should be a colour written \"#RRGGBB\"";
    theme.*Tone = eng::Color{colour->r, colour->g, colour->b, 1};
    return {};
}

using Field = JsonField<PaletteTheme>;
const std::array<Field, 4> FIELDS{{
    {"theme_name", &PaletteTheme::theme_name},
    {"low", &read_colour<&PaletteTheme::low>},
    {"mid", &read_colour<&PaletteTheme::mid>},
    {"high", &read_colour<&PaletteTheme::high>},
}};
constexpr std::array<std::string_view, 1> RECORD_KEYS{"record"};

}  // namespace

bool PaletteTheme::from_json(PaletteTheme& out, const Json& data, std::string_view source) {
    return read_json_fields<PaletteTheme>(out, data, FIELDS,
                                          {.subsystem = "Resources", .source = source, .skip_keys = RECORD_KEYS});
}

}  // namespace game
