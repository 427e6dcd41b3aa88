// Reward unlocks: the default and pool unlocks, the "reward_unlocks" save section, and the reward
// queue that reveals the waiting rewards of a finished run one at a time.
#include "core/reward_unlock_manager.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ability.hpp"
#include "core/ability_research_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_goals.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/services/headless_reward_reveal.hpp"
#include "core/services/run_screens_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/console.hpp"
#include "game_fixture.hpp"
#include "progression_res.hpp"
#include "support/game_driver.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;
using game::test::item_name_of;
using game::test::ProgressionRes;
using testing_support::GameDriver;
using Kind = RewardUnlockManager::UnlockKind;

namespace {

// The fork is in the common pool but not among the defaults, so it is still locked after
// new_game(). Several tests rely on that, and on it being entry 3 of the pool, counted from 0.
constexpr std::string_view FORK = "Inventory/Items/Imported/the_fork";
constexpr std::string_view KNIGHT = "Characters/Classes/knight";
constexpr std::string_view HAT = ProgressionRes::COSMETIC;

// Builds a fresh list of strings on each call, because unlocked_items() and the recorded signal
// paths are vectors of strings and have to compare equal to it, order included.
std::vector<std::string> defaults() {
    return {RewardUnlockManager::DEFAULT_UNLOCKS.begin(), RewardUnlockManager::DEFAULT_UNLOCKS.end()};
}

// A quest or achievement service as the queue sees it: a waiting list and a claim action.
struct FakeGoals : RewardGoals {
    // Ids still to be handed out, oldest first. Taking one removes it here, before the matching
    // claim() is made.
    std::deque<std::string> waiting;
    std::vector<std::string> claimed;
    // What a claim gives the player, set per test. Left empty, a claim is only recorded and
    // unlocks nothing.
    std::function<void(const std::string&)> on_claim;

    bool has_unclaimed() const override { return !waiting.empty(); }
    std::optional<std::string> take_first_unclaimed() override {
        // An empty list gives nullopt, since front() and pop_front() on an empty deque are
        // undefined.
        if (waiting.empty()) return std::nullopt;
        std::string id = waiting.front();
        waiting.pop_front();
        return id;
    }
    void claim(const std::string& id) override {
        // Recorded before the action runs, so the claim is on record whatever on_claim goes on to
        // do.
        claimed.push_back(id);
        if (on_claim) on_claim(id);
    }
};

// A headless game over a temporary set of progression records. It collects the path of each
// item_unlocked signal from construction on, so a test sees announcements as well as the resulting
// lists.
struct UnlockRig {
    // Paths in `missing` get no record, which makes them impossible to unlock. Passing the same
    // `data_dir` to two rigs, one after the other, lets the second load what the first saved.
    explicit UnlockRig(const std::set<std::string, std::less<>>& missing = {}, std::filesystem::path data_dir = {})
        : res(missing) {
        GameOptions options;
        options.res_root = res.root();
        options.data_dir = std::move(data_dir);
        driver = GameDriver::with_game(std::move(options));
        // The handler holds `this`, so a rig has to stay where it was built. Tests that care only
        // about later unlocks clear item_events first.
        game().signal_bus().item_unlocked.connect([this](const std::string& path) { item_events.push_back(path); });
    }
    // Runs while the driver and its game still exist, and drops the manager's pointers to goals
    // the test owns. Tests declare their FakeGoals before the rig, so the goals also outlive it.
    ~UnlockRig() { unlocks().set_reward_goals(nullptr, nullptr); }

    Game& game() { return driver->game(); }
    RewardUnlockManager& unlocks() { return game().reward_unlocks(); }
    // Turns the null "no latest item" into "none", so a test can compare both situations as plain
    // text without a null check.
    std::string latest_name() {
        const auto& item = unlocks().latest_item_unlocked();
        return item ? item->info.name : "none";
    }

    // Declared before the driver because members are destroyed in reverse order: the game goes
    // first, and the records it reads from go after it.
    ProgressionRes res;
    std::unique_ptr<GameDriver> driver;
    std::vector<std::string> item_events;
};

}  // namespace

TEST(RewardUnlocks, NewGameSeedsExactlyTheDefaultsInOrder) {
    UnlockRig rig;
    auto& unlocks = rig.unlocks();
    EXPECT_TRUE(unlocks.unlocked_items().empty()) << "nothing is unlocked before a load or a new game";
    EXPECT_EQ(unlocks.latest_item_unlocked(), nullptr);

    // Seeding goes through the normal unlock path: each default is announced once, in table order,
    // and the last one seeded is left as the latest item. That is why the soulflame is expected
    // below.
    unlocks.new_game();
    EXPECT_EQ(unlocks.unlocked_items(), defaults());
    EXPECT_EQ(rig.item_events, defaults());
    EXPECT_TRUE(unlocks.unlocked_classes().empty());
    EXPECT_TRUE(unlocks.unlocked_cosmetics().empty());
    ASSERT_NE(unlocks.latest_item_unlocked(), nullptr);
    EXPECT_EQ(unlocks.latest_item_unlocked()->info.name, "item_soulflame_name");
    EXPECT_EQ(unlocks.latest_item_unlocked()->info.level, 1);
    EXPECT_TRUE(rig.driver->console().contains("NEW_GAME SEEDED, count: 40"));
    // The tutorial hands these items out, so each must already be unlocked in a game that has only
    // the defaults.
    for (const auto& path : unlocks.get_tutorial_items()) EXPECT_TRUE(unlocks.is_unlocked(path)) << path;

    // A second new game drops what came since and seeds the same list again.
    unlocks.unlock_item(FORK);
    unlocks.unlock_class(KNIGHT);
    unlocks.new_game();
    EXPECT_EQ(unlocks.unlocked_items(), defaults());
    EXPECT_TRUE(unlocks.unlocked_classes().empty());
}

// Every row runs the same steps against its own game. The valid rows check list, signal, log line
// and latest item, then repeat the unlock. The refused rows check that the list and signals stay
// as they were and that a warning is logged.
TEST(RewardUnlocks, EachKindUnlocksOnceAndOnlyWhatExists) {
    // One unlock attempt: `kind` picks the list to inspect and the expected wording, and `unlocks`
    // says whether the path is acceptable for that kind.
    struct Case {
        const char* what;
        std::function<void(RewardUnlockManager&, std::string_view)> unlock;
        std::string_view path;
        Kind kind;
        bool unlocks;
    };
    auto item = [](RewardUnlockManager& u, std::string_view p) { u.unlock_item(p); };
    auto klass = [](RewardUnlockManager& u, std::string_view p) { u.unlock_class(p); };
    auto cosmetic = [](RewardUnlockManager& u, std::string_view p) { u.unlock_cosmetic(p); };
    // A path is refused for two separate reasons: nothing exists at it, or what exists is of
    // another kind. The knight and the fork both have records, so the crossed rows can only fail
    // on the kind.
    const Case cases[] = {
        {"an item", item, FORK, Kind::ITEM, true},
        {"a class", klass, KNIGHT, Kind::CLASS, true},
        {"a cosmetic", cosmetic, HAT, Kind::COSMETIC, true},
        {"an item without a record", item, "Inventory/Items/Imported/not_authored", Kind::ITEM, false},
        {"a class path as an item", item, KNIGHT, Kind::ITEM, false},
        {"an item path as a class", klass, FORK, Kind::CLASS, false},
        {"a class without a record", klass, "Characters/Classes/rogue", Kind::CLASS, false},
        {"a cosmetic without a file", cosmetic, "Characters/Cosmetics/blue_hat", Kind::COSMETIC, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnlockRig rig;
        auto& unlocks = rig.unlocks();
        // All three signals write to one list with a prefix, so an unlock announced under the
        // wrong kind, or under two kinds, fails the comparison.
        std::vector<std::string> announced;
        auto& bus = rig.game().signal_bus();
        bus.class_unlocked.connect([&](const std::string& p) { announced.push_back("class " + p); });
        bus.cosmetic_unlocked.connect([&](const std::string& p) { announced.push_back("cosmetic " + p); });
        bus.item_unlocked.connect([&](const std::string& p) { announced.push_back("item " + p); });
        // Returns a reference to the live list, so each call sees the current content. All three
        // branches have the same type, which keeps the conditional from making a temporary.
        auto list = [&]() -> const std::vector<std::string>& {
            return c.kind == Kind::ITEM    ? unlocks.unlocked_items()
                   : c.kind == Kind::CLASS ? unlocks.unlocked_classes()
                                           : unlocks.unlocked_cosmetics();
        };
        // An item unlocked earlier stands as the latest until this one replaces it.
        const std::string caltrops = "Inventory/Items/Imported/caltrops";
        // No new_game() is called, so the caltrops are the only item in the list. They also give
        // the latest item a known value that a class or cosmetic unlock must leave alone.
        unlocks.unlock_item(caltrops);
        const std::vector<std::string> before =
            c.kind == Kind::ITEM ? std::vector<std::string>{caltrops} : std::vector<std::string>{};
        // Drops the signal and log lines of the caltrops, so what is found below comes from the
        // attempt under test.
        announced.clear();
        auto& console = rig.driver->console();
        console.clear();

        c.unlock(unlocks, c.path);
        const std::string kind_word = c.kind == Kind::ITEM ? "item" : c.kind == Kind::CLASS ? "class" : "cosmetic";
        if (c.unlocks) {
            auto expected = before;
            expected.emplace_back(c.path);
            EXPECT_EQ(list(), expected);
            EXPECT_EQ(announced, std::vector<std::string>{kind_word + " " + std::string(c.path)});
            EXPECT_TRUE(unlocks.is_unlocked(c.path));
            const std::string line = c.kind == Kind::ITEM    ? "Item unlocked: "
                                     : c.kind == Kind::CLASS ? "Class unlocked: "
                                                             : "Cosmetic unlocked: ";
            EXPECT_TRUE(console.contains(line + std::string(c.path))) << console.text();
            // Only an item unlock moves the latest item. For the class and cosmetic rows it is
            // still the caltrops unlocked above.
            const std::string latest = c.kind == Kind::ITEM ? item_name_of(c.path) : "item_caltrops_name";
            EXPECT_EQ(rig.latest_name(), latest);

            // The second time nothing happens at all.
            announced.clear();
            console.clear();
            // Repeating an unlock is silent: no second list entry, no signal, no log line, and the
            // latest item stays. For the fork row the list is still caltrops, fork.
            c.unlock(unlocks, c.path);
            EXPECT_EQ(list(), expected);
            EXPECT_TRUE(announced.empty());
            EXPECT_TRUE(console.lines().empty()) << console.text();
            EXPECT_EQ(rig.latest_name(), latest);
        } else {
            EXPECT_EQ(list(), before);
            EXPECT_FALSE(unlocks.is_unlocked(c.path));
            EXPECT_TRUE(announced.empty());
            EXPECT_GT(console.count(eng::LogLevel::WARN), 0u);
            // A refused item unlock must not leave the earlier item looking like its result.
            if (c.kind == Kind::ITEM) {
                // Checked for items only, because the latest item describes item unlocks. Here the
                // caltrops must have been cleared although they remain unlocked.
                EXPECT_EQ(rig.latest_name(), "none");
            }
        }
    }
}

TEST(RewardUnlocks, PoolsDrawLockedEntriesUntilUsedUp) {
    // The heartwine has no record: it is never drawn, so the pool runs dry without it.
    UnlockRig rig({"Inventory/Items/Imported/heartwine"});
    auto& unlocks = rig.unlocks();
    auto& console = rig.driver->console();
    unlocks.new_game();
    // The progress pair is the unlocked count, then the size of the pool. The 40 defaults do not
    // count towards it.
    EXPECT_EQ(unlocks.get_item_unlock_progress(), (RewardUnlockManager::UnlockProgress{0, 9}));

    // The pick indexes the still-locked entries in pool order.
    rig.driver->rng().queue_randi_range({3, 3});
    EXPECT_EQ(unlocks.unlock_random_from_pool("common_items"), FORK);
    EXPECT_EQ(rig.latest_name(), "item_the_fork_name");
    EXPECT_EQ(unlocks.unlock_random_from_pool("common_items"), "Inventory/Items/Imported/bankers_abacus");
    EXPECT_EQ(unlocks.get_item_unlock_progress(), (RewardUnlockManager::UnlockProgress{2, 9}));
    EXPECT_TRUE(unlocks.pool_has_available_items("common_items"));

    // Two of the eight drawable items are gone, so six more draws must each succeed. No picks are
    // queued for them, since only the count matters and not the order.
    for (int i = 0; i < 6; ++i) EXPECT_NE(unlocks.unlock_random_from_pool("common_items"), "");
    EXPECT_FALSE(unlocks.pool_has_available_items("common_items"));
    EXPECT_FALSE(unlocks.pool_has_available_items("rare_items"));
    EXPECT_FALSE(unlocks.pool_has_available_items("legendary_items"));
    EXPECT_EQ(unlocks.get_item_unlock_progress(), (RewardUnlockManager::UnlockProgress{8, 9}));
    // 40 defaults plus the 8 drawn items. A duplicate or a lost entry would change this sum.
    EXPECT_EQ(unlocks.unlocked_items().size(), 48u);

    struct Case {
        std::string_view pool;
        const char* line;
        eng::LogLevel level;
    };
    // A known pool with nothing left to draw is an ordinary result and logs INFO, while an unknown
    // pool name logs WARN. Both return an empty path.
    const Case used_up[] = {
        {"common_items", "All items in pool common_items already unlocked", eng::LogLevel::INFO},
        {"rare_items", "All items in pool rare_items already unlocked", eng::LogLevel::INFO},
        {"legendary_items", "Pool not found: legendary_items", eng::LogLevel::WARN},
    };
    // The common row has to come first: it needs the pool drained by the draws above, and
    // new_game() in the later rows locks those items again.
    for (const auto& c : used_up) {
        SCOPED_TRACE(std::string(c.pool));
        // The last draw, or a fresh game's last default, stands as the latest item before the attempt.
        if (c.pool != "common_items") unlocks.new_game();
        // Guards the last check of the loop. If there were no latest item before the attempt,
        // finding "none" afterwards would prove nothing.
        ASSERT_NE(rig.latest_name(), "none");
        const auto items = unlocks.unlocked_items();
        console.clear();
        rig.item_events.clear();
        EXPECT_EQ(unlocks.unlock_random_from_pool(c.pool), "");
        bool logged = false;
        // Compares text and level on the same line, so the right message at the wrong level does
        // not pass.
        for (const auto& line : console.lines()) logged = logged || (line.text == c.line && line.level == c.level);
        EXPECT_TRUE(logged) << console.text();
        EXPECT_TRUE(rig.item_events.empty());
        EXPECT_EQ(unlocks.unlocked_items(), items);
        // Nothing was given, so nothing may be shown as given.
        EXPECT_EQ(rig.latest_name(), "none");
    }
}

TEST(RewardUnlocks, SectionRoundTripsThroughTheSaveFile) {
    // Declared outside the inner scope so that the folder outlives the first game and the second
    // one can read its file.
    testing_support::TempDataDir data;
    Dict written;
    {
        UnlockRig rig({}, data.path);
        auto& unlocks = rig.unlocks();
        unlocks.new_game();
        // With only the defaults unlocked, pick 3 of the common pool is the fork. This fixes the
        // item that is expected at the end of the saved list.
        rig.driver->rng().queue_randi_range({3});
        unlocks.unlock_random_from_pool("common_items");
        unlocks.unlock_class(KNIGHT);
        unlocks.unlock_cosmetic(HAT);
        auto save = rig.game().game_progress().save_game();
        // Saving is a task that needs frames to finish. 0.6 seconds of game time are run, and the
        // next line stops the test if that was not enough.
        rig.driver->run_for(0.6);
        ASSERT_TRUE(save.is_done());
        written = rig.game().game_progress().save_data["reward_unlocks"];
    }
    std::vector<std::string> items = defaults();
    items.emplace_back(FORK);
    // Pins the exact shape of the section: three keys, each holding plain paths in unlock order.
    // Changing a key or the order changes what existing saves mean to the loader.
    EXPECT_EQ(written, (Dict{{"unlocked_items", items},
                             {"unlocked_classes", Dict::array({std::string(KNIGHT)})},
                             {"unlocked_cosmetics", Dict::array({std::string(HAT)})}}));

    UnlockRig again({}, data.path);
    // No frame is run and no hero is set after this call, so the section must already be applied
    // when load_game() returns to the caller.
    auto load = again.game().game_progress().load_game();
    auto& unlocks = again.unlocks();
    EXPECT_EQ(unlocks.unlocked_items(), items);
    EXPECT_EQ(unlocks.unlocked_classes(), std::vector<std::string>{std::string(KNIGHT)});
    EXPECT_EQ(unlocks.unlocked_cosmetics(), std::vector<std::string>{std::string(HAT)});
    // Paths restored from the file are not announced as new unlocks. A signal here would mean that
    // a default had been appended, as the next test shows.
    EXPECT_TRUE(again.item_events.empty()) << "every default was in the file";
    EXPECT_EQ(unlocks.get_save_data(), written);
}

// The rule in every row: saved paths that are valid and not repeated keep their order, then each
// default not among them is unlocked at the end, in table order.
TEST(RewardUnlocks, LoadingKeepsWhatIsValidAndAlwaysHoldsTheDefaults) {
    const std::string caltrops = "Inventory/Items/Imported/caltrops";
    const std::string pebble = "Inventory/Items/Imported/a_pebble";
    const std::string soulflame = "Inventory/Items/Imported/soulflame";
    // Removes three defaults from the list. They are named in table order above, because they are
    // expected to be appended in that order.
    std::vector<std::string> without_three;
    for (const auto& path : defaults())
        if (path != caltrops && path != pebble && path != soulflame) without_three.push_back(path);
    // The expected result when the fork is the one usable saved item: the fork first, then all 40
    // defaults, 41 entries in total.
    std::vector<std::string> fork_first{std::string(FORK)};
    for (const auto& path : defaults()) fork_first.push_back(path);

    struct Case {
        const char* what;
        Dict section;
        std::vector<std::string> items;
        std::vector<std::string> classes;
        // These are also the only paths for which a signal is expected, as a saved path is
        // restored without one.
        std::vector<std::string> appended;  // defaults unlocked after the saved paths
        bool warns;
    };
    // Absent data is not an error and gives no warning, as the first two rows show. A warning is
    // due when something present is refused, be it a whole list of the wrong type or a single
    // entry.
    const Case cases[] = {
        {"an empty section", Dict::object(), defaults(), {}, defaults(), false},
        {"three defaults missing",
         {{"unlocked_items", without_three}},
         [&] {
             auto v = without_three;
             v.insert(v.end(), {caltrops, pebble, soulflame});
             return v;
         }(),
         {},
         {caltrops, pebble, soulflame},
         false},
        {"lists of the wrong type",
         {{"unlocked_items", "everything"}, {"unlocked_classes", 3}, {"unlocked_cosmetics", Dict::object({{"a", 1}})}},
         defaults(),
         {},
         defaults(),
         true},
        {"entries that lead nowhere",
         {{"unlocked_items",
           {7, nullptr, std::string(FORK), std::string(FORK), "Inventory/Items/Imported/lost_item", std::string(KNIGHT),
            "../../etc/passwd"}},
          {"unlocked_classes", {std::string(FORK), std::string(KNIGHT), "Characters/Classes/rogue"}},
          {"unlocked_cosmetics", Dict::array({"Characters/Cosmetics/not_made"})}},
         fork_first,
         {std::string(KNIGHT)},
         defaults(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnlockRig rig;
        auto& unlocks = rig.unlocks();
        // Clears what starting the game may have logged, so the count below belongs to the load
        // alone.
        rig.driver->console().clear();
        unlocks.load_save_data(c.section);
        EXPECT_EQ(unlocks.unlocked_items(), c.items);
        EXPECT_EQ(unlocks.unlocked_classes(), c.classes);
        EXPECT_TRUE(unlocks.unlocked_cosmetics().empty());
        EXPECT_EQ(rig.item_events, c.appended);
        EXPECT_EQ(rig.driver->console().count(eng::LogLevel::WARN) > 0, c.warns) << rig.driver->console().text();
    }
}

// With both lists empty the whole delivery happens inside the start call: the finish is announced
// first, then the next scene is requested. Which scene depends on whether the tutorial floor is
// complete.
TEST(RewardQueue, WithNothingWaitingTheDeliveryEndsAtOnce) {
    struct Case {
        bool tutorial_complete;
        std::vector<std::string> events;
        bool loads_main_screen;
    };
    // After the tutorial the village is requested through a signal. Before it, the main screen is
    // loaded through a service call, which is no signal and so has its own flag.
    const Case cases[] = {
        {true, {"reward_delivery_finished", "load_village_screen", "full_screen_fade_out_requested"}, false},
        {false, {"reward_delivery_finished", "full_screen_fade_out_requested"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutorial_complete ? "tutorial complete" : "tutorial not complete");
        FakeGoals quests;
        FakeGoals achievements;
        UnlockRig rig;
        rig.unlocks().set_reward_goals(&quests, &achievements);
        rig.game().game_progress().tutorial_floor_complete = c.tutorial_complete;
        auto& dungeon = test::recording<RecordingDungeonScreen>(rig.game().dungeon_screens());
        auto& audio = test::recording<RecordingAudio>(rig.game().audio());
        auto& bus = rig.game().signal_bus();
        // Set at the moment the finish signal arrives, from the calls recorded so far. Checking
        // after the delivery could not tell which of the two came first.
        bool loaded_before_finish = false;
        bus.reward_delivery_finished.connect(
            [&] { loaded_before_finish = dungeon.was_called("load_main_with_dungeon_map"); });
        std::vector<GlobalEnums::VillageLoadState> village_loads;
        bus.load_village_screen.connect([&](GlobalEnums::VillageLoadState s) { village_loads.push_back(s); });
        std::vector<double> fades;
        bus.full_screen_fade_out_requested.connect([&](double d) { fades.push_back(d); });
        // Starting the game and setting it up may have raised events of their own. The exact
        // comparison below needs a list that starts empty.
        rig.driver->clear_events();

        rig.unlocks().start_reward_queue_delivery();

        std::vector<std::string> seen;
        // State changes are left out because the order of finish, scene and fade is what this test
        // pins. The next queue test follows the states.
        for (const auto& e : rig.driver->events())
            if (e != "gamestate_changed") seen.push_back(e);
        EXPECT_EQ(seen, c.events);
        EXPECT_FALSE(loaded_before_finish) << "the run-end continuations run before the next scene loads";
        const auto loads = dungeon.calls_of("load_main_with_dungeon_map");
        ASSERT_EQ(loads.size(), c.loads_main_screen ? 1u : 0u);
        if (c.loads_main_screen) {
            EXPECT_EQ(loads[0].args, "Dungeons/main_game_screen, Dungeons/Maps/default_dungeon_map");
        }
        EXPECT_EQ(village_loads.size(), c.tutorial_complete ? 1u : 0u);
        if (!village_loads.empty()) {
            EXPECT_EQ(village_loads[0], GlobalEnums::VillageLoadState::NEW_RUN);
        }
        const auto filters = audio.calls_of("music_fade_in");
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_EQ(filters[0].args, "") << "the filter opens over its own default duration";
        EXPECT_EQ(fades, std::vector<double>{1.0});
        // With no reward there must be no reveal at all, not even an empty one.
        EXPECT_FALSE(test::recording<RecordingRunScreens>(rig.game().run_screens()).was_called("make_reward_reveal"));
    }
}

namespace {

// Plays the reveals through: two interactions each, with the reveal's fades and slide between them.
struct QueueRig : UnlockRig {
    using UnlockRig::UnlockRig;

    RecordingRunScreens& screens() { return test::recording<RecordingRunScreens>(game().run_screens()); }
    // The reveals under `parent` that are still open.
    static std::vector<HeadlessRewardReveal*> open_reveals(eng::Node* parent) {
        std::vector<HeadlessRewardReveal*> out;
        for (const auto& child : parent->children())
            if (auto* r = dynamic_cast<HeadlessRewardReveal*>(child.get()); r && !r->is_queued_for_deletion())
                out.push_back(r);
        return out;
    }
    // Takes one reveal from covered to closed and returns once the queue has moved on. A failed
    // ASSERT leaves this function only, so the caller's loop still continues.
    void play_one(eng::Node* parent) {
        auto open = open_reveals(parent);
        ASSERT_EQ(open.size(), 1u) << "exactly one reveal is open at a time";
        HeadlessRewardReveal* reveal = open[0];
        driver->tap("interact");
        ASSERT_EQ(reveal->phase(), HeadlessRewardReveal::Phase::REVEALING);
        driver->tap("interact");  // too early: the reveal is still uncovering
        ASSERT_TRUE(driver->run_until([&] { return reveal->phase() == HeadlessRewardReveal::Phase::REVEALED; }, 3.0));
        // Counted before the closing press. If the next reveal is made during that press, the
        // count has already risen and the wait below ends at once.
        const std::size_t opened = screens().calls_of("make_reward_reveal").size();
        // This press closes the reveal, so the pointer must not be used from here on. The wait
        // looks at recorded calls and events instead.
        driver->tap("interact");
        ASSERT_TRUE(driver->run_until(
            [&] {
                // There are two ways on: another reveal when rewards are left, or the end of the
                // delivery after the last one.
                return screens().calls_of("make_reward_reveal").size() > opened ||
                       driver->saw("reward_delivery_finished");
            },
            2.0));
    }
    std::vector<std::string> revealed() {
        std::vector<std::string> out;
        for (const auto& call : screens().calls_of("reward_revealed")) out.push_back(call.args);
        return out;
    }
};

}  // namespace

// Three rewards are played through from start to finish to pin the order of claims, the item each
// reveal shows, and where saves and state changes fall between them.
TEST(RewardQueue, RevealsWaitingQuestsFirstThenAchievementsOneAtATime) {
    FakeGoals quests;
    FakeGoals achievements;
    QueueRig rig;
    auto& unlocks = rig.unlocks();
    unlocks.new_game();
    unlocks.set_reward_goals(&quests, &achievements);
    rig.game().game_progress().tutorial_floor_complete = true;
    // The reveals look for a layer in this group and open under it, so play_one() is given this
    // node as the parent.
    auto* layer = rig.driver->root()->add<eng::CanvasItem>("OverlayLayer");
    layer->add_to_group("overlay_message_canvas");

    auto from_pool = [&](const std::string&) { unlocks.unlock_random_from_pool("common_items"); };
    quests.on_claim = from_pool;
    achievements.on_claim = from_pool;
    // The achievements are filled in first on purpose: the quest must still be delivered before
    // them, so the order comes from the queue and not from when a list was filled.
    achievements.waiting = {"first_death", "goblin_hunter"};
    quests.waiting = {"goblin_slayer"};
    // Each claimed item leaves the locked entries, so picking index 0 three times gives the first
    // three pool items: brass knuckles, dragon idol, ring of restoration.
    rig.driver->rng().queue_randi_range({0, 0, 0});
    rig.driver->clear_events();
    // One shared list for states, saves and the finish, as only a common list shows their order
    // relative to each other.
    std::vector<std::string> journal;
    auto& bus = rig.game().signal_bus();
    bus.gamestate_changed.connect([&](GameState::State s) { journal.emplace_back(to_string(s)); });
    bus.reward_delivery_finished.connect([&] { journal.emplace_back("finished"); });
    bus.save_game_started.connect([&] { journal.emplace_back("save"); });

    unlocks.start_reward_queue_delivery();
    EXPECT_EQ(rig.game().game_manager().state.current_state(), GameState::State::MESSAGE);
    EXPECT_EQ(rig.screens().calls_of("make_reward_reveal").size(), 1u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Checked before each of the three rounds, so a delivery that ends while a reward is still
        // open fails here.
        EXPECT_FALSE(rig.driver->saw("reward_delivery_finished"));
        rig.play_one(layer);
    }

    EXPECT_EQ(rig.revealed(), (std::vector<std::string>{"quest goblin_slayer, item_brass_knuckles_name",
                                                        "achievement first_death, item_dragon_idol_name",
                                                        "achievement goblin_hunter, item_ring_of_restoration_name"}));
    EXPECT_EQ(quests.claimed, std::vector<std::string>{"goblin_slayer"});
    EXPECT_EQ(achievements.claimed, (std::vector<std::string>{"first_death", "goblin_hunter"}));
    EXPECT_EQ(rig.driver->count("claim_another_quest"), 3u);
    EXPECT_EQ(rig.driver->count("reward_delivery_finished"), 1u);
    // Each reveal shows the state MESSAGE; each close saves; the last close returns the state to
    // EXPLORE before the delivery ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"MESSAGE", "MESSAGE", "save", "MESSAGE", "save", "EXPLORE", "finished",
                                                 "save"}));
    EXPECT_EQ(rig.game().game_manager().state.current_state(), GameState::State::EXPLORE);
    EXPECT_TRUE(QueueRig::open_reveals(layer).empty());
}

// Four claims, of which only the first gives an item. The other three must show no item, and none
// of them may stall the queue or repeat the fork.
TEST(RewardQueue, AClaimThatUnlocksNoItemShowsNoItemAndTheQueueGoesOn) {
    // Only the fork is left in the pool, so the second pool claim finds it used up.
    std::set<std::string, std::less<>> missing;
    for (auto path : RewardUnlockManager::COMMON_ITEMS)
        if (path != FORK) missing.emplace(path);
    FakeGoals quests;
    FakeGoals achievements;
    QueueRig rig(missing);
    auto& unlocks = rig.unlocks();
    unlocks.new_game();
    unlocks.set_reward_goals(&quests, &achievements);
    rig.game().game_progress().tutorial_floor_complete = true;

    quests.waiting = {"pool_quest", "single_item_quest", "class_quest"};
    achievements.waiting = {"late_achievement"};
    quests.on_claim = [&](const std::string& id) {
        if (id == "pool_quest") unlocks.unlock_random_from_pool("common_items");
        // The caltrops are a default, so this claim changes nothing. Such a repeat leaves the
        // latest item as it was, so the reveal would show the fork from the quest before if the
        // queue carried it over.
        if (id == "single_item_quest") unlocks.unlock_item("Inventory/Items/Imported/caltrops");  // had it already
        if (id == "class_quest") unlocks.unlock_class(KNIGHT);
    };
    // The fork went to the first quest, so this draw finds no locked entry and returns an empty
    // path.
    achievements.on_claim = [&](const std::string&) { unlocks.unlock_random_from_pool("common_items"); };

    // With no overlay layer shown the reveals open at the root rather than never.
    unlocks.start_reward_queue_delivery();
    EXPECT_TRUE(rig.driver->console().contains("no overlay layer"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        rig.play_one(rig.driver->root());
    }
    EXPECT_EQ(rig.revealed(),
              (std::vector<std::string>{"quest pool_quest, item_the_fork_name", "quest single_item_quest, no item",
                                        "quest class_quest, no item", "achievement late_achievement, no item"}));
    EXPECT_EQ(unlocks.latest_item_unlocked(), nullptr);
    // The class was unlocked although its reveal named no item: "no item" speaks of items only,
    // not of a failed claim.
    EXPECT_EQ(unlocks.unlocked_classes(), std::vector<std::string>{std::string(KNIGHT)});
    EXPECT_EQ(rig.driver->count("reward_delivery_finished"), 1u);
    EXPECT_EQ(rig.game().game_manager().state.current_state(), GameState::State::EXPLORE);
}

// The tables name records by path; those the game ships must load as what the tables take them for.
TEST(RewardUnlocks, ShippedRecordsAtTheTablePathsLoadAsTheirKind) {
    // Uses the records the game ships and not the test's own set, so this test reads no
    // ProgressionRes.
    ResourceCache shipped;
    eng::ConsoleCapture console;
    std::vector<std::string_view> items(RewardUnlockManager::DEFAULT_UNLOCKS.begin(),
                                        RewardUnlockManager::DEFAULT_UNLOCKS.end());
    items.insert(items.end(), RewardUnlockManager::COMMON_ITEMS.begin(), RewardUnlockManager::COMMON_ITEMS.end());
    for (auto path : items) {
        // A table path with no shipped record is passed over and does not fail. What is tested is
        // that a record which does exist loads as the right kind.
        if (!shipped.is_known(path)) continue;
        EXPECT_EQ(RewardUnlockManager::kind_of(path), Kind::ITEM) << path;
        EXPECT_NE(shipped.get<Item>(path), nullptr) << path;
    }
    for (const auto& row : AbilityResearchManager::RESEARCH_TABLE) {
        if (!shipped.is_known(row.path)) continue;
        auto record = shipped.get<AbilityRecord>(row.path);
        // Loading the record is not enough: it must also carry an ability, so both are required.
        EXPECT_TRUE(record && record->ability) << row.path;
    }
    EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u) << console.text();
}
