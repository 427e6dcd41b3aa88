#pragma once
// The village's two ways into the dungeon. The village exit (`village_embark`) starts a run's
// descent: it saves, closes the wipe from the bottom and asks for the dungeon. The return exit
// (`village_embark_return`) stands where a portal trip set the hero down and leads back to the
// floor left standing; it stays silent until the hero has once stepped off it, so arriving on it
// never sends him straight back. The main game screen decides whether a new floor is built.
#include <string_view>

#include "engine/node2d.hpp"
#include "engine/task.hpp"

namespace eng {
class Area2D;
class Sprite;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;
class InteractComponent;

class VillageExit final : public eng::Node2D {
public:
    enum class Kind { EMBARK, RETURN };
    static constexpr std::string_view PICTURE = "Village/village_exit.png";
    static constexpr std::string_view EMBARK_PROMPT = "interact_embark";
    static constexpr std::string_view RETURN_PROMPT = "interact_embark_return";
    static constexpr float AREA_SIDE = 68;

    // Both must outlive the exit; the prompt takes its palette from `theme`.
    VillageExit(Game& game, ThemeManager& theme, Kind kind);
    const char* type_name() const override { return "VillageExit"; }

    Kind kind() const { return kind_; }
    // The return exit before the hero first left it.
    bool spawn_protected() const { return spawn_protected_; }
    eng::Area2D* area() const { return area_; }
    InteractComponent* interact_component() const { return interact_component_; }

    // On entry and on every enable_embark: the area takes bodies again and the exit shows.
    void enable();
    // What a use does; the interaction component calls it.
    eng::Task<> _on_interact_component_interacted();

protected:
    void ready() override;

private:
    eng::Task<> embark();
    eng::Task<> return_to_floor();
    void on_area_exited();

    Game& game_;
    const Kind kind_;
    bool spawn_protected_ = false;
    eng::Sprite* sprite_ = nullptr;
    eng::Area2D* area_ = nullptr;
    InteractComponent* interact_component_ = nullptr;
};

}  // namespace game
