#pragma once
// The main game screen with the real village in its village view, entered as the title hands a
// run over, and the hero walked about the village by the direction actions a player presses.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/quest_manager.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/screen_world.hpp"
#include "floor/master_grid_manager.hpp"
#include "village/hub/village_actor.hpp"
#include "village/hub/village_screen.hpp"

namespace village_test {

struct VillageWorld : dungeon_test::ScreenWorld {
    using dungeon_test::ScreenWorld::ScreenWorld;

    game::VillageScreen* village() {
        if (!screen()) return nullptr;
        for (const auto& child : screen()->village_container()->children())
            if (!child->is_queued_for_deletion())
                if (auto* v = dynamic_cast<game::VillageScreen*>(child.get())) return v;
        return nullptr;
    }
    game::HeroActor* hero() { return village() ? village()->hero() : nullptr; }
    eng::Vec2i hero_tile() { return game::MasterGridManager::world_pos_to_world_tile(hero()->global_position()); }

    // A new run's arrival with this population, until the village is in play.
    bool arrive(std::int64_t population, bool tutorial_done = true) {
        driver->step();
        progress().v1_population = population;
        // As the title's Continue starts a run: the quests afresh.
        progress().tutorial_floor_complete = true;
        game().quest_manager().new_run();
        enter(true);
        if (!driver->run_until([&] { return village() != nullptr; }, 10.0) || !until_explore()) return false;
        if (tutorial_done) return true;
        // A visit before the tutorial's end (the main screen itself opens on the introduction then).
        progress().tutorial_floor_complete = false;
        bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::STORY);
        driver->step();
        return driver->run_until([&] { return village() != nullptr; }, 10.0) && until_explore();
    }

    // One tile's step per tap, each given time to slide.
    void walk(std::string_view action, int tiles) {
        for (int i = 0; i < tiles; ++i) {
            driver->tap(action);
            driver->run_for(0.4);
        }
    }

    template <class T>
    T* overlay() {
        for (const auto& child : driver->root()->children())
            if (!child->is_queued_for_deletion())
                if (auto* o = dynamic_cast<T*>(child.get())) return o;
        return nullptr;
    }
};

}  // namespace village_test
