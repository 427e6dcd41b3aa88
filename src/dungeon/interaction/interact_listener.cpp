/*
 * Hears trigger ids on the signal bus from ready() on, narrows the group "door" to live targets
 * with that id, and activates a single one drawn from the game's generator.
 */
#include "dungeon/interaction/interact_listener.hpp"

#include <vector>

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game {

InteractListenerManager::InteractListenerManager(Game& game) : eng::Node("InteractListenerManager"), game_(game) {}

void InteractListenerManager::ready() {
    game_.signal_bus().trigger_activated.connect([this](const std::string& id) { _on_trigger_activated(id); }, this);
}

void InteractListenerManager::_on_trigger_activated(const std::string& trigger_id) {
    if (!tree()) return;
    std::vector<TriggerTarget*> doors;
    for (eng::Node* n : tree()->get_nodes_in_group("door")) {
        auto* door = dynamic_cast<TriggerTarget*>(n);
        // A door queued for deletion may still be found in the group, and must not take the draw
        // from a live one.
        if (door && !n->is_queued_for_deletion() && door->target_trigger_id() == trigger_id) doors.push_back(door);
    }
    // Without a match nothing is drawn; the pick below is dereferenced and needs a non-empty list.
    if (doors.empty()) return;
    (*game_.rng().pick(doors))->_on_trigger_activated();
}

}  // namespace game
