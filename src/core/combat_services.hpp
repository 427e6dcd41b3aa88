#pragma once
// The services that abilities, items and inventories reach by name while a game runs. Those records
// are authored data made by copying, so they cannot be handed the services one by one: the game
// installs one set for its lifetime (and tests install their own) and the combat rules read it.
// Any member may be null; each rule says what it does without it.
#include <functional>
#include <string_view>

namespace eng {
class Rng;
}

namespace game {

class SignalBus;
class EffectQueue;
class CPan;
class TorchlightManager;
class AudioService;
class GameManager;
class GameProgress;
class Wallet;

struct CombatServices {
    SignalBus* signal_bus = nullptr;
    EffectQueue* effect_queue = nullptr;
    eng::Rng* rng = nullptr;                // the game's one unseeded gameplay source
    GameManager* game_manager = nullptr;    // hero, enemy, bag capacity and the loot swap state
    GameProgress* game_progress = nullptr;  // the locked bag slots and the gold held
    Wallet* wallet = nullptr;               // gold given by abilities
    const CPan* c_pan = nullptr;                // light costs and the developer mode
    TorchlightManager* torchlight = nullptr;    // the light tier the stat pipeline and Darkness read
    AudioService* audio = nullptr;              // the block and hurt sounds
    // QuestManager.accept_quest and AchievementManager.check_bleed_stacks; unset, a quest is not
    // accepted and the stacks go unchecked.
    std::function<bool(std::string_view quest_id)> accept_quest;
    std::function<void(int stacks)> check_bleed_stacks;
};

// The installed random source, or a randomized one of the process when none is installed.
eng::Rng& combat_rng();

// The installed services; an empty set (every member null) when none is installed.
const CombatServices& combat_services();

// Installs a set for the scope's lifetime and puts the previous one back afterwards. The set must
// outlive the scope.
class CombatServicesScope {
public:
    explicit CombatServicesScope(const CombatServices& services);
    ~CombatServicesScope();
    CombatServicesScope(const CombatServicesScope&) = delete;
    CombatServicesScope& operator=(const CombatServicesScope&) = delete;

private:
    const CombatServices* previous_;
};

}  // namespace game
