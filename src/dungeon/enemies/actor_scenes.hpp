#pragma once
// The enemy actor scenes: one row per scene path, naming the enemy kind the actor carries and
// whether it is a boss room's actor. Pools name these paths; the spawners make actors from them.
#include <memory>
#include <span>
#include <string_view>

#include "core/enemy_roster.hpp"

namespace game {

class EnemyActor;
class FloorEventManager;
class Game;
class MasterGridManager;
class NavOccupantsCache;
class ThemeManager;

struct ActorScene {
    std::string_view path;  // "Dungeons/Actors/Enemies/goblin_actor"
    EnemyKind character;
    bool is_boss = false;
};

// The boss room's actor: it takes the look of the run's boss on the warp to the room.
inline constexpr std::string_view BOSS_ACTOR_SCENE = "Dungeons/Actors/Enemies/boss_actor";

std::span<const ActorScene> actor_scenes();
// Null for a path that is no actor scene.
const ActorScene* find_actor_scene(std::string_view path);

// What an actor scene needs to be made: the Game, the grid and the theme outlive every actor made.
struct ActorSceneServices {
    Game& game;
    MasterGridManager& grid;
    ThemeManager& theme;
    // The floor configuration in force may hand the spawners its pool; none: they keep their own.
    const FloorEventManager* floor_events = nullptr;
    // Shared by the actors so a hero step gathers the step blockers once; none: each actor gathers.
    NavOccupantsCache* occupants = nullptr;
};

// A new actor of the scene, not yet in the tree; null for a path that is no actor scene.
std::unique_ptr<EnemyActor> instantiate_actor(const ActorSceneServices& services, std::string_view path);

}  // namespace game
