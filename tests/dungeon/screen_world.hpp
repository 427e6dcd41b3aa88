#pragma once
// A headless Game on the virtual clock with the composition root's services (the real audio
// manager on an unheard mixer, the scene loader, the screen's parts), and the main game screen
// entered the way the title screen enters it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/composition.hpp"
#include "app/screen_parts.hpp"
#include "audio/audio_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_root.hpp"
#include "hud/run_arc/class_select_screen.hpp"
#include "support/game_driver.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/theme_manager.hpp"

namespace dungeon_test {

// The class select of a new run on the overlay canvas, not on its way out; null when none is open.
inline game::ClassSelectScreen* class_select(eng::SceneTree& tree) {
    // Any overlay layer: a screen on its way out may still hold one.
    for (eng::Node* canvas : tree.get_nodes_in_group(std::string(game::OverlayCanvasLayer::GROUP)))
        for (const auto& child : canvas->children())
            if (auto* select = dynamic_cast<game::ClassSelectScreen*>(child.get());
                select && !select->is_queued_for_deletion())
                return select;
    return nullptr;
}
// It is open, its slide over, and nothing is chosen yet.
inline bool class_select_waiting(testing_support::GameDriver& driver) {
    game::ClassSelectScreen* select = class_select(driver.tree());
    return select && !select->choosing() && !driver.game().game_manager().input_locked;
}
// Chooses the knight as a player would once the screen waits; false when none came within 20 s or
// it did not close.
inline bool choose_class(testing_support::GameDriver& driver) {
    if (!driver.run_until([&] { return class_select_waiting(driver); }, 20.0)) return false;
    driver.tap("interact");
    return driver.run_until([&] { return !class_select(driver.tree()); }, 5.0);
}

struct ScreenWorldOptions {
    bool mobile = false;  // as on a phone or tablet
    // The recording stand-in takes the sounds instead of the audio manager, so a test can read what
    // was played (the screen then plays no music).
    bool recording_audio = false;
};

struct ScreenWorld {
    // Declared first: outlives the Game.
    app::GameServices services;
    std::unique_ptr<testing_support::GameDriver> driver;

    explicit ScreenWorld(const std::function<void(eng::ScriptedRng&)>& before = {}, ScreenWorldOptions world = {})
        : services({.audio_device = false, .analytics = false, .first_screen = false, .mobile = world.mobile}) {
        game::GameOptions options;
        options.services = services.factories();
        if (world.recording_audio) options.services.audio = {};
        driver = testing_support::GameDriver::with_game(std::move(options), before);
    }

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::GameProgress& progress() { return game().game_progress(); }
    game::SceneLoader& loader() { return static_cast<game::SceneLoader&>(game().dungeon_screens()); }
    game::MainGameScreen* screen() { return loader().screen(); }
    game::AudioManager& audio() { return *game::AudioManager::of(game()); }
    game::GameState::State state() { return manager().state.current_state(); }

    // A hero and a run, then the screen, as the title's New game or Continue hand over.
    game::MainGameScreen* enter(bool tutorial_done) {
        driver->step();  // the first frame: the music's boot track, as in play
        progress().tutorial_floor_complete = tutorial_done;
        // A save past the tutorial has been told its end.
        progress().tutorial_npc_intro_dialogue_finished = tutorial_done;
        manager().set_hero();
        manager().new_run();
        loader().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN, game::GameManager::DEFAULT_DUNGEON_MAP);
        return screen();
    }
    // Runs until the wipe has opened on the map; false after a minute. A dialog of the overlay canvas
    // met on the way (the dungeon introduction) is answered as a player would, with "interact", and
    // so is the class select of a new run (it comes the frame after the village's wipe has opened,
    // so exploring counts once it has lasted two frames without one).
    bool until_explore() {
        bool holding = false;
        int calm_frames = 0;
        return driver->run_until(
            [&] {
                if (holding) {
                    driver->release("interact");
                    holding = false;
                } else if (dialog_waiting() || class_select_waiting()) {
                    driver->press("interact");
                    holding = true;
                }
                const bool exploring = state() == game::GameState::State::EXPLORE && !class_select();
                calm_frames = exploring ? calm_frames + 1 : 0;
                return calm_frames >= 2;
            },
            60.0);
    }
    bool class_select_waiting() { return dungeon_test::class_select_waiting(*driver); }
    // A dialog on the overlay canvas whose options have the focus.
    bool dialog_waiting() {
        eng::Node* canvas = driver->tree().get_first_node_in_group(std::string(game::OverlayCanvasLayer::GROUP));
        if (!canvas) return false;
        for (const auto& child : canvas->children()) {
            auto* dialog = dynamic_cast<game::OverlayMessage*>(child.get());
            if (!dialog || dialog->closing()) continue;
            for (game::OptionButton* option : dialog->option_buttons())
                if (option->has_focus()) return true;
        }
        return false;
    }
    game::ClassSelectScreen* class_select() { return dungeon_test::class_select(driver->tree()); }
    bool choose_class() { return dungeon_test::choose_class(*driver); }
    // The lit view's floor root standing now (not one queued to go).
    game::FloorRoot* lit_floor() {
        for (const auto& child : screen()->lit_container()->children())
            if (!child->is_queued_for_deletion()) return dynamic_cast<game::FloorRoot*>(child.get());
        return nullptr;
    }
    // From the village (tutorial done), once its wipe has opened as the village exit waits for,
    // into a standing floor with the map in play.
    bool into_dungeon() {
        enter(true);
        if (!driver->run_until([&] { return driver->saw("village_screen_loaded"); }, 10.0) || !until_explore())
            return false;
        bus().load_dungeon_screen.emit();
        return driver->run_until([&] { return lit_floor() && lit_floor()->floor_complete(); }, 60.0) && until_explore();
    }
};

}  // namespace dungeon_test
