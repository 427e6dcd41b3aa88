#pragma once
// What the item widgets, the bag and the chest window share: the three tints of their texts, the
// slot frame of their buttons, one-shot animations, the owning pointer of an item the bus names,
// and releasing the interface focus.
#include <memory>

#include "engine/button.hpp"
#include "engine/sprite.hpp"

namespace game {

class GameManager;
class Item;

inline constexpr eng::Color MAGENTA{1, 0, 1, 1};
inline constexpr eng::Color CYAN{0, 1, 1, 1};
inline constexpr eng::Color YELLOW{1, 1, 0, 1};

// The slot frame behind a bag button or the chest's skip: frame 0 at rest, frame 1 under the
// pointer or the focus.
inline constexpr const char* SLOT_FRAME_PICTURE = "UI/ItemSelection/slot_frame.png";
void style_slot_button(eng::Button& button);

// The frames of `sheet` with its tag `animation` playing once instead of looping.
std::shared_ptr<const eng::SpriteFrames> frames_playing_once(const char* sheet, const char* animation);

// The owning pointer of an item the bus names: the hero's bag item or the chest item waiting for the
// full bag. Any other is shown without being kept alive (its owner outlives the showing).
std::shared_ptr<Item> held_item(const GameManager& manager, Item* item);

// Whatever control has the interface focus loses it; nothing outside a tree.
void release_interface_focus(eng::Node& any_node);

}  // namespace game
