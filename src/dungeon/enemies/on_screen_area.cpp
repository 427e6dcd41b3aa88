#include "dungeon/enemies/on_screen_area.hpp"

#include "dungeon/enemies/enemy_actor.hpp"
#include "floor/floor_root.hpp"

namespace game {

OnScreenArea::OnScreenArea() : eng::Area2D("OnScreenArea") {
    set_size(SIZE);
    set_offset(SIZE * -0.5f);
    set_collision_layer(EnemyActor::ON_SCREEN_LAYER);
    set_collision_mask(0);
    set_monitoring(false);
}

void OnScreenArea::enter_tree() {
    // Only the lit view holds enemies; the other views' cameras carry none.
    for (eng::Node* n = parent(); n; n = n->parent()) {
        if (auto* root = dynamic_cast<FloorRoot*>(n)) {
            if (!root->is_lit_view()) {
                queue_free();
                return;
            }
            break;
        }
    }
    add_to_group("on_screen_area");
}

}  // namespace game
