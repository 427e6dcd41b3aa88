#pragma once
// The game: one object holding every global service as a member, built in the start-up order and
// alive until it is destroyed. Services reach one another through it; nothing here is static, so a
// test builds a fresh Game of its own.
//
// Start-up order: resources, bus, tuning panel, the neighbouring services (audio, animator, fonts,
// dungeon screens, run screens, village screens, the analytics client, the store client), the
// progress record, the purse, the run holder, then the services that read the run holder: the reward
// unlocks and the ability research.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat_services.hpp"
#include "core/progress_record.hpp"
#include "engine/random.hpp"

namespace eng {
class SceneTree;
}  // namespace eng

namespace game {

class Game;
class SignalBus;
class ResourceCache;
class CPan;
class AudioService;
class AnimatorService;
class FontService;
class DungeonScreenService;
class RunScreensService;
class VillageScreensService;
class AnalyticsService;
class SteamClient;
class Wallet;
class EffectQueue;
class GameManager;
class TorchlightManager;
class QuestManager;
class AchievementManager;
class RewardUnlockManager;
class RewardGoals;
class UnlockRewards;
class AbilityResearchManager;
class OriginManager;

// The implementations of the services higher subsystems provide. An empty factory gets the recording
// stand-in (the offline client for the store). Each is called once, in the start-up order, with the
// services built so far reachable through the Game.
struct ServiceFactories {
    template <class T>
    using Factory = std::function<std::unique_ptr<T>(Game&)>;
    Factory<AudioService> audio;
    Factory<AnimatorService> animator;
    Factory<FontService> fonts;
    Factory<DungeonScreenService> dungeon_screens;
    Factory<RunScreensService> run_screens;
    Factory<VillageScreensService> village_screens;
    Factory<AnalyticsService> analytics;
    Factory<SteamClient> steam;
};

struct GameOptions {
    std::filesystem::path data_dir;  // the save folder; empty: the per-user data folder
    bool headless = false;           // no window: the null renderer draws
    std::filesystem::path res_root;  // authored content; empty: the build's res/ folder
    std::string steam_app_id;        // empty: DEFAULT_STEAM_APP_ID
    ServiceFactories services;
};

class Game {
public:
    // Builds every service. `rng` is the gameplay random source (a randomized default one when null).
    // When the tree's input has no actions yet, it gets the game's default bindings. The tree must
    // outlive the Game.
    explicit Game(eng::SceneTree& tree, GameOptions options = {}, std::unique_ptr<eng::Rng> rng = nullptr);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Opens the first screen.
    void start();

    eng::SceneTree& tree() { return tree_; }
    const GameOptions& options() const { return options_; }
    eng::Rng& rng() { return *rng_; }
    ResourceCache& resources() { return *resources_; }
    SignalBus& signal_bus() { return *signal_bus_; }
    CPan& c_pan() { return *c_pan_; }

    AudioService& audio() { return *audio_; }
    AnimatorService& animator() { return *animator_; }
    FontService& fonts() { return *fonts_; }
    DungeonScreenService& dungeon_screens() { return *dungeon_screens_; }
    RunScreensService& run_screens() { return *run_screens_; }
    VillageScreensService& village_screens() { return *village_screens_; }
    AnalyticsService& analytics() { return *analytics_; }
    SteamClient& steam() { return *steam_; }

    // The progress record and its save file (GameProgress), wired to the run holder's hero and bag and
    // to the four section owners. Its load_game() is the one way the save file is read: the title
    // screen calls it as it opens, tools/savetool to check a file.
    ProgressRecord& game_progress() { return *game_progress_; }
    Wallet& wallet() { return *wallet_; }
    TorchlightManager& torchlight() { return *torchlight_; }
    OriginManager& origin_manager() { return *origin_manager_; }
    EffectQueue& effect_queue() { return *effect_queue_; }
    GameManager& game_manager() { return *game_manager_; }
    QuestManager& quest_manager() { return *quest_manager_; }
    AchievementManager& achievement_manager() { return *achievement_manager_; }
    RewardUnlockManager& reward_unlocks() { return *reward_unlocks_; }
    AbilityResearchManager& ability_research() { return *ability_research_; }

    // The services in the order they were built, by their game names ("Scribe", "GameManager", ...).
    const std::vector<std::string>& startup_order() const { return startup_order_; }

private:
    template <class T, class Make>
    std::unique_ptr<T> build(std::string_view name, Make&& make);

    eng::SceneTree& tree_;
    GameOptions options_;
    std::vector<std::string> startup_order_;

    // Members are destroyed in reverse: the run holder before the services it uses.
    std::unique_ptr<eng::Rng> rng_;
    std::unique_ptr<ResourceCache> resources_;
    std::unique_ptr<SignalBus> signal_bus_;
    std::unique_ptr<CPan> c_pan_;
    std::unique_ptr<AudioService> audio_;
    std::unique_ptr<AnimatorService> animator_;
    std::unique_ptr<FontService> fonts_;
    std::unique_ptr<DungeonScreenService> dungeon_screens_;
    std::unique_ptr<RunScreensService> run_screens_;
    std::unique_ptr<VillageScreensService> village_screens_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<SteamClient> steam_;
    std::unique_ptr<ProgressRecord> game_progress_;
    std::unique_ptr<Wallet> wallet_;
    std::unique_ptr<TorchlightManager> torchlight_;
    std::unique_ptr<OriginManager> origin_manager_;
    std::unique_ptr<EffectQueue> effect_queue_;
    std::unique_ptr<GameManager> game_manager_;
    std::unique_ptr<QuestManager> quest_manager_;
    std::unique_ptr<AchievementManager> achievement_manager_;
    std::unique_ptr<RewardUnlockManager> reward_unlocks_;
    // Picks its first target from GameManager.current_village as it is built.
    std::unique_ptr<AbilityResearchManager> ability_research_;
    // How the progression services reach one another; they go before the services they wrap.
    std::unique_ptr<RewardGoals> quest_goals_;
    std::unique_ptr<RewardGoals> achievement_goals_;
    std::unique_ptr<UnlockRewards> unlock_rewards_link_;
    // What abilities, items and inventories reach while this game lives; declared last, so uninstalled
    // before any service goes.
    CombatServices combat_services_;
    std::unique_ptr<CombatServicesScope> combat_scope_;
};

}  // namespace game
