#pragma once
// The scene loader: the one way into the main game screen. It replaces the current scene with a new
// main game screen, telling it whether to open on the village (the tutorial floor is complete) or
// on the first-time introduction, and which floor scene to build its floors from. It is also the
// game's dungeon screen service, so the floor code and the core reach the screen now shown, and it
// holds the game's one screen shake.
#include <memory>
#include <string_view>

#include "core/services/dungeon_screen_service.hpp"
#include "dungeon/view_effects/screen_shake.hpp"
#include "engine/object.hpp"

namespace eng {
class Node;
}

namespace game {

class DungeonMapScene;
class FloorEventManager;
class Game;
class HeroActor;
class MainGameScreen;
class MainScreenParts;
class ThemeManager;

class SceneLoader final : public DungeonScreenService, public eng::Object {
public:
    // Built with the Game (before its run holder): touches nothing of it until a screen is loaded.
    // The parts, the floor scene, the themes and the floor configurations must outlive the loader.
    SceneLoader(Game& game, MainScreenParts& parts, DungeonMapScene& default_dungeon_map, ThemeManager& theme,
                FloorEventManager& floor_events);
    ~SceneLoader() override;

    void load_main_with_dungeon_map(std::string_view new_scene_path, std::string_view dungeon_map) override;

    // The rest act on the screen shown now, and do nothing without one.
    void load_dungeon_map_with_seed(int new_seed = -1, int map_size = 7) override;
    void load_dungeon_map() override;
    void clear_current_maps() override;
    // The map actor of the floor standing on the screen shown now.
    void disable_hero_movement() override;
    void enable_hero_movement() override;
    // The size override of the floor configuration in force.
    int map_size_override() const override;
    bool camera_panning() const override;

    // The main game screen in the tree now; null before the first load or once it is gone.
    MainGameScreen* screen() const;
    // The hero's map actor of that screen's standing floor; null without one.
    HeroActor* floor_hero() const;

private:
    Game& game_;
    MainScreenParts& parts_;
    DungeonMapScene& default_dungeon_map_;
    ThemeManager& theme_;
    FloorEventManager& floor_events_;
    MainGameScreen* screen_ = nullptr;
    std::weak_ptr<void> screen_life_;
    // The one screen shake, for as long as the game runs.
    ScreenShake screen_shake_;
};

}  // namespace game
