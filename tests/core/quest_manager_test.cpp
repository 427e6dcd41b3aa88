/*
 * Drives the quest manager through a game fixture and checks offers, progress, rewards, quest
 * chains and texts. The tests build a fresh ProgressionFixture, start a run, emit events on f.bus
 * and compare quest records, the active list and what the fixture collected: completions, claims,
 * consumables, buffs and toasts. Delayed effects are reached with run_for, so whatever is asserted
 * before that call must happen inside the emit or the claim itself. The calls within a test build
 * on each other: slots taken, bosses beaten and time passed all carry over to the next lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/reward_keys.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"
#include "progression_fixture.hpp"

using namespace game;
using game::test::ProgressionFixture;
using GlobalEnums::ConsumableItem;
using GlobalEnums::EnemyID;
using Ids = std::vector<std::string>;

namespace {

// Keep these ids in the order of the quest table: the offer test shuffles this list with the same
// draws as the manager, so another order here would give another expected offer.
const Ids EIGHT_STANDARD{"goblin_slayer", "skeleton_bane", "blitzclaw_hunter", "village_hero",
                         "battle_begins", "shadow_hunter", "mimic_hunter",     "gorgon_slayer"};

bool contains(const Ids& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// ---- runs and the offer -------------------------------------------------------------------------

TEST(QuestRun, NewRunDrawsFourStandardQuestsAndHandsOutTheRunsMainQuest) {
    // The finished tutorial decides which main quest a new run hands out: the rescue while it is
    // still to do, the first boss quest afterwards.
    struct Case {
        bool tutorial_done;
        Ids active;
    };
    for (const Case& c : {Case{false, {"rescue_tutorial"}}, Case{true, {"defeat_boss_1"}}}) {
        SCOPED_TRACE(c.tutorial_done);
        ProgressionFixture f;
        // Leftovers of an earlier run: all of it goes except the unclaimed list.
        f.quests.unclaimed_quests = {"mimic_hunter"};
        // Progress on a quest that is not active, to show that a new run resets every record it
        // finds and not just the accepted ones.
        f.quests.find_quest("gorgon_slayer")->progress = 2;

        // The same draws on a copy of the standard quests, in table order, give the expected offer.
        const std::initializer_list<int> draws{3, 0, 5, 1, 2, 0, 0};
        // Both generators get the same seven draws, so the two orders agree only if the manager
        // shuffles the same eight quests from the same starting order.
        f.driver->rng().queue_randi_range(draws);
        eng::ScriptedRng reference;
        reference.queue_randi_range(draws);
        Ids expected = EIGHT_STANDARD;
        reference.shuffle(expected);
        // The offer is the front of the shuffled list, cut to OFFER_SIZE; the remaining quests can
        // still come in later, on the stairs.
        expected.resize(QuestManager::OFFER_SIZE);

        // Dropped here so that the order check below judges the events of start_run alone.
        f.driver->clear_events();
        f.start_run(c.tutorial_done);
        EXPECT_EQ(f.quests.unlocked_standard_quests(), expected);
        EXPECT_EQ(f.quests.get_available_quests(), expected);
        EXPECT_EQ(f.quests.get_active_quests(), c.active);
        EXPECT_EQ(f.quests.unclaimed_quests, Ids{"mimic_hunter"});
        EXPECT_EQ(f.quest_progress("gorgon_slayer"), 0);
        EXPECT_EQ(f.quests.current_boss_index(), 0);
        // The order matters to listeners: one that empties its list on quests_cleared would lose
        // the new main quest if the acceptance came first.
        EXPECT_TRUE(f.driver->saw_in_order({"quests_cleared", "quest_accepted"}));
        for (const auto& quest : f.quests.quests()) {
            const bool active = contains(c.active, quest.id);
            // Covers mimic_hunter too: being listed as unclaimed from an earlier run does not keep
            // its record from becoming available again.
            EXPECT_EQ(quest.status, active ? QuestStatus::ACTIVE : QuestStatus::AVAILABLE) << quest.id;
        }
    }
}

// A descent adds one quest while fewer than four offered quests are available. Accepted quests
// stay in the unlocked list but no longer count as available, which is what makes room for the
// next one.
TEST(QuestRun, EachDescentTopsTheOfferUpUntilAllEightAreIn) {
    ProgressionFixture f;
    f.start_run(true);
    f.bus.used_stairs.emit();
    EXPECT_EQ(f.quests.unlocked_standard_quests().size(), 4u) << "four available already";

    // The boss quest and the four offered quests fill the active list.
    for (const auto& id : f.quests.get_available_quests()) ASSERT_TRUE(f.quests.accept_quest(id));
    // Added quests are collected in order of arrival, to be compared with the available list
    // afterwards.
    Ids added;
    // The available count before each descent is 0, 1, 2 and 3, so each one is below four and adds
    // a quest. The unlocked list grows to 5, 6, 7 and 8.
    for (int descent = 0; descent < 4; ++descent) {
        f.bus.used_stairs.emit();
        ASSERT_EQ(f.quests.unlocked_standard_quests().size(), 5u + descent);
        added.push_back(f.quests.unlocked_standard_quests().back());
    }
    Ids offer = f.quests.unlocked_standard_quests();
    // Both lists are sorted because the order of the offer is random; equality then means that
    // each quest is there exactly once.
    std::sort(offer.begin(), offer.end());
    Ids all = EIGHT_STANDARD;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(offer, all) << "every standard quest once, no tutorial quest";
    // The four quests accepted earlier are active and so left out, while the late arrivals are
    // listed in the order they came.
    EXPECT_EQ(f.quests.get_available_quests(), added);

    // With fewer than four available and nothing left to add, a descent adds nothing.
    f.bus.boss_defeated.emit();
    // The beaten boss has freed one of the five slots, and the next boss quest has not come yet as
    // no time has passed. Accepting one quest leaves three available, so the descent does try to
    // add another.
    ASSERT_TRUE(f.quests.accept_quest(added[0]));
    f.driver->console().clear();
    f.driver->clear_events();
    f.bus.used_stairs.emit();
    EXPECT_TRUE(f.driver->console().contains("No more quests to unlock!"));
    EXPECT_FALSE(f.driver->saw("quest_unlocked"));
    EXPECT_EQ(f.quests.unlocked_standard_quests().size(), 8u);
}

// ---- accepting ----------------------------------------------------------------------------------

TEST(QuestAccept, RefusalsLogTheirReasonAndChangeNothing) {
    // One refused request: the id asked for, how full the active list is and the reason that must
    // be logged.
    struct Case {
        const char* quest_id;
        int extra_active;  // standard quests accepted first, beside the boss quest
        const char* log;
    };
    // Together the cases fix the order of the checks: unknown id first, then the full list, then
    // the status of the quest. The last case is refused because start_run has already made
    // defeat_boss_1 active.
    const Case cases[] = {
        {"no_such_quest", 0, "Quest not found: no_such_quest"},
        {"no_such_quest", 4, "Quest not found: no_such_quest"},
        // A full list is reported even for a quest that could not be accepted anyway.
        {"defeat_boss_1", 4, "Max active quests reached"},
        {"skeleton_bane", 4, "Max active quests reached"},
        {"defeat_boss_1", 0, "Quest not available: defeat_boss_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quest_id) + " with " + std::to_string(c.extra_active));
        ProgressionFixture f;
        f.start_run(true);
        // Four of these and the boss quest make five, the limit. skeleton_bane is left out because
        // one case asks for it while it must still be available.
        const Ids others{"goblin_slayer", "blitzclaw_hunter", "village_hero", "battle_begins"};
        for (int i = 0; i < c.extra_active; ++i) ASSERT_TRUE(f.quests.accept_quest(others[i]));
        // Taken after the preparing accepts, and the events and console are cleared next, so that
        // nothing they caused is mistaken for an effect of the refused call.
        const Ids before = f.quests.get_active_quests();
        f.driver->clear_events();
        f.driver->console().clear();
        EXPECT_FALSE(f.quests.accept_quest(c.quest_id));
        EXPECT_TRUE(f.driver->console().contains(c.log)) << f.driver->console().text();
        EXPECT_EQ(f.quests.get_active_quests(), before);
        EXPECT_FALSE(f.driver->saw("quest_accepted"));
    }
}

// ---- progress from the bus ----------------------------------------------------------------------

TEST(QuestProgress, ARunOfEventsAdvancesAndCompletesExactlyTheQuestsItShould) {
    // All events go to one run, so a quest that counts an event meant for another one shows up in
    // the final numbers.
    ProgressionFixture f;
    f.start_run(true);
    for (const char* id : {"goblin_slayer", "skeleton_bane", "battle_begins", "village_hero"})
        ASSERT_TRUE(f.quests.accept_quest(id));
    std::vector<std::pair<int, int>> damage_steps;
    // The signal reports every quest that advances, so the listener keeps the steps of
    // battle_begins alone.
    f.bus.quest_progress_updated.connect(
        [&](const std::string& id, int current, int target) {
            if (id == "battle_begins") damage_steps.emplace_back(current, target);
        },
        &f.token);

    for (int i = 0; i < 5; ++i) f.bus.enemy_killed.emit(EnemyID::GOBLIN);
    f.bus.enemy_killed.emit(EnemyID::SKELETON);
    f.bus.enemy_killed.emit(EnemyID::MIMIC);          // its quest is not active
    f.bus.enemy_killed.emit(EnemyID::MIRROR_KNIGHT);  // nor is the tutorial one
    // Damage adds up by amount, not by hit: 98 is short of the target of 100, and 5 more give 103,
    // which completes the quest without being cut back to 100.
    f.bus.hero_dealt_damage.emit(98);
    f.bus.hero_dealt_damage.emit(5);
    f.bus.villager_rescued.emit();
    f.bus.villager_rescued.emit();
    // The quests about torches and doors belong to the tutorial and are not active here, so these
    // two events must complete nothing.
    f.bus.torch_collected.emit(7);
    f.bus.door_unlocked.emit();
    f.bus.boss_defeated.emit();  // counts for the boss quest only, never for a kill quest

    // Completions are listed in the order of the events that caused them: the goblin kills, the
    // second hit, then the boss.
    EXPECT_EQ(f.completed_quests, (Ids{"goblin_slayer", "battle_begins", "defeat_boss_1"}));
    EXPECT_EQ(damage_steps, (std::vector<std::pair<int, int>>{{98, 100}, {103, 100}}))
        << "progress may pass the target";
    // Repeatable quests go back on the board with no progress; the others keep counting.
    EXPECT_EQ(f.status("goblin_slayer"), QuestStatus::AVAILABLE);
    EXPECT_EQ(f.quest_progress("goblin_slayer"), 0);
    EXPECT_EQ(f.status("battle_begins"), QuestStatus::AVAILABLE);
    EXPECT_EQ(f.quest_progress("skeleton_bane"), 1);
    EXPECT_EQ(f.quest_progress("village_hero"), 2);
    EXPECT_EQ(f.quest_progress("mimic_hunter"), 0);
    // The active list keeps the order of acceptance. The boss quest has been claimed and its
    // successor is still to come, so two entries remain.
    EXPECT_EQ(f.quests.get_active_quests(), (Ids{"skeleton_bane", "village_hero"}));

    // The attack buff is paid with the claim; the potion 0.2 s later.
    ASSERT_EQ(f.buffs.size(), 1u);
    EXPECT_EQ(f.buffs[0].buff_stats.name, "Quest_Buff_max_attack");
    EXPECT_TRUE(f.consumables.empty());
    // Long enough for the potion at 0.2 s, yet short of the half second after which the next boss
    // quest would arrive.
    f.run_for(0.25);
    EXPECT_EQ(f.consumables, std::vector<ConsumableItem>{ConsumableItem::HEALING_POTION});

    // A repeatable quest can be taken again in the same run and counts from zero.
    ASSERT_TRUE(f.quests.accept_quest("goblin_slayer"));
    // One kill gives 1: the five kills of the first round are not carried over.
    f.bus.enemy_killed.emit(EnemyID::GOBLIN);
    EXPECT_EQ(f.quest_progress("goblin_slayer"), 1);
}

// ---- rewards ------------------------------------------------------------------------------------

TEST(QuestRewards, EachRewardKeyPaysWhatItNames) {
    // One reward dictionary and everything it may cause. Fields left at zero, empty or null are
    // checked as well, so a key that also pays something else fails its case.
    struct Case {
        const char* name;
        Dict rewards;
        int gold;
        std::vector<ConsumableItem> consumables;
        const char* buff;  // name of the one buff given, or null
        // A pointer to the member of Buff::Stats that the key should raise, which lets one check
        // serve all buff rewards. It is null when no buff is expected and must not be used then.
        int Buff::Stats::*buff_stat;
        int buff_amount;
        std::vector<std::string> unlock_calls;
        int slot_events;
    };
    namespace k = reward_key;
    // Amounts of consumables and slots are expected as repeats: two keys are two entries in the
    // list, and two slots are two events.
    const std::vector<Case> cases{
        {"gold", {{k::GOLD, 50}}, 50, {}, nullptr, nullptr, 0, {}, 0},
        {"keys",
         {{k::CONSUMABLE_KEY, 2}},
         0,
         {ConsumableItem::BASIC_KEY, ConsumableItem::BASIC_KEY},
         nullptr,
         nullptr,
         0,
         {},
         0},
        {"potion", {{k::CONSUMABLE_POTION, 1}}, 0, {ConsumableItem::HEALING_POTION}, nullptr, nullptr, 0, {}, 0},
        {"torch", {{k::CONSUMABLE_TORCH, 1}}, 0, {ConsumableItem::EXTRA_TORCH}, nullptr, nullptr, 0, {}, 0},
        {"max hp", {{k::BUFF_MAX_HP, 5}}, 0, {}, "Quest_Buff_max_hp", &Buff::Stats::max_hp, 5, {}, 0},
        {"speed", {{k::BUFF_SPEED, 1}}, 0, {}, "Quest_Buff_speed", &Buff::Stats::speed, 1, {}, 0},
        {"max attack", {{k::BUFF_MAX_ATTACK, 1}}, 0, {}, "Quest_Buff_max_attack", &Buff::Stats::max_attack, 1, {}, 0},
        {"max armor", {{k::BUFF_MAX_ARMOR, 2}}, 0, {}, "Quest_Buff_max_armor", &Buff::Stats::max_armor, 2, {}, 0},
        {"pool", {{k::UNLOCK_ITEM_POOL, "common_items"}}, 0, {}, nullptr, nullptr, 0, {"pool:common_items"}, 0},
        {"item",
         {{k::UNLOCK_ITEM, "Inventory/Items/Imported/the_fork"}},
         0,
         {},
         nullptr,
         nullptr,
         0,
         {"item:Inventory/Items/Imported/the_fork"},
         0},
        {"class",
         {{k::UNLOCK_CLASS, "Characters/Classes/rogue"}},
         0,
         {},
         nullptr,
         nullptr,
         0,
         {"class:Characters/Classes/rogue"},
         0},
        {"cosmetic",
         {{k::UNLOCK_COSMETIC, "UI/Cosmetics/hood"}},
         0,
         {},
         nullptr,
         nullptr,
         0,
         {"cosmetic:UI/Cosmetics/hood"},
         0},
        {"slots", {{k::UNLOCK_SLOTS, 2}}, 0, {}, nullptr, nullptr, 0, {}, 2},
        // Carried along for the last main quest; pays nothing of its own.
        {"game complete", {{k::GOLD, 500}, {k::GAME_COMPLETE, true}}, 500, {}, nullptr, nullptr, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressionFixture f;
        f.start_run(true);
        // The rewards are swapped on the live record and the quest is claimed directly, without
        // accepting or completing it. This tests the payment apart from the rules for completion.
        f.quests.find_quest("mimic_hunter")->rewards = c.rewards;
        // Read after the run has started, so the difference holds nothing but what the claim pays.
        const auto gold_before = f.wallet.gold();
        f.driver->clear_events();

        f.quests.claim_quest("mimic_hunter");
        // Consumables come 0.2 s apart, so the longest case, two keys, is through after 0.4 s.
        f.run_for(0.5);
        EXPECT_EQ(f.wallet.gold() - gold_before, c.gold);
        EXPECT_EQ(f.consumables, c.consumables);
        // The number of events must equal the number of items: each item is announced on its own,
        // not as one event with an amount.
        EXPECT_EQ(f.driver->count("add_consumable"), c.consumables.size());
        EXPECT_EQ(f.unlocks.calls, c.unlock_calls);
        EXPECT_EQ(f.driver->count("debug_unlock_slots"), static_cast<std::size_t>(c.slot_events));
        ASSERT_EQ(f.claims.size(), 1u);
        // The claim passes on the whole dictionary, including keys that pay nothing themselves,
        // such as GAME_COMPLETE, so listeners can react to them.
        EXPECT_EQ(f.claims[0].second, c.rewards);
        if (!c.buff) {
            EXPECT_TRUE(f.buffs.empty());
            continue;
        }
        // Stops the test on a wrong count, because the next line reads the first element.
        ASSERT_EQ(f.buffs.size(), 1u);
        const Buff::Stats& got = f.buffs[0].buff_stats;
        EXPECT_EQ(got.name, c.buff);
        EXPECT_EQ(got.display_name, "text_quest_reward");
        EXPECT_FALSE(got.unique) << "every claim adds one more";
        // Starts from default stats and changes one member through the pointer. For "max armor"
        // that makes max_armor 2 and leaves the other four at their defaults, so a buff that
        // raises a second stat is caught too.
        Buff::Stats expected;
        expected.*c.buff_stat = c.buff_amount;
        EXPECT_EQ(
            std::tie(got.max_hp, got.min_attack, got.max_attack, got.max_armor, got.speed),
            std::tie(expected.max_hp, expected.min_attack, expected.max_attack, expected.max_armor, expected.speed));
    }
}

TEST(QuestRewards, ConsumablesTrickleInAndTheRestWaitsForThemWhileTheClaimGoesOn) {
    ProgressionFixture f;
    f.start_run(true);
    // The keys are deliberately mixed: the buff stands first and the slot last, with the gold
    // between the consumables, so paying in the written order would fail the checks below.
    f.quests.find_quest("mimic_hunter")->rewards = Dict{{reward_key::BUFF_SPEED, 1},
                                                        {reward_key::CONSUMABLE_TORCH, 1},
                                                        {reward_key::GOLD, 10},
                                                        {reward_key::CONSUMABLE_KEY, 2},
                                                        {reward_key::UNLOCK_SLOTS, 1}};
    const auto gold_before = f.wallet.gold();
    std::vector<std::string> order;
    f.bus.add_consumable.connect([&] { order.push_back("consumable"); }, &f.token);
    f.bus.debug_unlock_slots.connect([&] { order.push_back("slot"); }, &f.token);

    f.quests.claim_quest("mimic_hunter");
    // Gold and the claim itself come at once, whatever the order of the keys.
    EXPECT_EQ(f.wallet.gold() - gold_before, 10);
    EXPECT_EQ(f.claims.size(), 1u);
    // No time has passed since the claim, so neither the first consumable nor the buff may be
    // there.
    EXPECT_TRUE(f.consumables.empty());
    EXPECT_TRUE(f.buffs.empty());

    // Just past the first 0.2 s step. The next call brings the clock to 0.61 s, past the second
    // key at 0.4 s and the torch at 0.6 s.
    f.run_for(0.21);
    EXPECT_EQ(f.consumables, std::vector<ConsumableItem>{ConsumableItem::BASIC_KEY});
    f.run_for(0.4);
    EXPECT_EQ(f.consumables, (std::vector<ConsumableItem>{ConsumableItem::BASIC_KEY, ConsumableItem::BASIC_KEY,
                                                          ConsumableItem::EXTRA_TORCH}));
    // The slot comes after the last consumable although nothing else holds it back; unlocks and
    // buffs wait for the whole trickle to end.
    EXPECT_EQ(order, (std::vector<std::string>{"consumable", "consumable", "consumable", "slot"}));
    ASSERT_EQ(f.buffs.size(), 1u);
    EXPECT_EQ(f.buffs[0].buff_stats.name, "Quest_Buff_speed");
}

// Completion decides what becomes of an unlock reward. If there is something left to unlock, the
// quest stays completed and unclaimed until the reveal; if not, its reward is replaced by gold and
// paid at once.
TEST(QuestRewards, UnlockRewardsWaitForTheRevealOrFallBackToGold) {
    // The first two flags set up what is already unlocked; the last two give the outcome. A toast
    // is expected for a single item but not for a pool, even though both wait.
    struct Case {
        const char* name;
        Dict rewards;
        bool use_up_pool;
        bool already_unlocked;
        bool waits;
        bool toast;
    };
    const std::string fork = "Inventory/Items/Imported/the_fork";
    const Case cases[] = {
        {"pool with items left", {{reward_key::UNLOCK_ITEM_POOL, "common_items"}}, false, false, true, false},
        {"pool used up", {{reward_key::UNLOCK_ITEM_POOL, "common_items"}}, true, false, false, false},
        {"unknown pool", {{reward_key::UNLOCK_ITEM_POOL, "no_pool"}}, false, false, false, false},
        {"locked item", {{reward_key::UNLOCK_ITEM, fork}}, false, false, true, true},
        {"item already unlocked", {{reward_key::UNLOCK_ITEM, fork}}, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressionFixture f;
        f.start_run(true);
        // The unlock state has to be set before the kills, because the choice between waiting and
        // gold is made when the quest completes.
        if (c.use_up_pool) f.unlocks.use_up("common_items");
        if (c.already_unlocked) f.unlocks.unlocked.push_back(fork);
        f.quests.find_quest("mimic_hunter")->rewards = c.rewards;
        ASSERT_TRUE(f.quests.accept_quest("mimic_hunter"));
        const auto gold_before = f.wallet.gold();

        // Three mimic kills complete the quest, so this goes through the normal path of completion
        // rather than a direct claim.
        for (int i = 0; i < 3; ++i) f.bus.enemy_killed.emit(EnemyID::MIMIC);
        EXPECT_EQ(f.completed_quests, Ids{"mimic_hunter"});
        // The slot in the active list is freed in both outcomes, also while the reward is still
        // waiting.
        EXPECT_FALSE(contains(f.quests.get_active_quests(), "mimic_hunter"));
        EXPECT_EQ(f.toasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(f.toasts[0], QuestManager::QUEST_COMPLETE_NOTIFICATION);
        }
        if (!c.waits) {
            // Paid at once; the gold stays the quest's reward from now on.
            EXPECT_EQ(f.wallet.gold() - gold_before, reward_key::FALLBACK_GOLD);
            // Nothing may stay behind for a reveal, or the quest could be claimed a second time.
            EXPECT_TRUE(f.quests.unclaimed_quests.empty());
            EXPECT_EQ(f.status("mimic_hunter"), QuestStatus::AVAILABLE);
            EXPECT_EQ(f.quests.find_quest("mimic_hunter")->rewards, (Dict{{reward_key::GOLD, 150}}));
            continue;
        }
        // The id in the unclaimed list and the COMPLETED status go together: the reward is owed,
        // but no claim has been announced and nothing unlocked.
        EXPECT_EQ(f.quests.unclaimed_quests, Ids{"mimic_hunter"});
        EXPECT_EQ(f.status("mimic_hunter"), QuestStatus::COMPLETED);
        EXPECT_TRUE(f.claims.empty());
        EXPECT_TRUE(f.unlocks.calls.empty());

        // The reveal claims it and shows the unlock at once.
        f.quests.claim_quest("mimic_hunter");
        EXPECT_EQ(f.unlocks.calls.size(), 1u);
        // A reward that was waiting pays its unlock and no gold, so the fallback is not added on
        // top.
        EXPECT_EQ(f.wallet.gold(), gold_before);
    }
}

// ---- chains -------------------------------------------------------------------------------------

TEST(QuestChains, BossQuestsFollowTheBossesDownAndPayTheirGold) {
    ProgressionFixture f;
    f.start_run(true, ProgressionFixture::MAGE_ROLL);
    const std::string mage = f.manager.get_current_boss_name();
    const QuestRecord* first = f.quests.find_quest("defeat_boss_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->boss_name, mage);
    EXPECT_EQ(first->boss_floor, 5);
    EXPECT_EQ(first->quest_type, QuestType::MAIN);

    // One victory: the quest it claims and its gold, then the quest that follows with its floor,
    // and the roll that picks the next boss.
    struct Step {
        const char* beaten;
        const char* next;
        int gold;
        int next_floor;
        double roll;
    };
    // Boss floors lie five apart: 5 for the first quest, then 10, 15, 20 and 25. The rolls
    // alternate so that two bosses in a row differ; a quest that kept the name of the beaten one
    // would be noticed. The chain goes on after the final boss.
    const Step steps[] = {
        {"defeat_boss_1", "defeat_boss_2", 300, 10, ProgressionFixture::LAST_QUEEN_ROLL},
        {"defeat_boss_2", "defeat_final_boss", 300, 15, ProgressionFixture::MAGE_ROLL},
        {"defeat_final_boss", "defeat_boss_4", 500, 20, ProgressionFixture::LAST_QUEEN_ROLL},
        {"defeat_boss_4", "defeat_boss_5", 300, 25, ProgressionFixture::MAGE_ROLL},
    };
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.beaten);
        const auto gold_before = f.wallet.gold();
        f.claims.clear();
        // The battle announces the win and then rolls the next boss.
        f.bus.boss_defeated.emit();
        f.roll_boss(s.roll);
        // The index counts bosses beaten with a main quest active, so it reads 1 after the first
        // step and 4 after the last.
        EXPECT_EQ(f.quests.current_boss_index(), ++index);
        EXPECT_EQ(f.status(s.beaten), QuestStatus::CLAIMED);
        EXPECT_EQ(f.wallet.gold() - gold_before, s.gold);
        ASSERT_EQ(f.claims.size(), 1u);
        EXPECT_EQ(f.claims[0].first, s.beaten);
        // True for exactly one step: the mark that the game is complete travels with the claim of
        // the final boss quest and with no other.
        EXPECT_EQ(f.claims[0].second.contains(reward_key::GAME_COMPLETE), std::string(s.beaten) == "defeat_final_boss");

        f.run_for(0.4);
        EXPECT_FALSE(contains(f.quests.get_active_quests(), s.next)) << "not before half a second";
        // Brings the wait to 0.6 s, past the half second. The list then holds the new quest alone,
        // as the claimed one has left it.
        f.run_for(0.2);
        EXPECT_EQ(f.quests.get_active_quests(), Ids{s.next});
        // Looked up again at each step, since the record in question is a different one every
        // time.
        const QuestRecord* next = f.quests.find_quest(s.next);
        ASSERT_NE(next, nullptr);
        // Boss name and floor are compared just for records that count as boss quests.
        if (next->is_boss_quest()) {
            EXPECT_EQ(next->boss_name, f.manager.get_current_boss_name()) << "names the boss just rolled";
            EXPECT_EQ(next->boss_floor, s.next_floor);
        }
    }
}

// A boss quest that was refused for lack of room is not lost: the boss index stays where it was,
// and the next victory offers the same quest again.
TEST(QuestChains, ABossBeatenWithoutAnActiveMainQuestOffersTheSameBossQuestAgain) {
    ProgressionFixture f;
    f.start_run(true);
    // With the boss quest these take four of the five slots. The victory below frees one, leaving
    // three quests active.
    for (const char* id : {"goblin_slayer", "skeleton_bane", "blitzclaw_hunter"})
        ASSERT_TRUE(f.quests.accept_quest(id));
    f.bus.boss_defeated.emit();
    f.roll_boss(ProgressionFixture::LAST_QUEEN_ROLL);
    // The player fills the fifth slot before the next boss quest comes, so it is refused.
    ASSERT_TRUE(f.quests.accept_quest("village_hero"));
    // Makes five active quests, so the boss quest that arrives after half a second finds no slot.
    ASSERT_TRUE(f.quests.accept_quest("battle_begins"));
    f.run_for(0.6);
    EXPECT_FALSE(contains(f.quests.get_active_quests(), "defeat_boss_2"));
    // The first victory has moved the index to 1, and the refusal does not take that back.
    ASSERT_EQ(f.quests.current_boss_index(), 1);

    f.bus.hero_dealt_damage.emit(100);  // frees a slot
    f.bus.boss_defeated.emit();
    EXPECT_EQ(f.quests.current_boss_index(), 1) << "no main quest was active";
    f.run_for(0.6);
    // With battle_begins completed four quests were left, so the second offer finds the fifth slot
    // open.
    EXPECT_TRUE(contains(f.quests.get_active_quests(), "defeat_boss_2"));
}

TEST(QuestChains, ABossQuestNamesTheBossOfTheRunItBelongsTo) {
    // After a death the quests' run can start before the run holder rolls the new run's boss (the
    // reward delivery may finish while the after-death save still runs): the quest follows the roll.
    struct Case {
        const char* name;
        bool quests_first;
    };
    // Both orders must end in the same state; the checks below do not ask which one ran.
    for (const Case& c : {Case{"quests before the roll", true}, Case{"quests after the roll", false}}) {
        SCOPED_TRACE(c.name);
        ProgressionFixture f;
        f.start_run(true, ProgressionFixture::MAGE_ROLL);
        const std::string mage = f.manager.get_current_boss_name();
        ASSERT_EQ(f.quests.find_quest("defeat_boss_1")->boss_name, mage);

        // Connected after the first run has started, so it hears just the updates caused by the
        // second.
        Ids refreshed;
        f.bus.quest_progress_updated.connect([&](const std::string& id, int, int) { refreshed.push_back(id); },
                                             &f.token);
        // In this order the quest is handed out while the old boss is still current, and the later
        // roll has to rename it.
        if (c.quests_first) f.quests.new_run();
        f.driver->rng().queue_randf({ProgressionFixture::LAST_QUEEN_ROLL});
        f.manager.new_run();
        if (!c.quests_first) f.quests.new_run();

        const std::string queen = f.manager.get_current_boss_name();
        // If both rolls gave the same boss, the name checks below would pass without proving
        // anything.
        ASSERT_NE(queen, mage);
        EXPECT_EQ(f.quests.get_active_quests(), Ids{"defeat_boss_1"}) << "the existing record is accepted again";
        EXPECT_EQ(f.quests.find_quest("defeat_boss_1")->boss_name, queen);
        // The boss name is a translation key, so the finished strings are searched for its
        // translated form. The title must hold the new name and not the old one, and the
        // description the floor, 5.
        const QuestStrings strings = f.quests.get_quest_strings("defeat_boss_1");
        EXPECT_NE(strings.title.find(eng::tr(queen)), std::string::npos) << strings.title;
        EXPECT_EQ(strings.title.find(eng::tr(mage)), std::string::npos) << strings.title;
        EXPECT_NE(strings.description.find("5"), std::string::npos) << strings.description;
        // The quest log hears of the rename of the quest it shows.
        EXPECT_EQ(refreshed, Ids{"defeat_boss_1"});
    }
}

// Follows the tutorial from the rescue on. Each finished step hands out the next within the same
// event, so no time has to pass between them.
TEST(QuestChains, TheTutorialChainLeadsFromTheRescueToTheMirrorKnight) {
    ProgressionFixture f;
    f.start_run(false);
    ASSERT_EQ(f.quests.get_active_quests(), Ids{"rescue_tutorial"});
    // Accepted before the tutorial rescue, to show that this quest ignores it and counts just the
    // ordinary rescue further down.
    ASSERT_TRUE(f.quests.accept_quest("village_hero"));

    // The rescue is announced before the tutorial floor is marked complete.
    f.bus.rescued_tutorial_villager.emit();
    EXPECT_EQ(f.completed_quests, Ids{"rescue_tutorial"});
    EXPECT_EQ(f.quest_progress("village_hero"), 0) << "the tutorial rescue is no village rescue";
    // The first boss quest comes at once here, without the half second between two boss quests,
    // and goes behind the quest that was already active.
    EXPECT_EQ(f.quests.get_active_quests(), (Ids{"village_hero", "defeat_boss_1"}));
    f.run_for(0.5);
    EXPECT_EQ(f.consumables, (std::vector<ConsumableItem>{ConsumableItem::BASIC_KEY, ConsumableItem::BASIC_KEY}));
    f.progress.tutorial_floor_complete = true;
    f.bus.villager_rescued.emit();
    EXPECT_EQ(f.quest_progress("village_hero"), 1);

    // The first darkness hands out the torch step.
    const auto gold_before = f.wallet.gold();
    // Accepting goes by the status of the quest, not by the offer: tutorial quests are never part
    // of that, yet can be accepted by id.
    ASSERT_TRUE(f.quests.accept_quest("tutorial_quest_torch"));
    f.bus.torch_collected.emit(12345);
    EXPECT_TRUE(contains(f.quests.get_active_quests(), "tutorial_quest_key"));
    f.bus.door_unlocked.emit();
    EXPECT_TRUE(contains(f.quests.get_active_quests(), "tutorial_quest_goblin"));
    // The sum of the torch and the key step, as the gold was last read before either was finished.
    EXPECT_EQ(f.wallet.gold() - gold_before, 100);
    f.driver->clear_events();
    f.bus.enemy_killed.emit(EnemyID::GOBLIN);
    EXPECT_TRUE(contains(f.quests.get_active_quests(), "tutorial_quest_mirror_knight"));

    std::vector<std::pair<std::string, int>> arrows;
    f.bus.display_tutorial_arrow.connect([&](const std::string& id, int seconds) { arrows.emplace_back(id, seconds); },
                                         &f.token);
    // The arrow is timed from the goblin kill. Nothing at 1.9 s and one arrow at 2.1 s puts the
    // delay at about two seconds.
    f.run_for(1.9);
    EXPECT_TRUE(arrows.empty());
    f.run_for(0.2);
    EXPECT_EQ(arrows, (std::vector<std::pair<std::string, int>>{{"consumable", 5}}));

    // Drops the keys and whatever the earlier steps gave, so that the last check sees the reward
    // of the mirror knight alone.
    f.consumables.clear();
    f.bus.enemy_killed.emit(EnemyID::MIRROR_KNIGHT);
    f.run_for(0.3);
    EXPECT_EQ(f.status("tutorial_quest_mirror_knight"), QuestStatus::CLAIMED);
    EXPECT_EQ(f.consumables, std::vector<ConsumableItem>{ConsumableItem::BASIC_KEY});
    EXPECT_EQ(f.completed_quests, (Ids{"rescue_tutorial", "tutorial_quest_torch", "tutorial_quest_key",
                                       "tutorial_quest_goblin", "tutorial_quest_mirror_knight"}));
}

TEST(QuestChains, ATutorialStepRefusedForAFullListEndsTheChain) {
    ProgressionFixture f;
    f.start_run(true);
    ASSERT_TRUE(f.quests.accept_quest("tutorial_quest_torch"));
    // Fills the list: the boss quest, the torch step and these three make five.
    for (const char* id : {"goblin_slayer", "skeleton_bane", "blitzclaw_hunter"})
        ASSERT_TRUE(f.quests.accept_quest(id));
    f.driver->console().clear();
    // The torch step has left the list when it is claimed; a fifth quest takes its place first.
    f.bus.quest_claimed.connect(
        [&](const std::string& id, const Dict&) {
            if (id == "tutorial_quest_torch") {
                // Runs during the claim, after the torch step has left its slot and before the
                // next step is accepted. A failed ASSERT here would leave just the lambda, not the
                // test.
                ASSERT_TRUE(f.quests.accept_quest("village_hero"));
            }
        },
        &f.token);
    f.bus.torch_collected.emit(1);
    EXPECT_TRUE(f.driver->console().contains("Failed to set next tutorial quest: tutorial_quest_key"));
    // The refused step keeps its status, so the failure leaves no half-accepted quest behind.
    EXPECT_EQ(f.status("tutorial_quest_key"), QuestStatus::AVAILABLE);
}

// ---- texts --------------------------------------------------------------------------------------

TEST(QuestTexts, EveryQuestHasItsTextsInEveryLocale) {
    ProgressionFixture f;
    f.start_run(true);  // adds a boss quest
    for (const auto& locale : eng::TranslationService::available_locales()) {
        SCOPED_TRACE(locale);
        // A new service for each locale, so that texts loaded for one language cannot hide a gap
        // in the next.
        eng::TranslationService texts;
        ASSERT_TRUE(texts.set_locale(locale));
        for (const auto& quest : f.quests.quests()) {
            // These fields hold translation keys, not finished text, which is why they are looked
            // up and not compared.
            for (const auto& key : {quest.title, quest.description_title, quest.description})
                EXPECT_TRUE(texts.has(key)) << quest.id << ": " << key;
            for (auto it = quest.rewards.begin(); it != quest.rewards.end(); ++it) {
                // This key pays nothing, so it has no reward text to look for. Every other reward
                // key on a quest needs one under "reward_" and its name.
                if (it.key() == reward_key::GAME_COMPLETE) continue;
                EXPECT_TRUE(texts.has("reward_" + it.key())) << quest.id << ": " << it.key();
            }
        }
        // Keys that no quest record names, so the loop above would not notice if they were
        // missing.
        for (const char* key : {"text_quest_reward", "quest_type_standard", "quest_type_main"})
            EXPECT_TRUE(texts.has(key)) << key;
    }
}
