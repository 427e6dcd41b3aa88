#include "core/game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "core/game_manager.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/font_service.hpp"
#include "core/services/steam_client.hpp"
#include "core/services/uuid.hpp"
#include "core/services/village_screens_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "game_fixture.hpp"

using namespace game;
using game::test::GameFixture;
using game::test::recording;

namespace {

std::size_t position_of(const std::vector<std::string>& order, const std::string& name) {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

// A store client that runs, remembering what it was started with and the environment it saw then.
class RunningSteam final : public SteamClient {
public:
    explicit RunningSteam(std::string name) : name_(std::move(name)) {}
    bool init(std::uint32_t app_id) override {
        init_id = app_id;
        const char* app = std::getenv("SteamAppID");
        const char* game = std::getenv("SteamGameID");
        env_app = app ? app : "";
        env_game = game ? game : "";
        return true;
    }
    bool is_running() const override { return true; }
    std::uint64_t steam_id() const override { return 76561190000000001ull; }
    std::string persona_name() const override { return name_; }

    std::uint32_t init_id = 1234567;
    std::string env_app, env_game;

private:
    std::string name_;
};

}  // namespace

TEST(GameStartup, BuildsTheServicesInTheDocumentedOrder) {
    GameFixture f;
    const auto& order = f.game->startup_order();
    ASSERT_FALSE(order.empty());
    for (const char* name :
         {"ResourceCache", "SignalBus", "CPan", "Scribe", "Steam", "GameProgress", "Wallet", "GameManager",
          "QuestManager", "AchievementManager", "RewardUnlockManager", "AbilityResearchManager"})
        EXPECT_LT(position_of(order, name), order.size()) << name << " was never built";

    // The run holder asks the analytics client for the session id and the store client for the
    // player while it is built; the purse it zeroes reads the progress record.
    EXPECT_LT(position_of(order, "Scribe"), position_of(order, "GameManager"));
    EXPECT_LT(position_of(order, "Steam"), position_of(order, "GameManager"));
    EXPECT_LT(position_of(order, "GameProgress"), position_of(order, "Wallet"));
    EXPECT_LT(position_of(order, "Wallet"), position_of(order, "GameManager"));
    EXPECT_LT(position_of(order, "CPan"), position_of(order, "Animator"));
    // The quests name their boss quests after the run holder's boss.
    EXPECT_LT(position_of(order, "GameManager"), position_of(order, "QuestManager"));
    EXPECT_LT(position_of(order, "QuestManager"), position_of(order, "AchievementManager"));
    // The research draws its first target from the run holder's village as it is built.
    EXPECT_LT(position_of(order, "GameManager"), position_of(order, "AbilityResearchManager"));

    // The session id is the first identifier the analytics client handed out, in the v4 form.
    auto& scribe = recording<RecordingAnalytics>(f.game->analytics());
    const auto uuids = scribe.calls_of("get_uuid");
    ASSERT_EQ(uuids.size(), 1u);
    EXPECT_EQ(f.manager().session_id, uuids[0].args);
    EXPECT_TRUE(is_uuid_v4(f.manager().session_id)) << f.manager().session_id;
    EXPECT_TRUE(f.manager().run_id.empty());

    GameFixture other;
    EXPECT_NE(other.manager().session_id, f.manager().session_id) << "one session id per program start";
}

TEST(GameStartup, RunHolderStartsWithItsDocumentedValues) {
    eng::ConsoleCapture console;
    GameFixture f({}, [](eng::ScriptedRng& rng) { rng.queue_randi_range({4321}); });
    GameManager& gm = f.manager();

    // The floor seed is the start-up's one draw, from 1 to 9999.
    EXPECT_EQ(gm.current_dungeon_seed, 4321);
    ASSERT_FALSE(f.rng->calls().empty());
    EXPECT_EQ(f.rng->calls()[0].kind, eng::ScriptedRng::Kind::RANDI_RANGE);
    EXPECT_EQ(f.rng->calls()[0].a, 1);
    EXPECT_EQ(f.rng->calls()[0].b, 9999);

    // The default enemy is a Goblin.
    ASSERT_NE(gm.enemy, nullptr);
    EXPECT_EQ(gm.enemy->enemy_id, static_cast<int>(GlobalEnums::EnemyID::GOBLIN));
    ASSERT_NE(gm.enemy->stats, nullptr);
    EXPECT_EQ(gm.enemy->stats->name, "enemy_goblin_name");
    EXPECT_EQ(gm.enemy->type, "");
    EXPECT_EQ(gm.hero, nullptr);
    EXPECT_EQ(gm.current_boss_instance, nullptr);

    EXPECT_EQ(gm.state.current_state(), GameState::State::EXPLORE);
    EXPECT_EQ(gm.current_screen(), Screen::VILLAGE);
    EXPECT_EQ(gm.current_esc_state, GameState::ESCState::NONE);
    EXPECT_EQ(gm.turn_speed, 0.5);
    ASSERT_NE(gm.current_class, nullptr) << "the knight class record";

    // The locale goes to "cmn" through the font service, and the English table answers for "new_game".
    auto& fonts = recording<RecordingFonts>(f.game->fonts());
    const auto locales = fonts.calls_of("set_locale");
    ASSERT_EQ(locales.size(), 1u);
    EXPECT_EQ(locales[0].args, "cmn");
    EXPECT_EQ(fonts.get_locale(), "cmn");
    EXPECT_TRUE(console.contains("\"new_game\": New Game")) << console.text();
    EXPECT_EQ(console.count(eng::LogLevel::ERROR), 0u) << console.text();
}

TEST(GameStartup, RegistersWithTheStoreClientAndPrintsWhatItAnswers) {
    struct Case {
        const char* label;
        const char* app_id_setting;
        bool running;
        std::uint32_t expect_init_id;
        std::vector<std::string> expect_lines;
        std::vector<std::string> unexpected;
    };
    const std::vector<Case> cases = {
        {"offline", "2468", false, 2468, {"Error Steam not running!"}, {"Steam is running!", "Username: "}},
        {"running", "2468", true, 2468, {"Steam is running!", "Username: Mira"}, {"Error Steam not running!"}},
        {"id not a number", "24x", true, 0, {"is not a whole number", "Steam is running!"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        unsetenv("SteamAppID");
        unsetenv("SteamGameID");
        RunningSteam* running = nullptr;
        GameOptions options;
        options.steam_app_id = c.app_id_setting;
        if (c.running) {
            options.services.steam = [&](Game&) {
                auto client = std::make_unique<RunningSteam>("Mira");
                running = client.get();
                return client;
            };
        }
        eng::ConsoleCapture console;
        GameFixture f(std::move(options));

        for (const auto& line : c.expect_lines) EXPECT_TRUE(console.contains(line)) << line << "\n" << console.text();
        for (const auto& line : c.unexpected) EXPECT_FALSE(console.contains(line)) << line;
        // Both variables carry the setting, and were set before the client was started.
        EXPECT_STREQ(std::getenv("SteamAppID"), c.app_id_setting);
        EXPECT_STREQ(std::getenv("SteamGameID"), c.app_id_setting);
        EXPECT_EQ(f.manager().steam_app_id, c.app_id_setting);
        if (running) {
            EXPECT_EQ(running->init_id, c.expect_init_id);
            EXPECT_EQ(running->env_app, c.app_id_setting);
            EXPECT_EQ(running->env_game, c.app_id_setting);
        } else {
            auto& offline = dynamic_cast<OfflineSteam&>(f.game->steam());
            EXPECT_EQ(offline.app_id(), c.expect_init_id);
        }
    }
}

TEST(GameStartup, InjectedServicesReplaceTheStandInsAndStartOpensTheSplash) {
    // A factory sees the services built before its own, and its product is the one the game uses.
    bool saw_tuning = false;
    RecordingAnalytics* injected = nullptr;
    GameOptions options;
    options.services.analytics = [&](Game& game) {
        saw_tuning = game.c_pan().overlay_woosh_duration > 0.0;
        auto scribe = std::make_unique<RecordingAnalytics>();
        injected = scribe.get();
        return scribe;
    };
    GameFixture f(std::move(options));
    EXPECT_TRUE(saw_tuning);
    ASSERT_NE(injected, nullptr);
    EXPECT_EQ(&f.game->analytics(), injected);
    EXPECT_TRUE(injected->was_called("get_uuid"));

    auto& village = recording<RecordingVillageScreens>(f.game->village_screens());
    EXPECT_FALSE(village.was_called("open_splash_screen"));
    f.game->start();
    EXPECT_TRUE(village.was_called("open_splash_screen"));
}

TEST(GameStartup, GivesTheTreeTheGameBindingsOnlyWhenItHasNone) {
    {
        GameFixture f;
        EXPECT_TRUE(f.tree.input().has_action("language_swap"));
        EXPECT_TRUE(f.tree.input().has_action("debug_low_torchlight"));
    }
    eng::SceneTree tree;
    tree.input().add_action("only_mine");
    {
        Game game(tree, {}, std::make_unique<eng::ScriptedRng>(1));
        EXPECT_FALSE(tree.input().has_action("language_swap"));
    }
    // The game is gone; the tree's hook and frame list no longer point at it.
    tree.input().action_press("only_mine");
    tree.step(GameFixture::FRAME);
    EXPECT_TRUE(tree.input().is_action_pressed("only_mine"));
}
