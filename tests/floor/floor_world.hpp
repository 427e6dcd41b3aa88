#pragma once
// A headless Game with the floor services, and the three views of a floor added the way the main
// game screen adds them: visibility mask, fog, lit, one after another in one frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"
#include "floor/map_chunk.hpp"
#include "support/game_driver.hpp"

namespace floor_test {

struct FloorViews {
    game::FloorRoot* mask = nullptr;
    game::FloorRoot* fog = nullptr;
    game::FloorRoot* lit = nullptr;
    std::vector<game::FloorRoot*> all() const { return {mask, fog, lit}; }
};

struct FloorWorld {
    // Declared first, so it outlives the tree's rooms.
    game::FloorServices services{game::ResourceCache::default_res_root()};
    std::unique_ptr<testing_support::GameDriver> driver = testing_support::GameDriver::with_game();

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::GameProgress& progress() { return game().game_progress(); }
    game::RecordingDungeonScreen& dungeon() {
        return static_cast<game::RecordingDungeonScreen&>(game().dungeon_screens());
    }
    game::MasterGridManager& grid() { return services.master_grid_manager; }

    // A seeded floor (the tutorial already done) of this seed and size.
    void seeded(int seed, int size) {
        progress().tutorial_floor_complete = true;
        progress().v1_current_floor = 2;
        manager().current_dungeon_seed = seed;
        manager().current_map_size = size;
    }

    game::FloorRoot* add_view(const std::string& view, bool waits = true, eng::Node* under = nullptr) {
        auto root = std::make_unique<game::FloorRoot>(game(), services);
        root->lit_version = view == "lit";
        root->fog_version = view == "fog";
        root->visibility_mask_version = view == "mask";
        root->minimap_version = view == "minimap";
        root->frame_waits = waits;
        return static_cast<game::FloorRoot*>((under ? under : driver->root())->add_child(std::move(root)));
    }
    FloorViews add_views(bool waits = true) {
        FloorViews v;
        v.mask = add_view("mask", waits);
        v.fog = add_view("fog", waits);
        v.lit = add_view("lit", waits);
        return v;
    }
    // Runs frames until the lit view has handled its floor; false after a minute of frames.
    bool complete(const FloorViews& v) {
        return driver->run_until([&] { return v.lit->floor_complete(); }, 60.0);
    }
    void free_views(const FloorViews& v) {
        for (game::FloorRoot* r : v.all()) r->queue_free();
        driver->step();
    }
};

// Every room and hallway a view holds, by name ("Chunk_1_2", "Hallway_V_2_0"), with its chunk path.
inline std::vector<std::string> view_contents(const game::FloorRoot& root) {
    std::vector<std::string> out;
    for (const auto& child : root.chunk_holder()->children()) {
        if (child->is_queued_for_deletion()) continue;
        const auto* room = dynamic_cast<const game::MapChunk*>(child.get());
        out.push_back(child->name() + " " + (room ? room->resource_path() : std::string("?")));
    }
    return out;
}

}  // namespace floor_test
