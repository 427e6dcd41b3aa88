#include "ui/ui_fonts.hpp"

#include <array>
#include <utility>

namespace game {

namespace {

constexpr std::array FONTS{
    // GNU Unifont: pixel letters on a 16 px grid, as the interface's own pixel font is drawn.
    std::pair{PIXEL_FONT_NAME, eng::FontId::PIXEL},
    // Debian's Noto packages carry no Black weight; Bold is their heaviest.
    std::pair{OUTLINE_FONT_NAME, eng::FontId::SANS_BOLD},
    std::pair{CJK_FONT_NAME, eng::FontId::CJK_BOLD},
};

}  // namespace

std::optional<eng::FontFace> ui_font(std::string_view name) {
    for (const auto& [font_name, id] : FONTS)
        if (font_name == name) return eng::FontFace::system(id);
    return std::nullopt;
}

}  // namespace game
