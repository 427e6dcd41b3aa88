#pragma once
// What the pop-ups are drawn with: the framed window and the three-tone pictures, each with a
// material of its own so that the palette state given to it reaches it (and the pictures and
// texts inside it, which draw with the nearest material above them).
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace eng {
class AnimatedSprite;
class Node;
class NinePatchRect;
class TextureRect;
}  // namespace eng

namespace game {

// Text colours that name the palette's tones: the renderer draws them in the material's colours.
inline constexpr eng::Color TONE_LOW{1, 0, 1, 1};
inline constexpr eng::Color TONE_MID{0, 1, 1, 1};
inline constexpr eng::Color TONE_HIGH{1, 1, 0, 1};

inline constexpr std::string_view POPUP_WINDOW_PICTURE = "UI/Assets/panel_frame.png";
inline constexpr float POPUP_WINDOW_MARGIN = 12;  // the panel frame's border
// The arrow under a pop-up pointing down at what it is about, and its tone-lower variant.
inline constexpr std::string_view POP_ARROW_PICTURE = "UI/Assets/Panels/i3c-sprite-pop-arrow.png";
inline constexpr std::string_view POP_ARROW_LOW_PICTURE = "UI/Assets/Panels/i3c-sprite-pop-arrow-low.png";
inline constexpr eng::Vec2 POP_ARROW_SIZE{33, 18};

eng::NinePatchRect* add_popup_window(eng::Node& parent, std::string name, eng::Rect2 rect,
                                     std::string_view picture = POPUP_WINDOW_PICTURE,
                                     float margin = POPUP_WINDOW_MARGIN);
eng::TextureRect* add_popup_picture(eng::Node& parent, std::string name, std::string_view picture, eng::Rect2 rect);

// Plays `preferred` when the sheet has it, else the sheet's first animation (our sheets name their
// loops in lower case); nothing without a sheet.
void play_sheet_animation(eng::AnimatedSprite& sprite, const std::string& preferred);

}  // namespace game
