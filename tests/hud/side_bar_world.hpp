#pragma once
// A headless Game with the composition root's services (so the scene catalogue is filled) and a
// run's hero, with side-bar scenes made by their paths and put in the tree the way the main game
// screen places them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/composition.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "support/game_driver.hpp"
#include "ui/scene_catalogue.hpp"

namespace hud_test {

struct SideBarWorld {
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<testing_support::GameDriver> driver;

    SideBarWorld() {
        game::GameOptions options;
        options.services = services.factories();
        options.services.audio = {};  // the recording stand-in, so tests read the sounds asked for
        driver = testing_support::GameDriver::with_game(std::move(options));
        driver->step();
        manager().set_hero();
        manager().new_run();
    }
    ~SideBarWorld() {
        // The scenes go before the theme manager they use.
        while (driver->root()->child_count() > 0) driver->root()->remove_child(driver->root()->child(0));
    }

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::GameProgress& progress() { return game().game_progress(); }
    game::Character& hero() { return *manager().hero; }

    // The first node of this type under `from`.
    template <class T>
    static T* find(eng::Node* from) {
        if (auto* t = dynamic_cast<T*>(from)) return t;
        for (const auto& child : from->children())
            if (T* t = find<T>(child.get())) return t;
        return nullptr;
    }
    // The scene made from its path and put in the tree; the first node of type T in it.
    template <class T>
    T* place(std::string_view path) {
        std::unique_ptr<eng::Node> scene = services.scenes().instantiate(path);
        EXPECT_TRUE(scene) << path;
        eng::Node* node = driver->root()->add_child(std::move(scene));
        driver->step();
        return find<T>(node);
    }
};

}  // namespace hud_test
