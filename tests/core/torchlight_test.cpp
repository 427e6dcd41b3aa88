/*
 * Checks the torchlight meter, which runs from 0 to 75, and what follows from its tier. A change
 * through a cost or a gift settles the amount, works out the tier, announces a new tier,
 * recalculates the hero if there is one, and announces the amount last; a direct write changes the
 * amount alone. Most tests use a small combat world and a log of bus events to fix that order.
 * Later ones cover the first-darkness warning, the darkness buff rolled for enemies, and the light
 * inside a whole game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/combat_world.hpp"
#include "core/torchlight_buff_generator.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/translation.hpp"

using namespace game;
using game::test::CombatWorld;
using Tier = TorchlightTier;

namespace {

// The light's events in emit order, as text: "tier LOW", "light 15", "notify ...", "arrow quest 5".
struct LightLog {
    std::vector<std::string> events;
    // Passed as the owner with each connection. It is declared after events, so it is destroyed
    // first, while the list the handlers write to still exists. The handlers capture this, so a
    // log must stay at one address while connected.
    eng::Object owner;
    explicit LightLog(SignalBus& bus) {
        // Tiers are written as their enum numbers and not as names, so expected entries are built
        // with tier_event.
        bus.torchlight_tier_changed.connect(
            [this](TorchlightTier tier) { events.push_back("tier " + std::to_string(static_cast<int>(tier))); },
            &owner);
        bus.torchlight_changed.connect([this](double light) { events.push_back("light " + fmt_light(light)); }, &owner);
        bus.show_notification.connect([this](const std::string& text) { events.push_back("notify " + text); }, &owner);
        bus.display_tutorial_arrow.connect(
            [this](const std::string& id, int seconds) {
                events.push_back("arrow " + id + " " + std::to_string(seconds));
            },
            &owner);
        // Shows where the recalculation falls between the light's own events. The entry does not
        // say which character it was for.
        bus.stats_changed.connect([this](Character*, const Dict&, const Dict&) { events.push_back("recalc"); }, &owner);
    }
    static std::string fmt_light(double light) {
        // std::to_string writes six decimals. 2.500000 is trimmed to 2.5, while 15.000000 is
        // trimmed to "15." and then loses the point. The trimming stops at the point, so 0.000000
        // ends as 0 and not as empty text.
        std::string text = std::to_string(light);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
};

std::string tier_event(Tier tier) {
    return "tier " + std::to_string(static_cast<int>(tier));
}

TEST(Torchlight, TierOfAnAmountGoesByThresholds) {
    struct Row {
        double amount;
        Tier tier;
    };
    // The upper bounds belong to the lower tier: 15 is still LOW and 60 still NORMAL, while 15.2
    // and 60.5 are one tier up. Anything above 0, however small, counts as LOW. NaN compares false
    // with every threshold and has to come out as NONE.
    const Row rows[] = {
        {0.0, Tier::NONE},
        {-3.0, Tier::NONE},
        {0.000001, Tier::LOW},
        {0.5, Tier::LOW},
        {15.0, Tier::LOW},
        {15.2, Tier::NORMAL},
        {15.5, Tier::NORMAL},
        {16.0, Tier::NORMAL},
        {60.0, Tier::NORMAL},
        {60.5, Tier::HIGH},
        {75.0, Tier::HIGH},
        {120.0, Tier::HIGH},
        {std::numeric_limits<double>::quiet_NaN(), Tier::NONE},
    };
    for (const auto& row : rows) EXPECT_EQ(TorchlightManager::tier_for_value(row.amount), row.tier) << row.amount;
}

// Full light would be HIGH by the thresholds, yet the tier starts as NORMAL, because no change has
// gone through to work it out.
TEST(Torchlight, StartsFullButUntiered) {
    CombatWorld world;
    EXPECT_EQ(world.torchlight.current_torchlight(), 75.0);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::NORMAL);
    EXPECT_EQ(world.torchlight.get_lit_croutons(), 75);
}

// Fractional costs add up exactly: ten steps of 0.1 from 16 land on 15, which is LOW. Summed in binary
// they would end a hair above 15 and stay NORMAL.
TEST(Torchlight, FractionalCostsSumExactly) {
    CombatWorld world;
    world.c_pan.torchlight_consumed_per_step = 0.1;
    world.torchlight.set_current_torchlight(16.0);
    for (int i = 0; i < 10; ++i) world.torchlight.consume_torchlight();
    EXPECT_EQ(world.torchlight.current_torchlight(), 15.0);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::LOW);
    // 150 steps of 0.1 use up the remaining 15 and must reach 0 itself, since any remainder above
    // 0 would still be LOW.
    for (int i = 0; i < 150; ++i) world.torchlight.consume_torchlight();
    EXPECT_EQ(world.torchlight.current_torchlight(), 0.0);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::NONE);
}

TEST(Torchlight, StepIntoLowAnnouncesTierRecalculatesHeroThenAmount) {
    CombatWorld world;
    CharacterStats authored;
    authored.max_hp = 10;
    auto hero = world.make_fighter(authored, true);
    world.c_pan.torchlight_consumed_per_step = 1.0;
    world.torchlight.set_current_torchlight(16.0);
    world.torchlight.consume_torchlight(0.0);  // tiers 16 as NORMAL: no tier event
    // Connected only after the setup, so the log holds the events of the one step under test.
    LightLog log(world.bus);
    world.torchlight.record_move(1);
    // 16 - 1 = 15 is the highest LOW amount, so this step crosses the threshold. The hero is
    // recalculated before the amount is announced, so a listener to the amount already reads stats
    // that match the new tier.
    EXPECT_EQ(log.events, (std::vector<std::string>{tier_event(Tier::LOW), "recalc", "light 15"}));
    EXPECT_EQ(world.progress.steps_taken_this_run, 1);
}

// The step counter and the light are separate: record_move adds to the run's steps on this screen
// too, but leaves the amount alone and emits nothing.
TEST(Torchlight, StepsInTheVillageAreCountedButCostNothing) {
    CombatWorld world;
    world.manager.set_current_screen(Screen::VILLAGE);
    LightLog log(world.bus);
    world.torchlight.record_move(3);
    EXPECT_EQ(world.progress.steps_taken_this_run, 3);
    EXPECT_EQ(world.torchlight.current_torchlight(), 75.0);
    EXPECT_TRUE(log.events.empty());
}

TEST(Torchlight, DawnTabletHalvesStepCostsButNotGifts) {
    CombatWorld world;
    auto hero = world.make_fighter({}, true);
    game::test::add_item(*hero->inventory, std::string(TorchlightManager::DAWN_TABLET_ITEM));
    // The halved cost is 0.5, so 0.6 falls to 0.1. Plain binary subtraction would give slightly
    // less than 0.1 and fail the exact comparison. The second cost takes more than is left and
    // stops at 0.
    world.torchlight.set_current_torchlight(0.6);
    world.torchlight.consume_torchlight(1.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), 0.1);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::LOW);
    world.torchlight.consume_torchlight(1.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), 0.0);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::NONE);

    world.torchlight.set_current_torchlight(3.0);
    // 3 - 5 is below 0 and ends at 0; a halved cost would have left 0.5.
    world.torchlight.add_torchlight(-5.0);  // a cost taken as a negative gift is never halved
    EXPECT_EQ(world.torchlight.current_torchlight(), 0.0);
}

TEST(Torchlight, GiftsStayWithinTheMeter) {
    struct Row {
        double start, gift, after;
    };
    // 70 + 30 is cut to 75 and 3 - 5 raised to 0, while 10 + 2.5 keeps its fraction.
    const Row rows[] = {{70, 30, 75}, {3, -5, 0}, {10, 2.5, 12.5}, {75, 0, 75}};
    for (const auto& row : rows) {
        CombatWorld world;
        world.torchlight.set_current_torchlight(row.start);
        world.torchlight.add_torchlight(row.gift);
        EXPECT_EQ(world.torchlight.current_torchlight(), row.after) << row.start << " + " << row.gift;
    }
}

// Developer mode stops costs only, both from steps and from direct calls. Gifts and direct writes
// still work, so light can be set up by hand: 10 + 5 gives 15.
TEST(Torchlight, DeveloperModeSpendsNothingAndSaysNothing) {
    CombatWorld world;
    world.c_pan.dev_mode = true;
    LightLog log(world.bus);
    world.torchlight.record_move(1);
    world.torchlight.consume_torchlight(5.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), 75.0);
    EXPECT_TRUE(log.events.empty());
    world.torchlight.set_current_torchlight(10.0);
    world.torchlight.add_torchlight(5.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), 15.0);
}

TEST(Torchlight, BadAmountsAreRefusedAndChangeNothing) {
    CombatWorld world;
    eng::ConsoleCapture console;
    LightLog log(world.bus);
    world.torchlight.set_current_torchlight(20.0);
    // Subtracting a negative cost would add light, so it is refused and not applied. NaN needs a
    // check of its own, because a test such as "less than 0" is false for it.
    world.torchlight.consume_torchlight(-4.0);
    world.torchlight.consume_torchlight(std::numeric_limits<double>::quiet_NaN());
    world.torchlight.add_torchlight(std::numeric_limits<double>::infinity());
    world.torchlight.set_current_torchlight(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(world.torchlight.current_torchlight(), 20.0);
    EXPECT_TRUE(log.events.empty());
    // One warning for each of the four refused calls; the valid write of 20 gives none.
    EXPECT_EQ(console.count(eng::LogLevel::WARN), 4u);
}

// A direct write is silent and leaves the tier; the next change tiers from whatever it was.
TEST(Torchlight, DirectWriteBypassesTheChangeStep) {
    CombatWorld world;
    LightLog log(world.bus);
    world.torchlight.set_current_torchlight(3.0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(world.torchlight.current_tier(), Tier::NORMAL);
    world.torchlight.record_move(1);
    // The step takes the default cost of 0.5. The stored tier was still NORMAL, so LOW counts as a
    // change even though 3 was already in the LOW range. There is no hero in this world, hence no
    // recalc entry.
    EXPECT_EQ(log.events, (std::vector<std::string>{tier_event(Tier::LOW), "light 2.5"}));
}

// Readers take the amount as a share of the meter, so a direct write past either end lands on it.
TEST(Torchlight, DirectWriteStaysWithinTheMeter) {
    CombatWorld world;
    world.torchlight.set_current_torchlight(90.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), world.torchlight.max_torchlight());
    world.torchlight.set_current_torchlight(-2.0);
    EXPECT_EQ(world.torchlight.current_torchlight(), 0.0);
}

TEST(Torchlight, ResetSetsSixtyAndHighLightTiersAtOnce) {
    CombatWorld world;
    world.torchlight.set_current_torchlight(5.0);
    world.torchlight.reset();
    EXPECT_EQ(world.torchlight.current_torchlight(), 60.0);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::NORMAL);
    // 60 is the top of NORMAL, so a new run is half a unit short of HIGH.
    world.torchlight.add_torchlight(0.5);
    EXPECT_EQ(world.torchlight.current_tier(), Tier::HIGH);
}

TEST(Torchlight, FirstDarknessWarnsWaitsPointsAtQuestsOncePerSave) {
    CombatWorld world;
    world.torchlight.set_current_torchlight(1.0);
    LightLog log(world.bus);
    world.torchlight.consume_torchlight(1.0);
    // The amount is announced before the warning's wait.
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], tier_event(Tier::NONE));
    // rfind with position 0 looks only at the start of the text, so this is a starts-with check.
    EXPECT_EQ(log.events[1].rfind("notify ", 0), 0u);
    EXPECT_NE(log.events[1].find(eng::tr("notif_danger_dark_1") + eng::tr("torch_tier_none") + eng::tr("notif_danger_dark_2")),
              std::string::npos);
    EXPECT_EQ(log.events[2], "light 0");
    // Set before the wait is over, so the warning counts as shown even though the quest and the
    // arrow are still to come.
    EXPECT_TRUE(world.progress.showed_low_light_enemies_warning);
    EXPECT_TRUE(world.accepted_quests.empty());

    // The wait is 2 s: nothing new at 1.9 s, and both the arrow and the quest by 2.1 s.
    world.step_seconds(1.9);
    EXPECT_EQ(log.events.size(), 3u);
    world.step_seconds(0.2);
    EXPECT_EQ(log.events.back(), "arrow quest 5");
    EXPECT_EQ(world.accepted_quests, (std::vector<std::string>{"tutorial_quest_torch"}));

    // Later darkness shows nothing.
    log.events.clear();
    // Leaves the dark and enters it again. 5 - 10 stops at 0, and both tier changes are announced
    // as usual; only the notification and the arrow are held back by the flag in the progress.
    world.torchlight.add_torchlight(5.0);
    world.torchlight.consume_torchlight(10.0);
    world.step_seconds(3.0);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{tier_event(Tier::LOW), "light 5", tier_event(Tier::NONE), "light 0"}));
}

TEST(Torchlight, RefusedTorchQuestIsLogged) {
    CombatWorld world;
    eng::ConsoleCapture console;
    // Makes the world turn the quest down when it is offered after the 2 s wait, so the failure
    // can only be logged after that time.
    world.quest_accepted = false;
    world.torchlight.set_current_torchlight(0.5);
    world.torchlight.consume_torchlight(1.0);
    world.step_seconds(2.1);
    EXPECT_TRUE(console.contains("Failed to set quest to: tutorial_quest_torch"));
}

TEST(Torchlight, LitCroutonsRoundToTheNearestWithinTheMeter) {
    CombatWorld world;
    // Halves round up, so 14.5 lights 15. -2 and 80 are already clamped to 0 and 75 by the write.
    const std::pair<double, int> rows[] = {{14.5, 15}, {14.4, 14}, {0.4, 0}, {-2.0, 0}, {80.0, 75}};
    for (const auto& [amount, croutons] : rows) {
        world.torchlight.set_current_torchlight(amount);
        EXPECT_EQ(world.torchlight.get_lit_croutons(), croutons) << amount;
    }
}

// Two draws decide the buff: the first picks the stat, the second adds 0 up to the floor number on
// top of the floor. On floor 4 the amount is therefore 4 to 8; an extra of 2 gives 6.
TEST(DarknessBuff, RollIsOneOfThreeStatsByTheFloorToTwiceIt) {
    struct Row {
        int pick;   // index into the pool
        int extra;  // 0 .. floor
        GlobalEnums::CombatEffect effect;
    };
    const Row rows[] = {{0, 0, GlobalEnums::CombatEffect::GAIN_MAX_ATTACK},
                        {1, 4, GlobalEnums::CombatEffect::GAIN_ARMOR},
                        {2, 2, GlobalEnums::CombatEffect::GAIN_SPEED}};
    for (const auto& row : rows) {
        CombatWorld world;
        world.progress.v1_current_floor = 4;
        auto enemy = world.make_fighter({});
        // The values are handed out in this order, so the generator must draw the stat before the
        // amount.
        world.rng->queue_randi_range({row.pick, row.extra});
        TorchlightBuffGenerator::generate_and_assign(*enemy);
        ASSERT_TRUE(enemy->torchlight_buff);
        const BattleBuff& buff = *enemy->torchlight_buff;
        const int amount = 4 + row.extra;
        EXPECT_EQ(buff.buff_name, "Darkness");
        EXPECT_TRUE(buff.unique);
        EXPECT_EQ(buff.max_attack, row.effect == GlobalEnums::CombatEffect::GAIN_MAX_ATTACK ? amount : 0);
        // The armor roll raises max_armor and not live armor. The stats not picked must stay 0.
        EXPECT_EQ(buff.max_armor, row.effect == GlobalEnums::CombatEffect::GAIN_ARMOR ? amount : 0);
        EXPECT_EQ(buff.speed, row.effect == GlobalEnums::CombatEffect::GAIN_SPEED ? amount : 0);
        const auto& calls = world.rng->calls();
        ASSERT_EQ(calls.size(), 2u);
        // Queued values fix the results, so the ranges asked for are checked separately: a top
        // index of 2 for the pool, then 0 to the floor number.
        EXPECT_EQ(calls[0].b, 2);
        EXPECT_EQ(calls[1].a, 0);
        EXPECT_EQ(calls[1].b, 4);
    }
}

}  // namespace

namespace {

// The light as the game wires it: a new hero's reset, the low-light debug key and the queue's torchlight.
TEST(GameLight, HeroResetsDebugKeyAndQueuedTorchlightReachTheGamesLight) {
    game::test::GameFixture f;
    TorchlightManager& light = f.game->torchlight();
    f.game->game_progress().tutorial_floor_complete = true;
    f.manager().set_hero();
    ASSERT_TRUE(f.manager().hero);
    EXPECT_TRUE(f.manager().hero->inventory);
    // 60 and not the 75 a new light starts with, which shows that making a hero went through the
    // reset.
    EXPECT_EQ(light.current_torchlight(), 60.0);

    auto& input = f.tree.input();
    // The key press is noticed while a frame runs, so it has to be held over one step before it is
    // released.
    input.action_press("debug_low_torchlight");
    f.step_frames(1);
    input.action_release("debug_low_torchlight");
    EXPECT_EQ(light.current_torchlight(), 16.0);

    QueuedEffect torch;
    torch.type = GlobalEnums::CombatEffect::RESTORE_TORCHLIGHT;
    torch.amount = 20;
    f.game->effect_queue().queue_effect(torch);
    // The effect is not applied when it is queued but delivered as time passes. By 1.1 s the light
    // has gone from 16 to 36.
    f.step_seconds(1.1);
    EXPECT_EQ(light.current_torchlight(), 36.0);
}

}  // namespace
