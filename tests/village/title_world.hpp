#pragma once
// A headless Game with the composition root's services and its first screen: the splash opens on
// start(), and everything above the map (the title, the pause menu, the compendiums) comes from the
// scene catalogue as in play. Two worlds may share a data folder, as two launches of the game do.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/composition.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/platform.hpp"
#include "engine/scene_tree.hpp"
#include "support/game_driver.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "village/menus/pause_menu.hpp"
#include "village/title/splash_screen.hpp"
#include "village/title/title_screen.hpp"

namespace village_test {

using State = game::GameState::State;
using ESCState = game::GameState::ESCState;

struct TitleWorld {
    // Declared first: outlives the Game.
    app::GameServices services;
    std::unique_ptr<testing_support::GameDriver> driver;

    // `data_dir` empty: a folder of the driver's own. `recording_audio`: the recording stand-in
    // takes the sounds instead of the audio manager, so a test can read what was played.
    explicit TitleWorld(const std::filesystem::path& data_dir = {}, bool recording_audio = false)
        : services({.audio_device = false, .analytics = false, .first_screen = true}) {
        game::GameOptions options;
        options.services = services.factories();
        if (recording_audio) options.services.audio = {};
        options.data_dir = data_dir;
        driver = testing_support::GameDriver::with_game(std::move(options));
    }

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::GameProgress& progress() { return game().game_progress(); }
    game::SceneLoader& loader() { return static_cast<game::SceneLoader&>(game().dungeon_screens()); }
    game::MainGameScreen* screen() { return loader().screen(); }
    eng::NullPlatform& platform() { return static_cast<eng::NullPlatform&>(services.platform()); }
    State state() { return manager().state.current_state(); }

    // The first node of type T directly under the root, not queued to go.
    template <class T>
    T* top() {
        for (const auto& child : driver->root()->children())
            if (auto* t = dynamic_cast<T*>(child.get()); t && !child->is_queued_for_deletion()) return t;
        return nullptr;
    }
    template <class T>
    int count_top() {
        int n = 0;
        for (const auto& child : driver->root()->children())
            if (dynamic_cast<T*>(child.get()) && !child->is_queued_for_deletion()) ++n;
        return n;
    }
    game::SplashScreen* splash() { return top<game::SplashScreen>(); }
    game::TitleScreen* title() { return top<game::TitleScreen>(); }
    game::PauseMenu* menu() { return top<game::PauseMenu>(); }

    // Splash skipped, the title standing with its first focus given.
    game::TitleScreen* to_title() {
        game().start();
        driver->step();
        driver->tap("interact");
        driver->step(2);
        return title();
    }
    // A save file as a previous launch left it.
    void write_save(bool tutorial_done) {
        progress().tutorial_floor_complete = tutorial_done;
        bool done = false;
        auto save = [](game::GameProgress& p, bool& d) -> eng::Task<> {
            co_await p.save_game();
            d = true;
        };
        (void)save(progress(), done);
        ASSERT_TRUE(driver->run_until([&] { return done; }, 5.0));
    }
    // How often the sound of `slot` was played; the world must record its sounds.
    std::size_t sounds(std::string_view slot) {
        std::size_t n = 0;
        for (const game::ServiceCall& c : dynamic_cast<game::RecordingAudio&>(game().audio()).calls())
            n += c.name == "play_sfx" && c.args == std::string(slot) ? 1 : 0;
        return n;
    }
    static bool save_exists() { return std::filesystem::exists(game::GameProgress::save_path()); }

    // The main game screen entered the way the title hands over, on the village (tutorial done)
    // with the map in play; the pause menu stands beside it.
    bool into_village() {
        // The title's starts free it as they hand over.
        if (game::TitleScreen* t = title()) t->queue_free();
        driver->step();
        progress().tutorial_floor_complete = true;
        progress().tutorial_npc_intro_dialogue_finished = true;
        manager().set_hero();
        manager().new_run();
        loader().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN, game::GameManager::DEFAULT_DUNGEON_MAP);
        auto in_play = [&] { return driver->saw("village_screen_loaded") && state() == State::EXPLORE; };
        if (!play_until(in_play, 30.0)) return false;
        // The village's arrival (its wipe and greetings) played out.
        play_until([] { return false; }, 3.0);
        return play_until(in_play, 30.0) && menu() != nullptr;
    }
    // A dialog whose option has the focus, anywhere in the tree.
    bool dialog_waiting() {
        for (eng::Node* n : driver->tree().nodes_in_order()) {
            auto* dialog = dynamic_cast<game::OverlayMessage*>(n);
            if (!dialog || dialog->closing()) continue;
            for (game::OptionButton* option : dialog->option_buttons())
                if (option->has_focus()) return true;
        }
        return false;
    }
    // Runs until `done`, answering every dialog and the class select met on the way with "interact",
    // as a player reads on and takes the first class.
    bool play_until(const std::function<bool()>& done, double seconds) {
        bool holding = false;
        return driver->run_until(
            [&] {
                if (holding) {
                    driver->release("interact");
                    holding = false;
                } else if (dialog_waiting() || (state() == State::CLASS_SELECT && !manager().input_locked)) {
                    driver->press("interact");
                    holding = true;
                }
                return done();
            },
            seconds);
    }

    // Gives the focus to `control` and presses "interact" once, as a player on that control does.
    void press_focused(eng::Control* control) {
        control->grab_focus();
        driver->tap("interact");
    }
};

}  // namespace village_test
