#pragma once
// The stairs: the way down. Taken, they close the wipe over the floor being left, save it, and
// lead on: to the captured bagman's room while the tutorial runs, to the boss room when the next
// floor is a fifth one, otherwise to a new floor with a freshly rolled flavour. The stairs the hero
// arrived on hold his spawn marker, show their used picture and cannot be taken.
#include <string_view>

#include "engine/node2d.hpp"
#include "engine/task.hpp"

namespace game {

class FloorEventManager;
class Game;
class HeroSpawnMarker;
class InteractComponent;
class MasterGridManager;
class ThemeManager;

class Stairs final : public eng::Node2D {
public:
    static constexpr std::string_view SHEET = "stairs";  // frame 0 open, frame 1 used
    static constexpr std::string_view PROMPT = "interact_stairs";
    static constexpr int BOSS_FLOOR_EVERY = 5;

    // All four must outlive the stairs. `can_spawn_here` false: never an arrival point.
    Stairs(Game& game, ThemeManager& theme, FloorEventManager& floor_events, MasterGridManager& grid,
           bool can_spawn_here);
    ~Stairs() override;
    const char* type_name() const override { return "Stairs"; }

    bool can_spawn_here() const { return can_spawn_here_; }
    // The hero arrived on these stairs.
    bool disabled() const { return disabled_; }
    // Null once freed (stairs that are no arrival point, or the ones taken by the hero's arrival).
    HeroSpawnMarker* spawn_marker() const;
    InteractComponent* interact_component() const;
    eng::Node2D* sprite() const { return sprite_; }
    eng::Node2D* used_sprite() const { return used_sprite_; }

    // What taking the stairs does; the interaction component calls it.
    eng::Task<> use_stairs();

    std::string debug_properties() const override;

protected:
    void ready() override;

private:
    void disable_stairs();
    // The wipe closes from the middle while the floor being left is saved.
    eng::Task<> wipe_and_save();
    eng::Task<> warp_to_tutorial_bagman();
    eng::Task<> warp_to_boss_room();
    eng::Task<> descend();

    Game& game_;
    FloorEventManager& floor_events_;
    MasterGridManager& grid_;
    const bool can_spawn_here_;
    bool disabled_ = false;
    eng::Node2D* sprite_ = nullptr;
    eng::Node2D* used_sprite_ = nullptr;
    HeroSpawnMarker* spawn_marker_ = nullptr;
    std::weak_ptr<void> spawn_marker_life_;
    InteractComponent* interact_component_ = nullptr;
    std::weak_ptr<void> interact_component_life_;
};

}  // namespace game
