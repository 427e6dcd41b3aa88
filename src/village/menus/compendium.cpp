/*
 * Turns an unhandled cancel or Escape press into the `closed` signal and marks it handled; a
 * hidden window, or one already queued for deletion, lets the press through.
 */
#include "village/menus/compendium.hpp"

#include "engine/input.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"

namespace game {

void Compendium::listen_for_cancel() {
    tree()->input().add_unhandled_listener(
        [this](eng::InputEvent& ev) {
            if (!is_visible_in_tree() || is_queued_for_deletion()) return false;
            if (!ev.is_action_pressed("ui_cancel") && !ev.is_action_pressed("esc_menu")) return false;
            ev.set_handled();
            closed.emit();
            return true;
        },
        this);
}

}  // namespace game
