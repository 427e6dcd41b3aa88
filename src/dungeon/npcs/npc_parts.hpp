#pragma once
// What the map's characters share: the dialog they open on the overlay canvas, the scene root their
// shop windows go under, and the stock a dungeon vendor hands to its shop window (which the
// village layer builds, so the vendor reaches it through this small interface).
#include <memory>
#include <string_view>

#include "core/global_enums.hpp"
#include "engine/node.hpp"

namespace game {

class Game;
class OverlayMessage;
class ThemeManager;

// A new dialog under the first node of the group "overlay_message_canvas"; null (with a console
// error) when no such canvas stands.
OverlayMessage* open_npc_dialog(Game& game, ThemeManager& theme);

// The scene root above `node` (the main game screen), or the top of its tree.
eng::Node& scene_root_of(eng::Node& node);

// The counts of a dungeon vendor's shop, by the names of its fields.
struct ConsumableStock {
    int pocket_portal_stock = 0;
    int healing_potion_stock = 0;
    int basic_key_stock = 0;

    // The counter of `kind`; null for a kind the vendor does not sell.
    int* counter(GlobalEnums::ConsumableItem kind);
};

// A shop window that takes its counts from the character that opened it: a node that is also this.
class StockedShop {
public:
    virtual ~StockedShop() = default;
    virtual void set_stock(const ConsumableStock& stock) = 0;
};

}  // namespace game
