// Enemy actors on a real floor answering the hero's steps: how often they wander and chase over many
// seeded steps, the 17-pixel slide, the hero's tile taken by someone, the silent slippers in the dark,
// the spawners, and a kept floor that stays still while the village is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/actor_pool.hpp"
#include "core/c_pan.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/enemies/actor_spawner.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "enemies_world.hpp"
#include "engine/area.hpp"
#include "engine/sprite.hpp"

namespace {

using dungeon_test::EnemiesWorld;
using game::EnemyActor;
using game::MasterGridManager;

eng::Vec2i tile_of(eng::Vec2 p) {
    return MasterGridManager::world_pos_to_world_tile(p);
}
int manhattan(eng::Vec2i a, eng::Vec2i b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The hero in a spot with open tiles to his right; one actor kept, `tiles` from him.
EnemyActor* one_actor_beside_hero(EnemiesWorld& w, eng::Vec2 tiles) {
    if (!w.place_with_run("right", 4)) return nullptr;
    auto kept = w.keep_actors(1);
    if (kept.empty()) return nullptr;
    w.put(*kept[0], tiles);
    w.driver->step(2);  // the overlaps of the new places
    return kept[0];
}

// `steps` hero steps as the hero takes them (reservations cleared, then player_moved); after each,
// the actor's delayed step lands and the actor goes back to `home`. Returns the steps it moved on,
// each checked by `check(from, to)`.
int count_moves(EnemiesWorld& w, EnemyActor& a, int steps, const std::function<void(eng::Vec2i, eng::Vec2i)>& check) {
    const eng::Vec2 home = a.global_position();
    int moved = 0;
    for (int i = 0; i < steps; ++i) {
        w.grid().clear_all_reservations();
        w.bus().player_moved.emit();
        w.driver->step(5);  // past the move delay
        if (a.global_position() != home) {
            ++moved;
            check(tile_of(home), tile_of(a.global_position()));
            a.set_global_position(home);
            a.nav_component().set_global_position(home);
            w.driver->step();
        }
    }
    return moved;
}

TEST(EnemyMoves, WanderOneStepInTwentyOnScreenAndChaseSkippingOneInFourteen) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.driver->rng().seed(4242);
    // Out of chase range, on screen: wanders, always one orthogonal tile onto an open one.
    EnemyActor* a = one_actor_beside_hero(w, {5, 0});
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->on_screen());
    ASSERT_FALSE(a->hero_in_chase_range());
    const int n = 4000;
    const int wandered = count_moves(w, *a, n, [&](eng::Vec2i from, eng::Vec2i to) {
        EXPECT_EQ(manhattan(from, to), 1);
        EXPECT_FALSE(w.grid().master_astar_grid()->is_point_solid(to));
    });
    // 200 expected; four standard deviations (about 14) either side.
    EXPECT_NEAR(wandered, n / 20, 56);

    // In range two tiles off: every step that is not skipped heads for the hero, never a wander.
    a->set_global_position(w.hero_at() + eng::Vec2{2, 0} * EnemyActor::TILE_SIZE);
    w.driver->step(2);
    ASSERT_TRUE(a->hero_in_chase_range());
    const eng::Vec2i hero = tile_of(w.hero_at());
    const int m = 1400;
    const int chased = count_moves(
        w, *a, m, [&](eng::Vec2i from, eng::Vec2i to) { EXPECT_EQ(manhattan(to, hero), manhattan(from, hero) - 1); });
    // 1300 expected; about four standard deviations (9.6) either side.
    EXPECT_NEAR(chased, m * 13 / 14, 40);
}

TEST(EnemyMoves, AStepJumpsTheActorAndSlidesItsPictureInSeventeenPixelSnaps) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    EnemyActor* a = one_actor_beside_hero(w, {2, 0});
    ASSERT_TRUE(a && a->hero_in_chase_range());
    const eng::Vec2 from = a->global_position();
    w.driver->rng().queue_randi_range({2});  // no hesitation
    w.bus().player_moved.emit();
    std::vector<float> offsets;
    for (int i = 0; i < 20; ++i) {
        w.driver->step();
        if (a->global_position() != from) offsets.push_back(a->sprite()->position().x);
    }
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(a->global_position(), (from - eng::Vec2{EnemyActor::TILE_SIZE, 0}));
    EXPECT_TRUE(w.grid().is_reserved_by(tile_of(a->global_position()), a->nav_component().owner()));
    EXPECT_FALSE(w.grid().is_reserved(tile_of(from)));
    for (float x : offsets) EXPECT_EQ(std::fmod(x, 17.0f), 0.0f) << x;
    EXPECT_EQ(offsets.front(), 68.0f);
    EXPECT_EQ(offsets.back(), 0.0f);
    EXPECT_EQ(a->aggro_alert_popup()->position().x, EnemyActor::ALERT_REST.x);
}

TEST(EnemyMoves, AChaseTowardATakenHeroTileHeadsForTheNearestFreeNeighbour) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    EnemyActor* a = one_actor_beside_hero(w, {3, 0});
    ASSERT_TRUE(a);
    const eng::Vec2i hero = tile_of(w.hero_at());
    game::NavOccupants none;
    EXPECT_EQ(a->find_adjacent_tile_to_hero(hero, none), (hero + eng::Vec2i{1, 0}));
    // Every neighbour taken: the hero's own tile.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) w.grid().reserve_position(hero + eng::Vec2i{dx, dy}, &w);
    EXPECT_EQ(a->find_adjacent_tile_to_hero(hero, none), hero);
}

TEST(EnemyMoves, SilentSlippersInLowLightAndDarknessHideTheHeroFromTheChaseRange) {
    struct Row {
        game::TorchlightTier tier;
        double light;
        bool noticed;
    };
    const Row rows[] = {{.tier = game::TorchlightTier::NONE, .light = 0, .noticed = false},
                        {.tier = game::TorchlightTier::LOW, .light = 10, .noticed = false},
                        {.tier = game::TorchlightTier::NORMAL, .light = 40, .noticed = true},
                        {.tier = game::TorchlightTier::HIGH, .light = 70, .noticed = true}};
    for (const Row& row : rows) {
        EnemiesWorld w;
        ASSERT_TRUE(w.into_dungeon());
        w.manager().hero->inventory->try_add_item(
            game::make_item(w.game().resources(), "Inventory/Items/Imported/silent_slippers"));
        w.game().torchlight().add_torchlight(row.light - w.game().torchlight().current_torchlight());
        ASSERT_EQ(w.game().torchlight().current_tier(), row.tier);
        EnemyActor* a = one_actor_beside_hero(w, {2, 0});
        ASSERT_TRUE(a);
        EXPECT_EQ(a->hero_in_chase_range(), row.noticed);
        EXPECT_EQ(a->aggro_alert_popup()->is_visible(), row.noticed);
        // Touching still starts the encounter.
        w.put(*a);
        EXPECT_TRUE(w.driver->run_until([&] { return w.in_state(game::GameState::State::PRE_BATTLE); }, 0.1));
    }
}

TEST(EnemyMoves, AKeptFloorStaysStillWhileTheVillageIsShown) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    EnemyActor* a = one_actor_beside_hero(w, {2, 0});
    ASSERT_TRUE(a && a->hero_in_chase_range());
    const eng::Vec2 at = a->global_position();
    w.manager().set_current_screen(game::Screen::VILLAGE);
    for (int i = 0; i < 30; ++i) {
        w.bus().player_moved.emit();
        w.driver->step(5);
    }
    EXPECT_EQ(a->global_position(), at);
    EXPECT_TRUE(w.grid().reserved_positions().empty());
    w.manager().set_current_screen(game::Screen::DUNGEON);
    w.driver->rng().queue_randi_range({2});
    w.bus().player_moved.emit();
    w.driver->step(5);
    EXPECT_NE(a->global_position(), at);
}

TEST(EnemySpawners, TheFloorsSpawnersLeaveRealActorsAndTheDrawFollowsTheWeights) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    EXPECT_TRUE(w.driver->tree().get_nodes_in_group("enemy_actor").size() > 0);
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("enemy_actor")) {
        auto* a = dynamic_cast<EnemyActor*>(n);
        ASSERT_TRUE(a) << n->type_name();
        EXPECT_TRUE(a->enemy_instance());
        EXPECT_TRUE(a->sprite()->frames());
    }
    EXPECT_TRUE(w.driver->tree().get_nodes_in_group("on_screen_area").size() == 1);

    game::ActorPool pool;
    pool.actors = {{"a", 1.0}, {"b", 3.0}};
    struct Draw {
        double randf;
        const char* expect;
    };
    for (const Draw& d : {Draw{.randf = 0.0, .expect = "a"}, Draw{.randf = 0.25, .expect = "a"},
                          Draw{.randf = 0.26, .expect = "b"}, Draw{.randf = 0.999, .expect = "b"}}) {
        w.driver->rng().queue_randf({d.randf});
        EXPECT_EQ(pool.get_random_actor(w.driver->rng()), d.expect) << d.randf;
    }
    EXPECT_FALSE(game::ActorPool{}.get_random_actor(w.driver->rng()));
    EXPECT_TRUE(w.driver->console().contains("Tried to get random actor on an empty actor pool."));
    // The removal draw in [1, 100]: 25 and below removes at the default chance.
    w.driver->rng().queue_randf({24.0 / 99.0, 24.5 / 99.0});
    EXPECT_TRUE(game::ActorSpawner::removal_draw(w.driver->rng(), 25.0));
    EXPECT_FALSE(game::ActorSpawner::removal_draw(w.driver->rng(), 25.0));
}

// A flavour's pool stands in for the spawner's own; a spawner that ignores the floor's override
// keeps its own. The draw 0 takes each pool's first scene.
TEST(EnemySpawners, AFlavouredFloorsPoolReplacesTheSpawnersOwnUnlessItIgnoresTheOverride) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::FloorEventManager& floor_events = *w.services.floor_events();
    floor_events.load_save_data({{"config_path", "FlavoredFloors/Configs/huge_floor_shadows_only"}});
    ASSERT_TRUE(floor_events.active_floor_config().actor_pool);
    const game::ActorSceneServices services{w.game(), w.grid(), *w.services.theme(), &floor_events};
    struct Case {
        bool ignore_floor_override;
        game::EnemyKind expect;
    };
    for (const Case& c : {Case{false, game::EnemyKind::SHADOW}, Case{true, game::EnemyKind::GOBLIN}}) {
        SCOPED_TRACE(c.ignore_floor_override);
        auto spawner = std::make_unique<game::ActorSpawner>(services);
        spawner->ignore_floor_override = c.ignore_floor_override;
        w.driver->rng().queue_randf({0.9999, 0.0});  // kept, then the pool's first scene
        auto* holder = w.hero()->parent()->add<eng::Node2D>("SpawnerHolder");
        auto* placed = static_cast<game::ActorSpawner*>(holder->add_child(std::move(spawner)));
        placed->spawn_actor();
        ASSERT_EQ(holder->children().size(), 2u);
        auto* actor = dynamic_cast<EnemyActor*>(holder->children().back().get());
        ASSERT_TRUE(actor);
        EXPECT_EQ(actor->character, c.expect);
        holder->queue_free();
        w.driver->step();
    }
}

}  // namespace
