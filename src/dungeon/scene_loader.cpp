/*
 * Swaps the main game screen for a new one and passes the floor requests of the rest of the game
 * on to the screen now shown. Those requests go through screen(), which tests the pointer kept
 * from the last load against its life token, so they do nothing once the screen has gone. The hero
 * calls go one step further, through floor_hero() to the floor standing on that screen.
 */
#include "dungeon/scene_loader.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/view_effects/floor_camera.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_root.hpp"

namespace game {

namespace {
constexpr std::string_view LOG = "SceneLoader";
}

SceneLoader::SceneLoader(Game& game, MainScreenParts& parts, DungeonMapScene& default_dungeon_map, ThemeManager& theme,
                         FloorEventManager& floor_events)
    : game_(game),
      parts_(parts),
      default_dungeon_map_(default_dungeon_map),
      theme_(theme),
      floor_events_(floor_events),
      screen_shake_(game.signal_bus(), game.tree()) {}

SceneLoader::~SceneLoader() = default;

MainGameScreen* SceneLoader::screen() const {
    // The token is tested first, since a destroyed screen must not be asked whether it is queued.
    // A queued screen counts as gone although it still exists.
    if (screen_life_.expired() || !screen_ || screen_->is_queued_for_deletion()) return nullptr;
    return screen_;
}

void SceneLoader::load_main_with_dungeon_map(std::string_view new_scene_path, std::string_view dungeon_map) {
    // Both names are checked before anything changes, so a refused request leaves the current
    // screen and its pointer untouched.
    if (new_scene_path != MAIN_GAME_SCREEN) {
        eng::log_error(LOG, "No scene '" + std::string(new_scene_path) + "' to load; the current scene stays");
        return;
    }
    // The default floor root is the only floor scene there is.
    if (dungeon_map != GameManager::DEFAULT_DUNGEON_MAP) {
        eng::log_error(LOG, "No floor scene '" + std::string(dungeon_map) + "'; the current scene stays");
        return;
    }
    auto screen = std::make_unique<MainGameScreen>(game_, parts_, default_dungeon_map_, theme_, floor_events_);
    const bool tutorial_done = game_.game_progress().tutorial_floor_complete;
    // Exactly one of the two flags is true, and both are set before the screen enters the tree.
    screen->load_on_first_time_intro = !tutorial_done;
    screen->load_on_village = tutorial_done;
    // The scene shown now goes at the end of the frame; the new one is current from here on.
    if (MainGameScreen* old = this->screen()) old->queue_free();
    // The pointer moves on after the old screen has been queued; in the other order the new screen
    // would be the one queued.
    screen_ = static_cast<MainGameScreen*>(game_.tree().root()->add_child(std::move(screen)));
    screen_life_ = screen_->life_token();
}

bool SceneLoader::camera_panning() const {
    return FloorCamera::any_panning(game_.tree());
}

void SceneLoader::load_dungeon_map_with_seed(int new_seed, int map_size) {
    if (MainGameScreen* s = screen()) s->load_dungeon_map_with_seed(new_seed, map_size);
}

void SceneLoader::load_dungeon_map() {
    if (MainGameScreen* s = screen()) s->load_dungeon_map();
}

int SceneLoader::map_size_override() const {
    return floor_events_.active_floor_config().map_size_override;
}

HeroActor* SceneLoader::floor_hero() const {
    MainGameScreen* s = screen();
    if (!s || !s->lit_container()) return nullptr;
    for (const auto& child : s->lit_container()->children()) {
        // A floor already queued for deletion can still hang here, so it is passed over and the
        // search goes on to the next one.
        if (child->is_queued_for_deletion()) continue;
        if (auto* root = dynamic_cast<FloorRoot*>(child.get())) return dynamic_cast<HeroActor*>(root->hero());
    }
    return nullptr;
}

void SceneLoader::disable_hero_movement() {
    if (HeroActor* hero = floor_hero()) hero->disable_movement();
}

void SceneLoader::enable_hero_movement() {
    if (HeroActor* hero = floor_hero()) hero->enable_movement();
}

void SceneLoader::clear_current_maps() {
    if (MainGameScreen* s = screen()) s->clear_current_maps();
}

}  // namespace game
