#pragma once
// The hero's eight-slot bag: the equipped items in order, the usable slots first and the locked ones
// after them, each locked slot opening with an animation. It is also the second half of the loot
// swap: with the bag full, the player picks here the item a chest's item replaces.
#include <array>
#include <memory>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace game {

class Game;
class Item;
class ItemSelection;
class ThemeManager;

class ItemBag : public eng::Control {
public:
    static constexpr int SLOT_COUNT = 8;
    static constexpr int COLUMNS = 4;
    static constexpr int SEPARATION = 8;
    static constexpr float BUTTON_SIDE = 104;
    static constexpr int TEXT_FONT_SIZE = 16;
    static constexpr const char* UNLOCK_SHEET = "UI/ItemSelection/slot_unlock.png";
    static constexpr const char* UNLOCK_ANIMATION = "unlock";
    static constexpr const char* SELECTED_PICTURE = "UI/ItemSelection/slot_selected.png";
    static constexpr const char* EMPTY_TEXT = "equipment_empty";
    static constexpr const char* EMPTY_VARIATION = "Button_Equip_Empty_i3c";
    static constexpr const char* ITEM_VARIATION = "Button_Equip_i3c";

    // Both must outlive the bag.
    ItemBag(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "ItemBag"; }

    // The full build: usable and locked slots from the bag's capacity, then the hero's items in order.
    void setup_item_bag();
    // Shows the item in the first empty slot; nothing when none is empty.
    void add_item(std::shared_ptr<Item> item);
    // Opens the first locked slot, once its animation has played.
    void unlock_slot();

    eng::Button* button(int i) const { return slots_[static_cast<std::size_t>(i)].button; }
    ItemSelection* slot(int i) const { return slots_[static_cast<std::size_t>(i)].slot; }
    eng::AnimatedSprite* unlocked_sprite(int i) const { return slots_[static_cast<std::size_t>(i)].unlocked; }
    eng::TextureRect* selected_marker(int i) const { return slots_[static_cast<std::size_t>(i)].selected; }

protected:
    void ready() override;

private:
    struct Slot {
        eng::Button* button = nullptr;
        eng::AnimatedSprite* unlocked = nullptr;
        eng::TextureRect* selected = nullptr;
        ItemSelection* slot = nullptr;
    };
    void build_slot(int i, eng::Control& grid);
    void set_usable(Slot& s);
    void set_locked(Slot& s);
    void connect_slot(int i);

    // Hover and focus of slot i; `focus` tells a focus change from the pointer's.
    void on_slot_entered(int i, bool focus);
    void on_slot_exited(int i, bool focus);
    void on_slot_pressed(int i);
    // The chest's item waits for a slot: the usable buttons take the focus, the first one first.
    void full_select(Item* item);
    void cancel_swap();
    void deselect_all();
    void set_all_buttons(std::string_view state);
    void on_unlock_finished();

    Game& game_;
    ThemeManager& theme_;
    std::array<Slot, SLOT_COUNT> slots_{};
    bool connected_ = false;
    int unlock_requests_ = 0;  // requests answered by the animation now playing
};

}  // namespace game
