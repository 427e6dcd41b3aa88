#pragma once
// What the core and the floor builder ask of the dungeon exploration subsystem: loading the main game
// screen, building and clearing floors, holding the hero still, and two values the floor code reads.
// The dungeon subsystem implements it; until it exists, RecordingDungeonScreen stands in.
#include <string_view>

#include "core/services/service_call_log.hpp"

namespace game {

// The scene the title screen and the reward queue hand to the scene loader.
inline constexpr std::string_view MAIN_GAME_SCREEN = "Dungeons/main_game_screen";

class DungeonScreenService {
public:
    virtual ~DungeonScreenService() = default;

    // Scene loader: replaces the current scene with `new_scene_path` (the main game screen) at the end
    // of the frame. The new screen opens on the village once the tutorial floor is complete, on the
    // first-time introduction before that, and builds its floors from `dungeon_map`.
    virtual void load_main_with_dungeon_map(std::string_view new_scene_path, std::string_view dungeon_map) = 0;

    // Main game screen: stores the seed (unless -1) and the size in the run holder, destroys the
    // current floor views and adds the three new ones (visibility mask, fog, lit) in one frame.
    virtual void load_dungeon_map_with_seed(int new_seed = -1, int map_size = 7) = 0;
    // A seed from 2 to 9999 and a size by floor (3 on floor 1, 5 on floor 2, then 3, 5 or 7).
    virtual void load_dungeon_map() = 0;
    // Destroys the floor views and the interaction pop-ups at the end of the frame.
    virtual void clear_current_maps() = 0;

    // The hero's map body: stops and restarts its stepping (restarting does nothing while DEAD).
    virtual void disable_hero_movement() = 0;
    virtual void enable_hero_movement() = 0;

    // The active floor configuration's size override; 0 for none.
    virtual int map_size_override() const = 0;
    // The floor camera is panning to a point of interest or back.
    virtual bool camera_panning() const = 0;
};

// Records the calls; the two values it reports are plain fields a test may set.
class RecordingDungeonScreen final : public DungeonScreenService, public ServiceCallLog {
public:
    RecordingDungeonScreen() : ServiceCallLog("Dungeon") {}

    void load_main_with_dungeon_map(std::string_view new_scene_path, std::string_view dungeon_map) override;
    void load_dungeon_map_with_seed(int new_seed = -1, int map_size = 7) override;
    void load_dungeon_map() override;
    void clear_current_maps() override;
    void disable_hero_movement() override;
    void enable_hero_movement() override;
    int map_size_override() const override { return size_override; }
    bool camera_panning() const override { return panning; }

    int size_override = 0;
    bool panning = false;
};

}  // namespace game
