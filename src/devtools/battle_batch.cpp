/*
 * Sets up battles for the developers' tools and runs instant ones frame by frame. set_up_fight
 * makes the hero, fills the bag and then makes the enemy. InstantBatchRunner keeps the game in
 * test mode for its lifetime; its fight() seeds the random source, readies hero and foe, steps the
 * game's tasks until the presenter reports the end, and compares health before and after. The
 * looked-up items and the last loadout carry over from fight to fight.
 */
#include "devtools/battle_batch.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/services/audio_service.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

constexpr int FULL_STRENGTH = 200;  // the heal and armor that fill any enemy up to its maxima
constexpr std::string_view INSTANT_ACTION = "instant_battle";

// Makes a new item for this hero from each stored one. A path with no stored item and one the bag
// refuses both end up in left_out.
void add_items(Game& game, int item_level, const FightItems& items, FightLoadout& loadout) {
    Character& hero = *game.game_manager().hero;
    for (std::size_t i = 0; i < items.paths.size(); ++i) {
        std::shared_ptr<Item> item;
        if (items.stored[i]) item = make_item(*items.stored[i], item_level);
        if (item && hero.inventory->try_add_item(item))
            ++loadout.carried;
        else
            loadout.left_out.push_back(items.paths[i]);
    }
}

void make_foe(Game& game, const FightSetup& setup) {
    GameManager& run = game.game_manager();
    game.game_progress().v1_current_floor = setup.level;
    run.enemy = make_enemy(game.resources(), setup.enemy);
    // The battle fights the run's boss: the one asked for becomes it.
    if (run.enemy->type == "boss") run.current_boss_instance = run.enemy;
    // Scaling and recalculation come before the heal and the armor, since those fill up to the
    // maxima of that moment.
    run.enemy->set_stats_by_level(setup.level);
    run.enemy->calc_modified_stats();
    run.enemy->battle_heal(FULL_STRENGTH);
    run.enemy->battle_restore_armor(FULL_STRENGTH);
}

class SilentAudio final : public AudioService {
public:
    void play_sfx(SfxSlot) override {}
    void music_fade_in(std::optional<double>) override {}
};

}  // namespace

ServiceFactories batch_services() {
    ServiceFactories services;
    services.audio = [](Game&) -> std::unique_ptr<AudioService> { return std::make_unique<SilentAudio>(); };
    return services;
}

// stored gets one entry per path, null included, because add_items pairs the two lists by index.
FightItems FightItems::look_up(Game& game, const std::vector<std::string>& paths) {
    FightItems items;
    items.paths = paths;
    ResourceCache& cache = game.resources();
    for (const std::string& path : paths)
        items.stored.push_back(cache.is_known(path) ? cache.get<Item>(path) : nullptr);
    return items;
}

FightLoadout set_up_fight(Game& game, const FightSetup& setup) {
    return set_up_fight(game, setup, FightItems::look_up(game, setup.items));
}

FightLoadout set_up_fight(Game& game, const FightSetup& setup, const FightItems& items) {
    FightLoadout loadout;
    game.game_manager().set_hero();
    add_items(game, setup.item_level, items, loadout);
    // Recalculated after the bag is filled, so that the carried items count in the hero's stats.
    game.game_manager().hero->calc_modified_stats();
    make_foe(game, setup);
    return loadout;
}

std::string BatchTallies::text() const {
    if (hero_wins == 0 && enemy_wins == 0) return "\u2014";
    return fmt::format("Hero {} / {} Enemy  |  {} fights", hero_wins, enemy_wins, fights());
}

// ---- instant batches ------------------------------------------------------------------------------

InstantBatchRunner::InstantBatchRunner(Game& game) : game_(game) {
    GameManager& run = game_.game_manager();
    was_test_mode_ = run.is_test_mode;
    run.is_test_mode = true;  // nothing is saved or sent
    GameProgress& progress = game_.game_progress();
    // Every bag slot is open: a batch tries out loadouts, not the unlock progress of a save.
    progress.v1_disabled_bag_slots = 0;
    // A run after the tutorial floor: the hero's reset lights the torch to the run's starting light.
    progress.tutorial_floor_complete = true;
    // The action stays pressed until the destructor releases it; the one step lets the tree take
    // in the press before the first fight.
    game_.tree().input().action_press(INSTANT_ACTION);
    game_.tree().step(FRAME);
}

InstantBatchRunner::~InstantBatchRunner() {
    game_.tree().input().action_release(INSTANT_ACTION);
    game_.game_manager().is_test_mode = was_test_mode_;
}

// A kept hero ignores setup.items and leaves loadout_ as it was; the enemy is made anew either
// way.
void InstantBatchRunner::open_hero_for(const FightSetup& setup, bool fresh) {
    GameManager& run = game_.game_manager();
    if (fresh || !run.hero) {
        if (items_.paths != setup.items) items_ = FightItems::look_up(game_, setup.items);
        loadout_ = set_up_fight(game_, setup, items_);
        return;
    }
    run.hero->full_heal();
    run.hero->calc_modified_stats();
    make_foe(game_, setup);
}

InstantFight InstantBatchRunner::fight(const FightSetup& setup, std::uint64_t seed, bool fresh) {
    // Seeded before the set-up, so that random draws made there repeat with the seed too.
    game_.rng().seed(seed);
    open_hero_for(setup, fresh);
    InstantFight record;
    HeadlessBattlePresenter presenter(game_);
    const BattleManager* battle = presenter.open();
    // Held as shared pointers, so both fighters can still be read after the loop even if the
    // battle lets go of them.
    const std::shared_ptr<Character> hero = battle ? battle->hero : nullptr;
    const std::shared_ptr<Character> foe = battle ? battle->enemy : nullptr;
    // A battle that did not open gives the empty record: result NONE and no rounds.
    if (!hero || !foe) return record;
    record.enemy = foe->stats ? foe->stats->name : std::string();
    record.light_at_start = game_.torchlight().current_torchlight();
    const int hero_start = hero->current_battle_stats->current_hp;
    const int foe_start = foe->current_battle_stats->current_hp;
    eng::SceneTree& tree = game_.tree();
    // The cap stops the loop for a battle that does not finish: 10,000,000 frames of 1/60 s are
    // about 166,667 s of game time.
    for (int frame = 0; frame < MAX_FRAMES && !presenter.finished(); ++frame) tree.step_tasks(FRAME);
    record.result = presenter.result();
    record.rounds = presenter.rounds();
    // Both figures are the net change over the fight, not the sum of the strikes: a hero who
    // starts at 30, falls to 10 and heals to 35 has taken 0, not -5.
    record.damage_dealt = std::max(0, foe_start - foe->current_battle_stats->current_hp);
    record.damage_taken = std::max(0, hero_start - hero->current_battle_stats->current_hp);
    record.light_at_end = game_.torchlight().current_torchlight();
    // A won battle's manager has queued itself to go; close() queues one that has not.
    presenter.close();
    // One more step gives the queued manager its turn to go before the next fight opens.
    tree.step_tasks(FRAME);
    return record;
}

}  // namespace game
