/*
 * Maps scene paths to enemy actors through one constant table. instantiate_actor looks the path
 * up, builds an EnemyActor on the given services and copies the row's kind and boss flag onto it,
 * so the rows differ in data and not in class.
 */
#include "dungeon/enemies/actor_scenes.hpp"

#include <array>

#include "dungeon/enemies/enemy_actor.hpp"

namespace game {

namespace {

// A path with no row here cannot be instantiated, so a new enemy scene needs its own entry. Paths
// must be unique, as the lookup stops at the first match.
constexpr std::array SCENES{
    ActorScene{.path = "Dungeons/Actors/Enemies/goblin_actor", .character = EnemyKind::GOBLIN},
    ActorScene{.path = "Dungeons/Actors/Enemies/skeleton_actor", .character = EnemyKind::SKELETON},
    ActorScene{.path = "Dungeons/Actors/Enemies/blitzclaw_actor", .character = EnemyKind::BLITZCLAW},
    ActorScene{.path = "Dungeons/Actors/Enemies/mirror_knight_actor", .character = EnemyKind::MIRROR_KNIGHT},
    ActorScene{.path = "Dungeons/Actors/Enemies/shadow_actor", .character = EnemyKind::SHADOW},
    ActorScene{.path = "Dungeons/Actors/Enemies/mimic_actor", .character = EnemyKind::MIMIC},
    ActorScene{.path = "Dungeons/Actors/Enemies/gorgon_actor", .character = EnemyKind::GORGON},
    ActorScene{.path = "Dungeons/Actors/Enemies/goblin_shadow_actor", .character = EnemyKind::GOBLIN_SHADOW},
    ActorScene{.path = "Dungeons/Actors/Enemies/skeleton_shadow_actor", .character = EnemyKind::SKELETON_SHADOW},
    ActorScene{.path = "Dungeons/Actors/Enemies/blitzclaw_shadow_actor", .character = EnemyKind::BLITZCLAW_SHADOW},
    ActorScene{.path = "Dungeons/Actors/Enemies/gorgon_shadow_actor", .character = EnemyKind::GORGON_SHADOW},
    // The look is replaced by the run's boss at the warp; the mage is only what it carries before.
    ActorScene{.path = BOSS_ACTOR_SCENE, .character = EnemyKind::MAGE, .is_boss = true},
};

}  // namespace

std::span<const ActorScene> actor_scenes() {
    return SCENES;
}

// Compares whole paths exactly. The result points into the constant table, so it stays valid for
// the whole program and must not be deleted.
const ActorScene* find_actor_scene(std::string_view path) {
    for (const ActorScene& s : SCENES)
        if (s.path == path) return &s;
    return nullptr;
}

// Returns null for an unknown path, so callers with a path from data must check. For example,
// "Dungeons/Actors/Enemies/mimic_actor" gives an actor whose character is MIMIC.
std::unique_ptr<EnemyActor> instantiate_actor(const ActorSceneServices& services, std::string_view path) {
    const ActorScene* scene = find_actor_scene(path);
    if (!scene) return nullptr;
    auto actor = std::make_unique<EnemyActor>(services.game, services.grid, services.theme);
    actor->character = scene->character;
    actor->is_boss = scene->is_boss;
    actor->set_occupants_cache(services.occupants);
    return actor;
}

}  // namespace game
