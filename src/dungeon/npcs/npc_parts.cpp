/*
 * Lets the characters open a dialog on the overlay canvas, find the scene root and reach a stock
 * count by item kind.
 */
#include "dungeon/npcs/npc_parts.hpp"

#include <string>

#include "core/game.hpp"
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "ui/dialog/overlay_message.hpp"

namespace game {

OverlayMessage* open_npc_dialog(Game& game, ThemeManager& theme) {
    eng::Node* canvas = game.tree().get_first_node_in_group(std::string(OverlayCanvasLayer::GROUP));
    if (!canvas) {
        eng::log_error("Dungeon", "no overlay message canvas stands for the character's dialog");
        return nullptr;
    }
    // The canvas takes ownership of the dialog; callers get a plain pointer and must not delete
    // it.
    return static_cast<OverlayMessage*>(canvas->add_child(std::make_unique<OverlayMessage>(game, theme)));
}

eng::Node& scene_root_of(eng::Node& node) {
    // The search starts at the node itself, so a node that is a scene root or has no parent is its
    // own answer.
    eng::Node* root = &node;
    while (root->parent() && !root->is_scene_root()) root = root->parent();
    return *root;
}

// The pointer leads into this stock, so writing through it changes the count, and it is valid only
// while the stock lives.
int* ConsumableStock::counter(GlobalEnums::ConsumableItem kind) {
    using Kind = GlobalEnums::ConsumableItem;
    switch (kind) {
        case Kind::PORTAL:
            return &pocket_portal_stock;
        case Kind::HEALING_POTION:
            return &healing_potion_stock;
        case Kind::BASIC_KEY:
            return &basic_key_stock;
        default:
            return nullptr;
    }
}

}  // namespace game
