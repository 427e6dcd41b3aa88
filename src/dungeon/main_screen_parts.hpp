#pragma once
// The parts of the main game screen that the subsystems above the dungeon build: the minimap
// panels, the battle screen, the village scene, the pause menu and the run's first and last
// screens. The screen cannot include their headers, so it asks for them through this interface,
// which the composition root implements. Each call makes a new part the screen then owns; a null
// part (one not built yet) is skipped.
#include <memory>
#include <string_view>

namespace eng {
class Node;
}

namespace game {

class MainScreenParts {
public:
    virtual ~MainScreenParts() = default;

    // The floor's minimap with the floor indicator (shown in the dungeon); made once per screen.
    virtual std::unique_ptr<eng::Node> make_dungeon_minimap() = 0;
    // The panel shown instead in the village and in special rooms; made once per screen.
    virtual std::unique_ptr<eng::Node> make_alt_minimap() = 0;
    // One battle screen per battle; it takes its enemy from the run holder.
    virtual std::unique_ptr<eng::Node> make_battle_screen() = 0;
    // The village; when it enters the tree it announces village_screen_loaded and leaves any
    // special room.
    virtual std::unique_ptr<eng::Node> make_village_scene() = 0;
    // The pause menu with the escape dispatcher, placed beside the screen at the top of the tree.
    virtual std::unique_ptr<eng::Node> make_pause_menu() = 0;
    // The overlay canvas adds these: the class select at the start of a run, the death summary at
    // its end. Each runs its own slides and frees itself when closed.
    virtual std::unique_ptr<eng::Node> make_class_select_screen() = 0;
    virtual std::unique_ptr<eng::Node> make_death_summary() = 0;
    // The on-screen touch controls, a layer of their own over the screen; none where not wanted.
    virtual std::unique_ptr<eng::Node> make_touch_controls() { return nullptr; }
    // Any other scene of the layers above by its path ("UI/SideBar/side_bar"); null when none is built.
    virtual std::unique_ptr<eng::Node> make_scene(std::string_view /*path*/) { return nullptr; }
};

}  // namespace game
