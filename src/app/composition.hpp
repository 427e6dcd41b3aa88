#pragma once
// The composition root: what the Game's services run on (the mixer and its device, the HTTPS
// client, the floor services, the screen parts) and the factories that hand the real services to
// the Game. Built before the Game and destroyed after it.
#include <memory>

#include "core/game.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "floor/floor_services.hpp"
#include "ui/scene_catalogue.hpp"

namespace eng {
class AudioDevice;
class HttpClient;
class Platform;
class SystemPointer;
}  // namespace eng

namespace game {
class DungeonMapScene;
class DungeonObjectFactory;
class ExitObjectFactory;
class FloorEventManager;
class NpcObjectFactory;
class ThemeManager;
}  // namespace game

namespace app {

class AppScreenParts;
class ChestWindowScene;

struct CompositionOptions {
    bool audio_device = true;  // false: the mixer runs unheard (headless runs, tests)
    bool analytics = true;     // false: the recording stand-in (tests that send nothing)
    bool first_screen = true;  // false: the recording stand-in; the caller opens a screen itself
    bool mobile = false;       // a phone or tablet (eng::Platform::is_mobile): touch controls show
    bool seeded_rng = false;   // the gameplay source was seeded at launch (--seed): reseeds draw from it
    // The machine and its pointer, which must outlive the services; null: stand-ins of our own
    // (no browser, no window, no pointer).
    eng::Platform* platform = nullptr;
    eng::SystemPointer* system_pointer = nullptr;
};

class GameServices {
public:
    explicit GameServices(CompositionOptions options = {});
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const CompositionOptions& options() const { return options_; }
    // For GameOptions::services; the Game must go before this object.
    game::ServiceFactories factories();

    eng::AudioMixer& mixer() { return mixer_; }
    game::FloorServices& floor() { return floor_; }
    // Null until the Game has been built with factories().
    game::ThemeManager* theme() const { return theme_.get(); }
    AppScreenParts* parts() const { return parts_.get(); }
    game::DungeonMapScene* dungeon_map() const { return dungeon_map_.get(); }
    game::FloorEventManager* floor_events() const { return floor_events_.get(); }
    // What the chests open: the catalogue's chest window.
    ChestWindowScene& chest_window() { return *chest_window_; }
    // The scenes of the screens above the map, filled when the Game's screens are made.
    game::SceneCatalogue& scenes() { return scenes_; }
    eng::Platform& platform() { return *platform_; }
    eng::SystemPointer& system_pointer() { return *system_pointer_; }

private:
    CompositionOptions options_;
    eng::AudioMixer mixer_;
    std::unique_ptr<eng::AudioDevice> device_;
    std::unique_ptr<eng::HttpClient> http_;
    game::FloorServices floor_;
    game::SceneCatalogue scenes_;
    std::unique_ptr<eng::Platform> own_platform_;
    std::unique_ptr<eng::SystemPointer> own_pointer_;
    eng::Platform* platform_ = nullptr;
    eng::SystemPointer* system_pointer_ = nullptr;
    // Made with the Game (they hold on to it or to its resources).
    std::unique_ptr<game::ThemeManager> theme_;
    std::unique_ptr<AppScreenParts> parts_;
    std::unique_ptr<game::FloorEventManager> floor_events_;
    std::unique_ptr<ChestWindowScene> chest_window_;
    std::unique_ptr<game::DungeonObjectFactory> map_objects_;
    std::unique_ptr<game::NpcObjectFactory> npc_objects_;
    std::unique_ptr<game::ExitObjectFactory> exit_objects_;
    std::unique_ptr<game::DungeonMapScene> dungeon_map_;
};

}  // namespace app
