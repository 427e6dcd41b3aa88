#pragma once
// A standing floor with the map's characters placed beside the hero's stand-in body, and the
// dialogs they open answered the way a player answers them.
#include <vector>

#include "core/services/analytics_service.hpp"
#include "object_world.hpp"

namespace dungeon_test {

struct NpcWorld : ObjectWorld {
    // The floor's enemies out of the way, so no draw but the characters' takes the scripted values.
    bool start_quiet() {
        if (!start()) return false;
        for (eng::Node* n : driver->tree().get_nodes_in_group("enemy_actor")) n->queue_free();
        driver->step();
        return true;
    }
    std::vector<game::OverlayMessage*> dialogs() {
        std::vector<game::OverlayMessage*> out;
        eng::Node* canvas = driver->tree().get_first_node_in_group(std::string(game::OverlayCanvasLayer::GROUP));
        if (!canvas) return out;
        for (const auto& child : canvas->children())
            if (auto* d = dynamic_cast<game::OverlayMessage*>(child.get()); d && !d->is_queued_for_deletion())
                out.push_back(d);
        return out;
    }
    game::OverlayMessage* dialog() {
        std::vector<game::OverlayMessage*> all = dialogs();
        return all.empty() ? nullptr : all.back();
    }
    // Takes the focused option of the dialog standing now once its text is shown; true once it slid out.
    bool answer_dialog() {
        game::OverlayMessage* d = dialog();
        if (!d) return false;
        if (!driver->run_until([&] { return dialog_waiting(); }, 10.0)) return false;
        driver->tap("interact");
        return driver->run_until([&] { return dialog() != d; }, 10.0);
    }
    game::RecordingAnalytics& analytics() { return dynamic_cast<game::RecordingAnalytics&>(game().analytics()); }
    game::Character& hero() { return *manager().hero; }
};

}  // namespace dungeon_test
