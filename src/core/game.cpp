/*
 * Builds the global services one after another, most of them through build(), which also logs
 * their names, and ties them together with callbacks, bare pointers and small link objects. The
 * order of the constructor is the contract: a service may use directly only what was built above
 * it, and what comes later is reached through a lambda that looks the member up when it is called.
 * Destruction first detaches the two section owners from the progress record, then the members go
 * in reverse order of declaration.
 */
#include "core/game.hpp"

#include <utility>

#include "core/achievement_manager.hpp"
#include "core/ability_research_manager.hpp"
#include "core/progression_links.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/c_pan.hpp"
#include "core/effect_queue.hpp"
#include "core/enemy_abilities.hpp"
#include "core/hero_battle_abilities.hpp"
#include "core/hero_persistent_abilities.hpp"
#include "core/marker_abilities.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/quest_manager.hpp"
#include "engine/files.hpp"
#include "core/origin_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/services/font_service.hpp"
#include "core/services/run_screens_service.hpp"
#include "core/services/steam_client.hpp"
#include "core/services/village_screens_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/files.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game {

// The name is logged only after the maker has returned, so a service whose constructor throws
// leaves no entry. The caller assigns the member after that, so while a service is being built its
// own accessor on Game has nothing to refer to yet.
template <class T, class Make>
std::unique_ptr<T> Game::build(std::string_view name, Make&& make) {
    std::unique_ptr<T> service = std::forward<Make>(make)();
    startup_order_.emplace_back(name);
    return service;
}

namespace {

// The injected implementation, or the stand-in.
template <class T, class StandIn>
auto from_factory(const ServiceFactories::Factory<T>& factory, Game& game, StandIn&& stand_in) {
    return [&factory, &game, stand_in = std::forward<StandIn>(stand_in)]() -> std::unique_ptr<T> {
        if (factory)
            if (auto made = factory(game)) return made;
        return stand_in();
    };
}

}  // namespace

Game::Game(eng::SceneTree& tree, GameOptions options, std::unique_ptr<eng::Rng> rng)
    : tree_(tree), options_(std::move(options)), rng_(rng ? std::move(rng) : std::make_unique<eng::DefaultRng>()) {
    // The defaults are written back into options_, so options() reports the values in use. The run
    // holder relies on this: it is handed the application id from here and reads its translations
    // below this resource root.
    if (options_.res_root.empty()) options_.res_root = ResourceCache::default_res_root();
    if (options_.steam_app_id.empty()) options_.steam_app_id = std::string(DEFAULT_STEAM_APP_ID);
    if (tree_.input().action_names().empty()) tree_.input().load_default_bindings();

    // Authored ability records name their classes; the classes are known before any record is read.
    register_enemy_ability_classes();
    register_hero_battle_ability_classes();
    register_hero_persistent_ability_classes();
    register_marker_ability_classes();

    auto& f = options_.services;
    resources_ =
        build<ResourceCache>("ResourceCache", [&] { return std::make_unique<ResourceCache>(options_.res_root); });
    signal_bus_ = build<SignalBus>("SignalBus", [] { return std::make_unique<SignalBus>(); });
    // Chosen ahead of the services that follow, so one that asks for the folder while it is being
    // built already gets this one. With an empty option the call is skipped and the engine's own
    // choice stands.
    if (!options_.data_dir.empty()) eng::set_data_dir(options_.data_dir.string());

    c_pan_ = build<CPan>("CPan", [&] {
        auto panel = std::make_unique<CPan>();
        // Loaded inside the maker, so services built later receive a panel that is already filled.
        // This needs the resources, which are built first.
        panel->load(*resources_);
        return panel;
    });

    audio_ = build<AudioService>("AudioManager",
                                 from_factory(f.audio, *this, [] { return std::make_unique<RecordingAudio>(); }));
    animator_ = build<AnimatorService>("Animator", from_factory(f.animator, *this, [this] {
                                           return std::make_unique<RecordingAnimator>(*signal_bus_, *c_pan_);
                                       }));
    fonts_ = build<FontService>("FontManager",
                                from_factory(f.fonts, *this, [] { return std::make_unique<RecordingFonts>(); }));
    dungeon_screens_ = build<DungeonScreenService>("SceneLoader", from_factory(f.dungeon_screens, *this, [] {
                                                       return std::make_unique<RecordingDungeonScreen>();
                                                   }));
    run_screens_ = build<RunScreensService>(
        "RunScreens", from_factory(f.run_screens, *this, [this] { return std::make_unique<RecordingRunScreens>(*this); }));
    village_screens_ = build<VillageScreensService>("VillageScreens", from_factory(f.village_screens, *this, [] {
                                                        return std::make_unique<RecordingVillageScreens>();
                                                    }));
    // Before the run holder, which asks it for the session id as it is built.
    analytics_ = build<AnalyticsService>(
        "Scribe", from_factory(f.analytics, *this, [] { return std::make_unique<RecordingAnalytics>(); }));
    steam_ = build<SteamClient>("Steam", from_factory(f.steam, *this, [] { return std::make_unique<OfflineSteam>(); }));

    // The purse reads and writes the record's figures; the run holder, built after it, is reached
    // through the links only when they are called.
    game_progress_ = build<ProgressRecord>("GameProgress", [this] {
        GameProgressLinks links;
        // These three services already exist and are declared before the record, so they outlive
        // it and plain pointers are enough.
        links.bus = signal_bus_.get();
        links.c_pan = c_pan_.get();
        links.resources = resources_.get();
        // Until the run holder exists this answers false, and the hero link below answers null, so
        // the record can call both at any time during start-up.
        links.is_test_mode = [this] { return game_manager_ && game_manager_->is_test_mode; };
        links.hero = [this]() -> const Character* { return game_manager_ ? game_manager_->hero.get() : nullptr; };
        // The hero's bag in the file's item records, and back: the list is replaced without an
        // inventory event, and each restored item is equipped, so the abilities that listen to the
        // game between battles (and their run-long buffs) work after Continue as they did before.
        links.hero_bag = [this] {
            // The list is empty when there is no run holder, hero or bag. Empty slots are skipped,
            // so gaps are not kept: a bag of an item, a gap and an item gives two records.
            std::vector<ItemRecord> out;
            Character* hero = game_manager_ ? game_manager_->hero.get() : nullptr;
            if (hero && hero->inventory)
                for (const auto& item : hero->inventory->items)
                    if (item) out.push_back(item->to_item_record());
            return out;
        };
        links.restore_hero_bag = [this](std::vector<ItemRecord> records) {
            Character* hero = game_manager_ ? game_manager_->hero.get() : nullptr;
            // With no hero or no bag to fill, the records are dropped and nothing else changes, so
            // the hero must be set before a bag is restored.
            if (!hero || !hero->inventory) return;
            hero->inventory->items.clear();
            // A record that yields no item is left out, so the restored bag can be shorter than
            // the saved one and holds no null entries. The last loop depends on that, as it calls
            // each item without a test.
            for (const ItemRecord& r : records)
                if (auto item = Item::from_item_record(r, *resources_)) hero->inventory->items.push_back(std::move(item));
            // Runs once over the finished list and before the first on_equipped(), so each item is
            // equipped with the whole bag already in place.
            hero->claim_inventory();
            for (const auto& item : hero->inventory->items) item->on_equipped();
        };
        return std::make_unique<ProgressRecord>(std::move(links));
    });
    wallet_ = build<Wallet>("Wallet", [this] { return std::make_unique<Wallet>(*signal_bus_, *game_progress_); });
    origin_manager_ = build<OriginManager>("OriginManager", [this] {
        // The run holder comes later; the gift asks it for the hero only when it is handed over.
        return std::make_unique<OriginManager>(*resources_, *rng_, *wallet_, [this]() -> Character* {
            return game_manager_ ? game_manager_->hero.get() : nullptr;
        });
    });
    torchlight_ = build<TorchlightManager>("TorchlightManager", [] { return std::make_unique<TorchlightManager>(); });
    effect_queue_ = build<EffectQueue>("EffectQueue", [this] {
        // The run holder comes next; the queue reads its speed only when the speed changes.
        return std::make_unique<EffectQueue>(signal_bus_.get(), c_pan_.get(), [this] {
            return game_manager_ ? game_manager_->turn_speed : -1.0;  // no speed yet: the pause stays
        });
    });
    effect_queue_->restore_torchlight = [this](int amount) { torchlight_->add_torchlight(amount); };
    // Filled in stages: the services that exist now go in here, the run holder after it is built,
    // and the quest and achievement callbacks once their managers exist.
    combat_services_.signal_bus = signal_bus_.get();
    combat_services_.effect_queue = effect_queue_.get();
    combat_services_.rng = rng_.get();
    combat_services_.game_progress = game_progress_.get();
    combat_services_.wallet = wallet_.get();
    combat_services_.c_pan = c_pan_.get();
    combat_services_.torchlight = torchlight_.get();
    combat_services_.audio = audio_.get();
    // Installed before the run holder is built, because that constructor already makes an enemy.
    // The game_manager field is filled only after the constructor has returned, so nothing made
    // during it may count on that field.
    combat_scope_ = std::make_unique<CombatServicesScope>(combat_services_);
    game_manager_ = build<GameManager>("GameManager",
                                       [this] { return std::make_unique<GameManager>(*this, options_.steam_app_id); });
    combat_services_.game_manager = game_manager_.get();
    // Gives a hero three fresh bags, of which the class bag has no capacity limit.
    // GameManager::set_hero() calls this before hard_reset, so the reset finds the new bags in
    // place.
    game_manager_->pending.give_new_inventories = [](Character& hero) {
        hero.inventory = std::make_shared<Inventory>();
        hero.class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        hero.consumable_inventory = std::make_shared<ConsumableInventory>();
    };
    game_manager_->pending.hard_reset = [](Character& hero) { hero.hard_reset(); };
    // Reading and setting are installed as a pair; the developer key in GameManager::advance()
    // does nothing but warn unless both are there.
    game_manager_->pending.torchlight = [this] { return torchlight_->current_torchlight(); };
    game_manager_->pending.set_torchlight = [this](double amount) { torchlight_->set_current_torchlight(amount); };

    // The progression services read the run holder (the boss, the hero) only when called.
    quest_manager_ = build<QuestManager>("QuestManager", [this] {
        QuestManager::Hooks hooks;
        // The run holder exists from here on, so these hooks use it without a test. The hero can
        // still be missing, and then the two giving hooks return false, which tells the quest
        // manager that nothing was handed over.
        hooks.current_boss_name = [this] { return game_manager_->get_current_boss_name(); };
        hooks.give_consumable = [this](GlobalEnums::ConsumableItem kind) {
            Character* hero = game_manager_->hero.get();
            return hero && hero->consumable_inventory && hero->consumable_inventory->try_add_item(kind);
        };
        hooks.give_buff = [this](const Buff& buff) {
            Character* hero = game_manager_->hero.get();
            return hero && hero->try_apply_buff(buff);
        };
        return std::make_unique<QuestManager>(*signal_bus_, *wallet_, *game_progress_, *rng_, std::move(hooks));
    });
    // The record gets a bare pointer to a service that is destroyed before it, which is why the
    // destructor clears both sections again.
    game_progress_->set_section_owner(SaveSectionId::QUESTS, quest_manager_.get());
    achievement_manager_ = build<AchievementManager>("AchievementManager", [this] {
        AchievementManager::Hooks hooks;
        hooks.hero = [this]() -> const Character* { return game_manager_->hero.get(); };
        return std::make_unique<AchievementManager>(*signal_bus_, *wallet_, *game_progress_, std::move(hooks));
    });
    game_progress_->set_section_owner(SaveSectionId::ACHIEVEMENTS, achievement_manager_.get());
    // Both callbacks look the manager up when called, and they can be set only now because the
    // managers did not exist when the other fields were filled.
    combat_services_.accept_quest = [this](std::string_view id) { return quest_manager_->accept_quest(id); };
    combat_services_.check_bleed_stacks = [this](int stacks) { achievement_manager_->check_bleed_stacks(stacks); };
    // Listens for claim_another_quest from here on; its lists stay empty until a load or a new game.
    reward_unlocks_ = build<RewardUnlockManager>("RewardUnlockManager",
                                                 [this] { return std::make_unique<RewardUnlockManager>(*this); });
    ability_research_ = build<AbilityResearchManager>(
        "AbilityResearchManager", [this] { return std::make_unique<AbilityResearchManager>(*this); });
    // The reward queue reveals the quests' and achievements' goals; their unlock rewards go through
    // the unlock service.
    quest_goals_ = std::make_unique<QuestRewardGoals>(*quest_manager_);
    // Quests and achievements need the unlock service, and the unlock service needs their goals.
    // The circle is closed with setters once all three exist, since no order of construction could
    // pass every reference in.
    achievement_goals_ = std::make_unique<AchievementRewardGoals>(*achievement_manager_);
    // One link object serves both managers, which receive a bare pointer to it.
    unlock_rewards_link_ = std::make_unique<UnlockRewardsOf>(*reward_unlocks_);
    reward_unlocks_->set_reward_goals(quest_goals_.get(), achievement_goals_.get());
    quest_manager_->set_unlock_rewards(unlock_rewards_link_.get());
    achievement_manager_->set_unlock_rewards(unlock_rewards_link_.get());
    game_manager_->pending.roll_origin = [this] { origin_manager_->roll_origin(); };
}

// The quest and achievement managers are declared after the record and so are destroyed first.
// Their pointers are cleared here, while both sides are still alive.
Game::~Game() {
    // The record must not reach the section owners while they go.
    game_progress_->set_section_owner(SaveSectionId::QUESTS, nullptr);
    game_progress_->set_section_owner(SaveSectionId::ACHIEVEMENTS, nullptr);
}

// Kept out of the constructor, so the screen service is asked for the first screen only when every
// service is in place and wired.
void Game::start() {
    village_screens_->open_splash_screen();
}

}  // namespace game
