/*
 * Fights one automatic battle as a chain of coroutines. Entering the tree starts opening(), which
 * prepares both sides; start_new_round() waits for it, and then turn_start(), execute_strikes()
 * and advance_turn() hand control from side to side until the second one has acted and
 * round_finished asks for the next round. Items and conditions put their effects on the shared
 * effect queue, which is drained between steps so that health is settled before it is read again.
 * someone_is_dead is the latch an ending sets and the later steps check, so a battle is closed
 * once.
 */
#include "core/battle_manager.hpp"

#include <algorithm>
#include <string>

#include "core/ability.hpp"
#include "core/achievement_manager.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"

namespace game {

using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;

namespace {

// A missing fighter, or one without battle stats, counts as dead.
bool alive(const Character* c) {
    return c && c->current_battle_stats && c->current_battle_stats->current_hp > 0;
}

// The first ability's chance of a bag item with a strike rule; none when the hero does not carry it.
std::optional<double> strike_item_chance(const Character& hero, std::string_view item_name) {
    if (!hero.inventory) return std::nullopt;
    auto item = hero.inventory->get_owned_item(item_name);
    if (!item) return std::nullopt;
    // A carried item without an ability gives 0.0, not nullopt: it still counts as carried, which
    // is all the fork rule in execute_strikes() asks.
    if (item->abilities.empty() || !item->abilities.front()) return 0.0;
    return item->abilities.front()->proc_chance;
}

}  // namespace

BattleManager::BattleManager(Game& game) : game_(game) {
    set_name("BattleManager");
    turn_speed = game_.game_manager().turn_speed;
}

BattleManager::~BattleManager() = default;

void BattleManager::enter_tree() {
    entered_frame_ = game_.tree().frame();
    // The hero is set before the opening first suspends, so entering the tree again in the middle
    // of it starts no second one.
    if (opening_finished_ || battle_state != BattleState::INIT || hero) return;  // the opening runs once
    (void)opening();
}

void BattleManager::process(double) {
    turn_speed = game_.game_manager().turn_speed;
    auto& input = game_.tree().input();
    if (input.is_action_just_pressed(interact_action_) && game_.tree().frame() != entered_frame_ &&
        game_.game_manager().current_esc_state != GameState::ESCState::ESC_MENU) {
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        toggle_pause();
    }
}

void BattleManager::toggle_pause() {
    set_paused(!is_paused);
}

void BattleManager::set_paused(bool value) {
    // The flag changes before the event goes out: pause_gate() reads it again on waking and would
    // go back to sleep if it were still set.
    is_paused = value;
    if (value)
        paused.emit();
    else
        unpaused.emit();
}

bool BattleManager::either_dead() const {
    // Reads the health of the moment. It can be true while someone_is_dead is still false; the
    // caller then has to start end_combat().
    return !alive(hero.get()) || !alive(enemy.get());
}

std::string BattleManager::enemy_name() const {
    return enemy && enemy->stats ? enemy->stats->name : std::string();
}

void BattleManager::log_line(std::string_view format) {
    std::string line(format);
    const auto at = line.find("%s");
    // The enemy's name is a translation key; the log shows the name the player reads.
    if (at != std::string::npos) line.replace(at, 2, eng::tr(enemy_name()));
    game_.signal_bus().log_event.emit(line);
}

eng::Task<> BattleManager::pause_gate() {
    while (is_paused) co_await unpaused;
}

eng::SignalAwaiter<> BattleManager::drain() {
    // Entered only while the queue is busy, so its next "all processed" is this batch's end.
    return eng::operator co_await(game_.effect_queue().all_effects_processed);
}

void BattleManager::fire_items(Character& side, CombatTrigger which, bool with_class) {
    // A side without one of the inventories skips it; ordinary items hear the trigger before class
    // items.
    if (side.inventory) side.inventory->process_items_on_trigger(which);
    if (with_class && side.class_inventory) side.class_inventory->process_items_on_trigger(which);
}

eng::WaitAwaiter BattleManager::fire(Character& side, CombatTrigger which) {
    side.fire_trigger(which);
    return eng::next_frame();
}

eng::Task<> BattleManager::trigger(Character& side, CombatTrigger which, bool with_class, bool with_conditions) {
    fire_items(side, which, with_class);
    if (with_conditions) {
        // The conditions pass and its closing frame, without a task of its own.
        side.tick_conditions(which);
        co_await eng::next_frame();
    }
    // One drain serves both passes, so what the items queued may still be waiting when the
    // conditions are ticked.
    if (queue_busy()) co_await drain();
}

eng::WaitAwaiter BattleManager::wait_turn(double seconds) const {
    // Even an instant battle gives up one frame here instead of running straight on.
    return instant ? eng::next_frame() : eng::wait(seconds);
}

bool BattleManager::queue_busy() const {
    return game_.effect_queue().queue_is_processing;
}

eng::Task<> BattleManager::wait_attack_animation(int strike) {
    if (debug_mode) eng::log_debug("battle", "awaiting attack_animation_finished, strike " + std::to_string(strike));
    // The screen may answer inside the strike's own hurt event; that answer counts.
    while (!animation_finished_) co_await game_.signal_bus().attack_animation_finished;
}

// ---- opening ---------------------------------------------------------------------------------

eng::Task<> BattleManager::opening() {
    GameManager& run = game_.game_manager();
    SignalBus& bus = game_.signal_bus();
    if (debug_mode) {
        run.set_hero();
        eng::log_error("battle", "WARNING! Battle Manager is in debug mode. Hero is reset every battle.");
    }
    // The connections are tied to links_, a member, and are made before any strike can ask for an
    // animation's answer.
    bus.esc_menu_open_requested.connect([this] { set_paused(true); }, &links_);
    bus.esc_menu_close_requested.connect([this] { set_paused(false); }, &links_);
    bus.attack_animation_finished.connect([this] { animation_finished_ = true; }, &links_);

    battle_state = BattleState::INIT;
    hero = run.hero;
    enemy = run.enemy;
    // Without both fighters there is nothing to set up. The flags are set before the events, so a
    // waiting start_new_round() wakes, finds the opening finished and someone_is_dead set, and
    // returns without touching the null fighters.
    if (!hero || !enemy || !hero->current_battle_stats || !enemy->current_battle_stats) {
        eng::log_error("battle", "A battle opened without a hero or an enemy; it ends at once.");
        someone_is_dead = true;
        result_ = Result::STALEMATE;
        opening_finished_ = true;
        finished_ = true;
        opening_done.emit();
        battle_finished.emit();
        co_return;
    }
    const bool boss = enemy->type == "boss";
    // The key is read once, here, and decides for the whole battle; a boss is never fought
    // instantly. The effect queue gets the same flag, and the endings that follow a full opening
    // set it back to false.
    instant = game_.tree().input().is_action_pressed("instant_battle") && !boss;
    game_.effect_queue().instant = instant;
    if (boss) {
        if (!run.current_boss_instance) run.generate_boss();
        if (run.current_boss_instance) enemy = run.current_boss_instance;
        // Bosses are fought at the slow speed; the player's own speed comes back when the battle ends.
        player_turn_speed_ = run.turn_speed;
        player_proc_alert_duration_ = run.proc_alert_duration;
        boss_speed_forced_ = true;
        run.set_game_speed(GlobalEnums::SpeedOptions::DECREASE);
        run.set_game_speed(GlobalEnums::SpeedOptions::DECREASE);
        turn_speed = run.turn_speed;
    }
    // Connected only past the early return above, so a battle that failed to open never starts a
    // round this way.
    round_finished.connect([this] { try_start_new_round(); }, &links_);

    // Battle stats are set up before anything below compares speeds or fires a trigger.
    hero->new_battle_setup();
    enemy->new_battle_setup();
    if (run.enemy && run.enemy->stats && run.enemy->stats->name == BLITZCLAW_NAME && hero->modified_stats)
        game_.achievement_manager().check_speed_vs_blitzclaw(hero->modified_stats->speed,
                                                             run.enemy->current_battle_stats->speed);
    hero_strikes_landed = 0;
    log_line("Battle started against a [color=#C9D7E1]%s[/color]");
    battle_started.emit();

    // The hero's start effects are drained before the enemy's begin, and both before initiative is
    // taken, so speed gained at the start of battle counts for who gets the advantage trigger.
    co_await trigger(*hero, CombatTrigger::BATTLE_START);
    co_await trigger(*enemy, CombatTrigger::BATTLE_START);
    first_character = determine_initiative();
    // Only the faster side hears this trigger, and no conditions are ticked for it. Class items
    // are included for the hero alone.
    if (first_character == hero.get())
        co_await trigger(*hero, CombatTrigger::ON_SPEED_ADV, true, false);
    else
        co_await trigger(*enemy, CombatTrigger::ON_SPEED_ADV, false, false);

    // Set before the event, because start_new_round() loops on this flag and would wait again if
    // it woke to find it false.
    opening_finished_ = true;
    opening_done.emit();
}

Character* BattleManager::determine_initiative() const {
    // A tie goes to the enemy: at speed 3 against 3 the enemy acts first, and the hero needs 4 to
    // go before it.
    if (hero->current_battle_stats->speed > enemy->current_battle_stats->speed) return hero.get();
    return enemy.get();
}

// ---- rounds and turns ------------------------------------------------------------------------

eng::Task<> BattleManager::start_new_round() {
    while (!opening_finished_) co_await opening_done;
    // Checked on both sides of the pause, because the battle may end while this task is suspended.
    if (someone_is_dead) co_return;
    if (is_paused) co_await pause_gate();
    if (someone_is_dead) co_return;
    // Tested before the count goes up, so round 200 is still played in full and the attempt to
    // start a 201st ends the battle.
    if (round_count >= MAX_ROUNDS) {
        co_await end_stalemate();
        co_return;
    }
    ++round_count;
    round_started.emit(round_count);
    // Initiative is taken anew each round but before the ROUND_START triggers, so speed they
    // change cannot alter the order of this round.
    first_character = determine_initiative();
    co_await fire(*hero, CombatTrigger::ROUND_START);
    if (queue_busy()) co_await drain();
    co_await fire(*enemy, CombatTrigger::ROUND_START);
    if (queue_busy()) co_await drain();
    if (someone_is_dead) co_return;
    // advance_turn() compares against this to know when the round is over, so it must be set
    // before the first turn starts.
    second_character = first_character == hero.get() ? enemy.get() : hero.get();
    (void)turn_start(first_character);
}

void BattleManager::try_start_new_round() {
    if (!either_dead())
        (void)start_new_round();
    else
        (void)end_combat();
}

eng::Task<> BattleManager::turn_start(Character* side) {
    if (someone_is_dead) co_return;
    // Round-start effects, or those drained after the other side's turn, can kill without any
    // ending having begun; it begins here.
    if (either_dead()) {
        co_await end_combat();
        co_return;
    }
    const bool is_hero = side == hero.get();
    Character* target = is_hero ? enemy.get() : hero.get();
    if (is_hero) {
        battle_state = BattleState::HERO_TURN;
        hero_turn_start.emit();
    } else {
        battle_state = BattleState::ENEMY_TURN;
        enemy_turn_start.emit();
    }
    game_.signal_bus().new_turn_started.emit();
    // Setup and torchlight come first and their effects are drained before the wait, so the
    // strikes below use the settled stats.
    co_await side->new_turn_setup();
    side->process_torchlight_buff();
    if (queue_busy()) co_await drain();
    co_await wait_turn(turn_speed);
    // The effects of the turn's own start may have killed either side, so health is read again
    // before any blow.
    if (either_dead()) {
        co_await end_combat();
        co_return;
    }
    if (is_paused) co_await pause_gate();
    co_await execute_strikes(side, target);
    // When the hero fell to a strike, execute_strikes() has already started the ending, and this
    // call returns at once on the latch. For a fallen enemy this is where the ending starts.
    if (either_dead()) {
        co_await end_combat();
        co_return;
    }
    // Reached only with both sides standing; whatever it queues is drained at the top of
    // advance_turn().
    side->end_of_turn_setup();
    co_await advance_turn(is_hero);
}

eng::Task<> BattleManager::advance_turn(bool is_hero_turn) {
    // If the hero acts first, the end of its turn starts the enemy's, and the end of the enemy's
    // emits round_finished, which try_start_new_round() answers. A death during this drain is
    // caught by whichever of the two runs next.
    if (queue_busy()) co_await drain();
    if (someone_is_dead) co_return;
    Character* acted = is_hero_turn ? hero.get() : enemy.get();
    if (acted == second_character)
        round_finished.emit();
    else
        (void)turn_start(is_hero_turn ? enemy.get() : hero.get());
}

// ---- strikes ---------------------------------------------------------------------------------

eng::Task<> BattleManager::execute_strikes(Character* attacker, Character* target) {
    SignalBus& bus = game_.signal_bus();
    const bool hero_attacks = attacker == hero.get();
    // Copied once, so strikes gained during the turn do not lengthen it; only the fork and
    // timekeeper rules below move this limit.
    int max_strikes = attacker->current_battle_stats->strikes;
    int strike = 0;
    bool bonus_strike_used = false;
    const auto fork = hero_attacks ? strike_item_chance(*hero, FORK_ITEM) : std::nullopt;
    const auto knife = hero_attacks ? strike_item_chance(*hero, KNIFE_ITEM) : std::nullopt;
    const auto timekeeper = hero_attacks ? strike_item_chance(*hero, TIMEKEEPER_ITEM) : std::nullopt;

    while (strike < max_strikes) {
        ++strike;
        if (is_paused) co_await pause_gate();
        // Thorns or ON_STRIKE effects of the previous strike may have killed; turn_start() then
        // handles the ending.
        if (either_dead()) break;
        // Drained before try_attack(), so that effects fired by the coming strike can already
        // shape it.
        fire_items(*attacker, CombatTrigger::PRE_STRIKE, true);
        if (queue_busy()) co_await drain();

        Attack attack = attacker->try_attack();
        // A reference: the rules below change the very attack that accept_attack() receives, so
        // their order matters.
        int& damage = attack.info.damage;
        // Stacks come off the damage, down to zero: 5 damage with 2 stacks leaves 3, and 2 damage
        // with 5 stacks leaves 0.
        if (const Condition* weakened = attacker->get_condition("Weakened"); weakened && weakened->stacks > 0)
            damage = std::max(0, damage - weakened->stacks);
        // The damage becomes the strike limit and the blow itself deals 1, so 4 damage on the
        // first strike sets the limit to 4. The limit is set again at each strike: 2 damage on the
        // second would end the turn there.
        if (fork) {
            max_strikes = damage;
            damage = 1;
        }
        const CharacterStats& own = *attacker->current_battle_stats;
        // Compares the damage after Weakened and the fork. With a maximum attack of 6, a blow of 6
        // may double to 12, while one weakened to 5 gets no chance.
        if (knife && damage == own.max_attack && game_.rng().randf() <= *knife) {
            damage *= 2;
            attacker->queue_effect(QueuedEffect{CombatEffect::INFO_ONLY, attacker, 0, false, "Critical Hit!", {}, {}});
        }

        // Cleared before the hurt event is emitted, since the answer can arrive inside it.
        // Clearing later would wipe that answer and leave wait_attack_animation() waiting.
        animation_finished_ = false;
        const AttackResult result = target->accept_attack(attack);
        if (hero_attacks) {
            enemy_hurt.emit(result);
            bus.display_attack_result.emit(std::string(ARMOR_ICON), result);
            bus.hero_attacked_enemy.emit();
        } else {
            hero_hurt.emit(result);
            bus.display_attack_result.emit(std::string(SPEED_ICON), result);
            bus.enemy_attacked_hero.emit();
        }
        // A fallen hero ends the turn at once, before Thorns and the animation. A fallen enemy
        // gets no such exit: the rest of this strike still runs, and the check at the top of the
        // loop stops the next one.
        if (!alive(hero.get())) {
            (void)end_combat();
            co_return;
        }
        // Aimed at the attacker with the stacks as its amount, and only queued here, so the
        // attacker's health is not changed by this statement itself.
        if (const Condition* thorns = target->get_condition("Thorns"); thorns && thorns->stacks > 0)
            target->queue_effect(
                QueuedEffect{CombatEffect::THORNS_DAMAGE, attacker, thorns->stacks, true, "Thorns", {}, {}});
        // A blow fully taken by armor does not count as landed. The screen shakes only when the
        // health lost equals a maximum attack of at least 5, so 5 of 5 shakes and a doubled 10
        // does not.
        if (hero_attacks && result.info.net_damage > 0) {
            ++hero_strikes_landed;
            if (own.max_attack > 4 && result.info.net_damage == own.max_attack) bus.shake_screen.emit(8.0, 0, 1);
        }
        // At most one extra strike a turn. The damage is compared after the knife rule: with a
        // minimum attack of 2 and a limit of 1, a blow of 2 that wins the roll raises the limit to
        // 2.
        if (timekeeper && !bonus_strike_used && damage == own.min_attack && game_.rng().randf() <= *timekeeper) {
            bonus_strike_used = true;
            ++max_strikes;
            attacker->queue_effect(QueuedEffect{CombatEffect::INFO_ONLY, attacker, 0, false, "Mulligan", {}, {}});
        }
        if (instant)
            co_await eng::next_frame();
        else
            co_await wait_attack_animation(strike);
        co_await fire(*attacker, CombatTrigger::ON_STRIKE);
        if (queue_busy()) co_await drain();
    }
}

// ---- the end ---------------------------------------------------------------------------------

Dict BattleManager::enemy_fight_data(bool death) const {
    // Prefers the run's enemy and falls back on the battle's own, so one of them must exist and
    // have battle stats. A death records the enemy's full closing state, a victory only its name
    // and maximums.
    const Character& fought = game_.game_manager().enemy ? *game_.game_manager().enemy : *enemy;
    const CharacterStats& battle = *fought.current_battle_stats;
    Dict data;
    data["enemy"] = fought.stats ? fought.stats->name : std::string();
    data["max_hp"] = battle.max_hp;
    if (death) {
        data["end_hp"] = battle.current_hp;
        data["max_armor"] = battle.max_armor;
        data["end_armor"] = battle.armor;
        data["breached"] = fought.breached;
        data["battered"] = fought.battered;
        data["speed"] = battle.speed;
        data["min_attack"] = battle.min_attack;
        data["max_attack"] = battle.max_attack;
    } else {
        data["max_armor"] = battle.max_armor;
    }
    return data;
}

void BattleManager::finish_boss_speed() {
    // Does nothing unless the opening slowed the game for a boss, so the endings can call it
    // without asking what was fought.
    if (!boss_speed_forced_) return;
    boss_speed_forced_ = false;
    GameManager& run = game_.game_manager();
    if (run.turn_speed == player_turn_speed_) return;
    run.turn_speed = player_turn_speed_;
    run.proc_alert_duration = player_proc_alert_duration_;
    turn_speed = player_turn_speed_;
    game_.signal_bus().battle_speed_changed.emit();
}

eng::Task<> BattleManager::end_combat() {
    // Several steps may ask for the end of the same battle. The latch is set before the first
    // suspension, so the later callers return here and no reward is given twice.
    if (someone_is_dead) co_return;
    someone_is_dead = true;
    // The hero is checked first: if both sides are down, the battle is lost.
    if (!alive(hero.get())) {
        result_ = Result::DEATH;
        co_await handle_player_death();
        co_return;
    }
    result_ = Result::VICTORY;
    SignalBus& bus = game_.signal_bus();
    GameProgress& progress = game_.game_progress();
    // Test fights (the developers' batches) are no players' runs.
    if (!game_.game_manager().is_test_mode) game_.analytics().write_enemy_kill(enemy_fight_data(false));
    // What the victory earns is recorded first, so the save below holds it.
    progress.total_kills_this_run += 1;
    progress.gold_collected_this_run += enemy->stats ? enemy->stats->gold_value : 0;
    game_.wallet().add_xp(1);
    // Battle health is carried over to the lasting stats before the save, so that the save holds
    // it.
    hero->stats->current_hp = hero->current_battle_stats->current_hp;
    (void)progress.save_game();
    bus.enemy_died.emit();
    game_.audio().play_sfx(SfxSlot::GENERAL_ENEMY_DEATH);
    co_await trigger(*hero, CombatTrigger::ON_KILL);
    log_line("Defeated a [color=#C9D7E1]%s[/color]");
    // Copied again because the ON_KILL effects just drained may have changed the hero's health.
    hero->stats->current_hp = hero->current_battle_stats->current_hp;
    if (enemy->type == "boss") {
        bus.boss_defeated.emit();
        game_.game_manager().generate_boss();
    } else {
        bus.enemy_killed.emit(static_cast<GlobalEnums::EnemyID>(enemy->enemy_id));
    }
    if (progress.v1_current_floor == 5) bus.show_end_demo_screen.emit();
    co_await wait_turn(turn_speed);
    // The player's speed is back and finished_ is set before the event, so its listeners see the
    // final state. The node asks to be freed last.
    finish_boss_speed();
    finished_ = true;
    battle_finished.emit();
    game_.effect_queue().instant = false;
    game_.achievement_manager().check_nothing_personal(hero_strikes_landed);
    queue_free();
}

eng::Task<> BattleManager::handle_player_death() {
    SignalBus& bus = game_.signal_bus();
    GameProgress& progress = game_.game_progress();
    // Reads the progress record before the lines below write the killer and the snapshot into it.
    if (!game_.game_manager().is_test_mode) game_.analytics().write_death(enemy_fight_data(true), progress.save_data);
    progress.latest_killer = enemy_name();
    progress.save_lastrun_stats();
    progress.lastrun_displayed_stats = false;
    // One save, after the killer and the snapshot are in the record.
    (void)progress.save_game();
    bus.hero_died.emit();
    log_line("Killed by a [color=#C9D7E1]%s[/color]");
    // The bus hears of the end at once; this node's own battle_finished follows only after the
    // wait.
    bus.battle_finished.emit();
    co_await wait_turn(DEATH_WAIT_SECONDS);
    finish_boss_speed();
    finished_ = true;
    battle_finished.emit();
    game_.effect_queue().instant = false;
    // Unlike the other endings, this one does not free the node but moves the game to the DEAD
    // state.
    game_.game_manager().state.set_current_state(GameState::State::DEAD);
}

eng::Task<> BattleManager::end_stalemate() {
    // Called only from start_new_round(), which has just checked the latch. Setting it first keeps
    // any later step from opening a second ending. Health is kept and saved, but no kill, gold or
    // experience is added.
    someone_is_dead = true;
    result_ = Result::STALEMATE;
    eng::log_warn("battle", "The battle against " + enemy_name() + " reached " + std::to_string(MAX_ROUNDS) +
                                " rounds without a victor; it ends with no winner.");
    log_line("The battle against a [color=#C9D7E1]%s[/color] ended without a victor");
    hero->stats->current_hp = hero->current_battle_stats->current_hp;
    (void)game_.game_progress().save_game();
    co_await eng::next_frame();
    finish_boss_speed();
    finished_ = true;
    battle_finished.emit();
    game_.effect_queue().instant = false;
    queue_free();
}

}  // namespace game
