/*
 * Connects the Game to the real services. The constructor settles the platform, the pointer and
 * the sound output; factories() then returns closures which the Game calls with itself, and these
 * fill the members the accessors hand out. The closures capture `this`, so the object must outlive
 * their use. The dungeon screens closure does most of the work: it makes the themes, fills the
 * scene catalogue and builds the map's object factories. The chest window and the first screen
 * hold that same catalogue by reference and look their scenes up when they open.
 */
#include "app/composition.hpp"

#include <SDL.h>

#include "app/chest_window_scene.hpp"
#include "app/first_screen.hpp"
#include "app/run_arc_screens.hpp"
#include "app/scene_registry.hpp"
#include "app/screen_parts.hpp"
#include "audio/audio_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/services/run_screens_service.hpp"
#include "devtools/scribe.hpp"
#include "dungeon/dungeon_map_scene.hpp"
#include "dungeon/exits/exit_object_factory.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/npcs/npc_object_factory.hpp"
#include "dungeon/objects/dungeon_object_factory.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/console.hpp"
#include "engine/media/audio/audio_device.hpp"
#include "engine/media/curl_http_client.hpp"
#include "engine/platform.hpp"
#include "engine/settings.hpp"
#include "engine/system_pointer.hpp"
#include "ui/animator.hpp"
#include "ui/fonts/font_manager.hpp"
#include "ui/theme_manager.hpp"

namespace app {

namespace {

// A machine without a sound card plays on unheard, which is no fault of the run.
bool has_sound_card() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log_warn("Audio", "no audio driver; playing without sound");
        return false;
    }
    // The 0 asks for playback devices, not recording ones. The count needs the audio subsystem up;
    // SDL counts its starts, so the quit below undoes just the one made here.
    const int cards = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (cards == 0) eng::log_warn("Audio", "no sound card found; playing without sound");
    // -1: the driver cannot list its cards; opening the default one is still worth a try.
    return cards != 0;
}

}  // namespace

// The chest window takes the catalogue while it is still empty, which works because it looks its
// scene up at instantiate(). scenes_ is declared before chest_window_, so it is built first and
// destroyed last.
GameServices::GameServices(CompositionOptions options)
    : options_(options),
      floor_(game::ResourceCache::default_res_root()),
      chest_window_(std::make_unique<ChestWindowScene>(scenes_)) {
    if (!options_.platform) own_platform_ = std::make_unique<eng::NullPlatform>(options_.mobile);
    if (!options_.system_pointer) own_pointer_ = std::make_unique<eng::NullSystemPointer>();
    platform_ = options_.platform ? options_.platform : own_platform_.get();
    system_pointer_ = options_.system_pointer ? options_.system_pointer : own_pointer_.get();
    // The option is tested first, so a run that wants no sound never starts SDL audio to look for
    // cards.
    if (options_.audio_device && has_sound_card()) {
        device_ = std::make_unique<eng::AudioDevice>(mixer_);
        // A card that will not open is reported; the mixer then carries on unheard.
        device_->open();
    }
}

GameServices::~GameServices() {
    // The destructor body runs before the members go, so the device closes while the mixer it was
    // built on still exists. It is null when sound was off or no card was found.
    if (device_) device_->close();
}

game::ServiceFactories GameServices::factories() {
    game::ServiceFactories f;
    f.audio = game::AudioManager::factory(mixer_);
    f.animator = [](game::Game& game) -> std::unique_ptr<game::AnimatorService> {
        return std::make_unique<game::Animator>(game);
    };
    if (options_.analytics) {
        const eng::Settings settings =
            eng::Settings::load(game::ResourceCache::default_res_root() / eng::Settings::RESOURCE_PATH);
        const game::ScribeSettings scribe = game::ScribeSettings::from(settings);
        // `scribe` is captured by value because the local is gone by the time the Game calls this.
        f.analytics = [this, scribe](game::Game& game) {
            // Polled on the game's frames.
            eng::CurlHttpOptions http;
            http.ca_file = scribe.ca_file;
            http_ = std::make_unique<eng::CurlHttpClient>(game.tree(), http);
            return game::scribe_factory(*http_, scribe)(game);
        };
    }
    // Each step uses what earlier ones made, so the order matters: a member dereferenced too early
    // is still null. It also follows the order of declaration in the class (chest_window_ already
    // exists), so destruction, which runs in reverse, removes each user before what it refers to.
    f.dungeon_screens = [this](game::Game& game) -> std::unique_ptr<game::DungeonScreenService> {
        // Built once the resources are: the themes take their state records from them.
        theme_ = std::make_unique<game::ThemeManager>(game.resources());
        // The context lives only for this call, while the scene makers registered through it stay
        // in the catalogue; they must capture what it refers to, not the context.
        SceneContext context{game, *theme_, scenes_, *this};
        register_all_scenes(context);
        parts_ = std::make_unique<AppScreenParts>(game, *theme_, scenes_, options_.mobile);
        floor_events_ = std::make_unique<game::FloorEventManager>(game);
        map_objects_ = std::make_unique<game::DungeonObjectFactory>(game, *theme_, *floor_events_, *chest_window_);
        npc_objects_ = std::make_unique<game::NpcObjectFactory>(game, *theme_, scenes_, map_objects_.get());
        // The stairs and the portal first, then the characters; every other object from the dungeon objects.
        exit_objects_ = std::make_unique<game::ExitObjectFactory>(game, *theme_, *floor_events_,
                                                                  floor_.master_grid_manager, npc_objects_.get());
        dungeon_map_ =
            std::make_unique<game::DefaultDungeonMap>(game, floor_, *theme_, exit_objects_.get(), floor_events_.get());
        return std::make_unique<game::SceneLoader>(game, *parts_, *dungeon_map_, *theme_, *floor_events_);
    };
    f.run_screens = [this](game::Game& game) { return make_run_screens(game, scenes_); };
    f.fonts = game::FontManager::factory();
    if (options_.first_screen)
        f.village_screens = [this](game::Game& game) -> std::unique_ptr<game::VillageScreensService> {
            // The splash is looked up in open_splash_screen(), not here, so the scenes need to be
            // registered only by then.
            return std::make_unique<FirstScreen>(game, scenes_, *system_pointer_);
        };
    return f;
}

}  // namespace app
