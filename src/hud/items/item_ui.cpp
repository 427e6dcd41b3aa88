/*
 * Small stateless helpers that the item screens call on their own: styling a button, copying
 * animation frames, finding an item's owner and dropping the focus.
 */
#include "hud/items/item_ui.hpp"

#include "core/character.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "engine/gui.hpp"
#include "engine/scene_tree.hpp"
#include "engine/style_box.hpp"

namespace game {

void style_slot_button(eng::Button& button) {
    constexpr float FRAME_SIDE = 48;
    constexpr float PATCH = 12;
    auto frame = [](int n) {
        eng::StyleBox style;
        style.texture = SLOT_FRAME_PICTURE;
        // The frames lie side by side in one picture, so frame 1 starts at x = 48.
        style.region = {{n * FRAME_SIDE, 0}, {FRAME_SIDE, FRAME_SIDE}};
        style.margins = {PATCH, PATCH, PATCH, PATCH};
        return style;
    };
    for (eng::ButtonState s : {eng::ButtonState::NORMAL, eng::ButtonState::PRESSED, eng::ButtonState::DISABLED})
        button.add_theme_style_override(eng::button_state_name(s), frame(0));
    for (eng::ButtonState s : {eng::ButtonState::HOVER, eng::ButtonState::FOCUS})
        button.add_theme_style_override(eng::button_state_name(s), frame(1));
}

std::shared_ptr<const eng::SpriteFrames> frames_playing_once(const char* sheet, const char* animation) {
    // Copied before the change, so the loaded frames keep their own loop setting for other users.
    auto frames = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(sheet));
    frames->set_loop(animation, false);
    return frames;
}

std::shared_ptr<Item> held_item(const GameManager& manager, Item* item) {
    if (!item) return nullptr;
    if (manager.temp_item.get() == item) return manager.temp_item;
    if (manager.hero && manager.hero->inventory)
        for (const auto& owned : manager.hero->inventory->items)
            if (owned.get() == item) return owned;
    // The aliasing constructor with an empty owner gives a pointer that tests as non-null but has
    // a use count of 0, so it must not be kept longer than the item itself lives.
    return std::shared_ptr<Item>(std::shared_ptr<Item>{}, item);
}

void release_interface_focus(eng::Node& any_node) {
    // Checked first because the focus owner is reached through the tree.
    if (!any_node.is_inside_tree()) return;
    if (eng::Control* owner = any_node.tree()->gui().focus_owner()) owner->release_focus();
}

}  // namespace game
