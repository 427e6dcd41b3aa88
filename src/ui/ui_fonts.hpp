#pragma once
// The interface's fonts by the names the screens use ("UI/Fonts/..."), as faces a renderer opens.
// The game ships no font files of its own: each name stands for one of the system fonts it draws
// with (font_lookup.hpp).
#include <optional>
#include <string_view>

#include "engine/font.hpp"

namespace game {

// The pixel lettering of the English interface.
inline constexpr std::string_view PIXEL_FONT_NAME = "UI/Fonts/VL4P";
// The outline font of the other Latin-script locales and of English's easy reading.
inline constexpr std::string_view OUTLINE_FONT_NAME = "UI/Fonts/NotoSans-Black";
// Mandarin Chinese.
inline constexpr std::string_view CJK_FONT_NAME = "UI/Fonts/NotoSansSC-Black";

// The face behind a font name; none for a name the game does not know.
std::optional<eng::FontFace> ui_font(std::string_view name);

}  // namespace game
