// The hero's rest, hotkeys and reaction animations on a real floor: what a rest tick heals, burns
// and pays (the banker's abacus), where it does not tick, the three consumables, the pocket portal's
// sequence, and the level-up and death animations that other parts wait for.
#include <gtest/gtest.h>

#include "core/ability.hpp"
#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/analytics_service.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/sprite.hpp"
#include "engine/timer.hpp"
#include "hero_world.hpp"

namespace {

using dungeon_test::HeroWorld;
using game::CharacterState;
using ConsumableItem = game::GlobalEnums::ConsumableItem;
using game::GameState;
using game::HeroActor;

// These tests press keys or emit bus signals on a real dungeon floor and compare health, light,
// gold, consumables, sounds and events before and after. Simulated time moves only when the driver
// taps, steps or runs, so ticks and animations can be checked after chosen spans. The character
// returned here owns the stats and the bags, while the world's hero() is the actor on the floor
// with the state, the sprites and the rest timer. Event logs are cleared after the setup wherever
// a later check counts from the action.
game::Character& hero_of(HeroWorld& w) {
    return *w.manager().hero;
}

TEST(HeroRest, EachRestTickHealsOrPaysAndBurnsLightAsTheTableSays) {
    struct Row {
        const char* name;
        double light;
        int hp_missing;
        bool abacus;
        bool expect_rested;
        // Healing for one tick; the checks multiply it by the two ticks they run.
        int expect_healed;
        bool expect_burnt;
        bool expect_gold;
    };
    // Light burns only on a tick that heals or pays. At full health without the abacus the rest is
    // still announced but costs nothing, and without light a tick does nothing at all. The abacus
    // replaces healing, so a hurt hero who carries it earns gold and stays hurt.
    const Row rows[] = {
        {.name = "hurt",
         .light = 40,
         .hp_missing = 3,
         .abacus = false,
         .expect_rested = true,
         .expect_healed = 1,
         .expect_burnt = true,
         .expect_gold = false},
        {.name = "full hp",
         .light = 40,
         .hp_missing = 0,
         .abacus = false,
         .expect_rested = true,
         .expect_healed = 0,
         .expect_burnt = false,
         .expect_gold = false},
        {.name = "no light",
         .light = 0,
         .hp_missing = 3,
         .abacus = false,
         .expect_rested = false,
         .expect_healed = 0,
         .expect_burnt = false,
         .expect_gold = false},
        {.name = "abacus, full hp",
         .light = 40,
         .hp_missing = 0,
         .abacus = true,
         .expect_rested = true,
         .expect_healed = 0,
         .expect_burnt = true,
         .expect_gold = true},
        {.name = "abacus, hurt: gold, never healing",
         .light = 40,
         .hp_missing = 3,
         .abacus = true,
         .expect_rested = true,
         .expect_healed = 0,
         .expect_burnt = true,
         .expect_gold = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own world, so an abacus or burnt light from one row can't reach the
        // next.
        HeroWorld w;
        ASSERT_TRUE(w.into_dungeon());
        game::Character& hero = hero_of(w);
        int abacus_gold = 0;
        if (row.abacus) {
            auto item = game::make_item(w.game().resources(), "Inventory/Items/Imported/bankers_abacus", 4);
            // Stops here if the item has no ability, since front() on an empty list is undefined.
            ASSERT_TRUE(item && !item->abilities.empty());
            // The payment is read from the item's own data, so the test follows a change of its
            // value. It must be above 0, or paid and unpaid ticks would look the same.
            abacus_gold = item->abilities.front()->effect_amount;
            ASSERT_GT(abacus_gold, 0);
            ASSERT_TRUE(hero.inventory->try_add_item(item));
        }
        hero.set_current_hp(hero.modified_stats->max_hp - row.hp_missing);
        w.game().torchlight().set_current_torchlight(row.light);
        // The starting values are taken once the setup is done and before the key, so the
        // differences below come from the rest alone.
        const int hp = hero.stats->current_hp;
        const int gold = w.game().wallet().gold();
        w.driver->clear_events();

        w.driver->tap("rest");
        EXPECT_EQ(w.hero()->character_state(), CharacterState::RESTING);
        EXPECT_EQ(w.hero()->sprite()->animation(), "rest");
        // Two ticks of the rest timer.
        w.driver->run_for(2 * HeroActor::REST_TICK_PERIOD + 0.05);
        const double per_tick = w.game().c_pan().torchlight_consumed_per_rest_step;
        EXPECT_EQ(w.driver->count("player_rested"), row.expect_rested ? 2u : 0u);
        EXPECT_EQ(hero.stats->current_hp, hp + 2 * row.expect_healed);
        // Starting at 40, the light ends two portions lower in the rows that burn, and at exactly
        // 40 in the row that does not.
        EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), row.light - (row.expect_burnt ? 2 * per_tick : 0));
        EXPECT_EQ(w.game().wallet().gold(), gold + (row.expect_gold ? 2 * abacus_gold : 0));
        EXPECT_EQ(w.sounds("restore_hp"), row.expect_healed > 0 ? 2u : 0u);

        // "rest" again stands up; so would a step.
        w.driver->tap("rest");
        EXPECT_EQ(w.hero()->character_state(), CharacterState::EXPLORING);
        // Leaving the state is not enough: a timer still running would go on ticking after the
        // hero stood up.
        EXPECT_TRUE(w.hero()->rest_timer()->is_stopped());
    }
}

TEST(HeroRest, ARestTicksOnlyWhileTheFloorIsPlayed) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::Character& hero = hero_of(w);
    // Leaves room for several heals, so a tick that got through in the wrong state would show.
    hero.set_current_hp(hero.modified_stats->max_hp - 5);
    w.driver->tap("rest");
    ASSERT_EQ(w.hero()->character_state(), CharacterState::RESTING);
    w.driver->clear_events();
    const int hp = hero.stats->current_hp;
    // A dialog, the loot window: the timer runs on, the ticks do nothing.
    for (GameState::State s : {GameState::State::MESSAGE, GameState::State::LOOT}) {
        w.manager().state.set_current_state(s);
        // Each stay is longer than the 0.55 s that gives a heal further down, so ticks do fall due
        // in both states.
        w.driver->run_for(1.2);
    }
    EXPECT_EQ(hero.stats->current_hp, hp);
    EXPECT_FALSE(w.driver->saw("player_rested"));
    // The rest was never broken off, so returning to exploration is enough for the next tick to
    // heal, with no second press of the key.
    w.manager().state.set_current_state(GameState::State::EXPLORE);
    w.driver->run_for(0.55);
    EXPECT_EQ(hero.stats->current_hp, hp + 1);
    // A step ends the rest.
    ASSERT_TRUE(w.place_with_run("left", 1) || w.place_with_run("right", 1));
    // The probe tells which side is open. A press against a wall would not be a step.
    w.driver->press(w.hero()->probe(HeroWorld::dir("left"))->is_colliding() ? "right" : "left");
    w.driver->step();
    EXPECT_EQ(w.hero()->character_state(), CharacterState::EXPLORING);
    EXPECT_EQ(w.hero()->sprite()->animation(), "default");
}

TEST(HeroHotkeys, PotionTorchAndPortalTakeTheirConsumableOrFail) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::Character& hero = hero_of(w);
    auto& bag = *hero.consumable_inventory;
    auto& light = w.game().torchlight();
    auto count = [&](ConsumableItem k) { return bag.get_item_count(k); };

    // A potion at full HP fails and is kept; hurt, it heals to full.
    ASSERT_TRUE(bag.try_add_item(ConsumableItem::HEALING_POTION));
    // Counted after adding one, because the hero may already carry potions. The checks below
    // compare with this number.
    const int potions = count(ConsumableItem::HEALING_POTION);
    hero.set_current_hp(hero.modified_stats->max_hp);
    w.driver->tap("heal_potion");
    EXPECT_EQ(w.sounds("hero_move_fail"), 1u);
    EXPECT_EQ(count(ConsumableItem::HEALING_POTION), potions);
    hero.set_current_hp(hero.modified_stats->max_hp - 4);
    // Drops the events so far, so the gain checked below comes from the second press.
    w.driver->clear_events();
    w.driver->tap("heal_potion");
    EXPECT_EQ(hero.stats->current_hp, hero.modified_stats->max_hp);
    EXPECT_EQ(count(ConsumableItem::HEALING_POTION), potions - 1);
    EXPECT_TRUE(w.driver->saw("health_gain"));
    EXPECT_EQ(w.hero()->gain_loss()->animation(), "hp-gain");

    // A torch at full light is silent; below it, one torch gives 20.
    ASSERT_TRUE(bag.try_add_item(ConsumableItem::EXTRA_TORCH));
    light.set_current_torchlight(light.max_torchlight());
    // The fail sounds add up over the test, so later checks compare with this count: one more for
    // the missing torch, two for the missing portal stone.
    const std::size_t fails = w.sounds("hero_move_fail");
    // Unlike the potion at full health, a torch at full light is refused without a sound. It is
    // kept all the same.
    w.driver->tap("extra_torch");
    EXPECT_EQ(w.sounds("hero_move_fail"), fails);
    EXPECT_EQ(count(ConsumableItem::EXTRA_TORCH), 1);
    light.set_current_torchlight(30);
    w.driver->tap("extra_torch");
    // 30 + 20 = 50.
    EXPECT_DOUBLE_EQ(light.current_torchlight(), 50);
    EXPECT_EQ(count(ConsumableItem::EXTRA_TORCH), 0);
    EXPECT_EQ(w.sounds("equip"), 1u);
    // The bag is empty now, so this press does fail aloud, although the light is below its
    // maximum.
    w.driver->tap("extra_torch");
    EXPECT_EQ(w.sounds("hero_move_fail"), fails + 1);

    // No portal stone: fail.
    w.driver->tap("pocket_portal");
    EXPECT_EQ(w.sounds("hero_move_fail"), fails + 2);
    EXPECT_FALSE(w.hero()->is_using_portal());
}

TEST(HeroHotkeys, ThePocketPortalAnimatesWipesAndLoadsTheVillageKeepingTheFloor) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    // The pointer is kept to show after the journey that the very same actor is still there, not a
    // rebuilt one.
    game::HeroActor* hero = w.hero();
    auto& bag = *hero_of(w).consumable_inventory;
    ASSERT_TRUE(bag.try_add_item(ConsumableItem::PORTAL));
    w.driver->clear_events();
    // Stays at -1 if the shake never comes, which then fails the time check.
    double shake_at = -1;
    const double start = w.driver->tree().time();
    // The handler writes to locals of this test, so it is disconnected as soon as the village is
    // reached.
    eng::Connection c =
        w.bus().shake_screen.connect([&](double, double, int) { shake_at = w.driver->tree().time() - start; });
    w.driver->tap("pocket_portal");
    EXPECT_TRUE(hero->is_using_portal());
    // The lock holds from the press itself, without waiting for a frame of the animation.
    EXPECT_FALSE(hero->can_move());
    EXPECT_EQ(hero->sprite()->animation(), "portal");
    // The stone is spent at the start of the portal, not on arrival.
    EXPECT_EQ(bag.get_item_count(ConsumableItem::PORTAL), 0);
    // A second press during the portal does nothing, not even a sound.
    ASSERT_TRUE(bag.try_add_item(ConsumableItem::PORTAL));
    w.driver->tap("pocket_portal");
    EXPECT_EQ(bag.get_item_count(ConsumableItem::PORTAL), 1);

    ASSERT_TRUE(w.driver->run_until([&] { return w.manager().current_screen() == game::Screen::VILLAGE; }, 10.0));
    c.disconnect();
    // The wipe may start only after the portal animation has ended, and the village loads only
    // once the wipe has closed.
    EXPECT_TRUE(w.driver->saw_in_order({"portal_used", "shake_screen", "portal_anim_finished", "circle_wipe_in",
                                        "circle_wipe_in_finished", "load_village_screen"}));
    // The tolerance is slightly more than one tick at 60 a second (about 0.017 s), as the shake
    // can only fall on a tick.
    EXPECT_NEAR(shake_at, HeroActor::PORTAL_SHAKE_AT, 0.02);
    EXPECT_EQ(w.sounds("equip"), 1u);
    EXPECT_EQ(w.hero(), hero) << "the floor stays";
    // The flag and the sprite must be back to normal, or the hero kept on the floor would still be
    // in his portal on return.
    EXPECT_FALSE(hero->is_using_portal());
    EXPECT_EQ(hero->sprite()->animation(), "default");
    // In the village the key does nothing.
    w.driver->run_for(2.0);
    const std::size_t fails = w.sounds("hero_move_fail");
    // The bag still holds a stone, so it is the place that stops the key: nothing is spent and no
    // fail sound plays.
    w.driver->tap("pocket_portal");
    EXPECT_EQ(bag.get_item_count(ConsumableItem::PORTAL), 1);
    EXPECT_EQ(w.sounds("hero_move_fail"), fails);
}

TEST(HeroAnimations, LevelUpAndDeathAnswerWithTheirEvents) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::HeroActor* hero = w.hero();
    w.driver->clear_events();
    // Emitting the signal directly plays the animation without earning a level first.
    w.bus().level_up.emit();
    EXPECT_FALSE(hero->can_move());
    // The level-up has a sprite of its own, so the usual picture is hidden while it plays and the
    // two are swapped back at the end.
    EXPECT_FALSE(hero->resized()->is_visible());
    EXPECT_TRUE(hero->level_up_sprite()->is_visible());
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("level_up_animation_finished"); }, 3.0));
    // Whoever waits for the finished event may rely on the hero being free and visible again by
    // then.
    EXPECT_TRUE(hero->can_move());
    EXPECT_TRUE(hero->resized()->is_visible());
    EXPECT_FALSE(hero->level_up_sprite()->is_visible());

    // Light tiers show their reaction above the head.
    w.game().torchlight().set_current_torchlight(70);
    // 70 - 60 = 10, low enough to bring up the dark reaction.
    w.game().torchlight().add_torchlight(-60);
    w.driver->step();
    EXPECT_EQ(hero->gain_loss()->animation(), "torch-dark-gain");

    // The animation also starts from the bus alone, with no battle and no loss of health.
    w.bus().play_hero_on_map_death_animation.emit();
    EXPECT_EQ(hero->sprite()->animation(), "death");
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("hero_death_animation_finished"); }, 3.0));
    // The answer has to come once, because a second one would reach its listeners as another
    // death.
    EXPECT_EQ(w.driver->count("hero_death_animation_finished"), 1u);
}

}  // namespace
