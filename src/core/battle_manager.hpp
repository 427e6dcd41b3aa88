#pragma once
// One battle between the hero and the run's current enemy, fought automatically: the opening, rounds
// ordered by speed, turns of strikes, and the end on the victory or the death road. It lives on the
// battle screen; the screen (or the headless presenter) calls start_new_round() once for the first
// round and answers each strike's hurt event with the bus event attack_animation_finished.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/attack.hpp"
#include "core/fwd.hpp"
#include "core/global_enums.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

namespace game {

class Game;
class Character;

class BattleManager : public eng::Node {
public:
    enum class BattleState { INIT, PRE_BATTLE, HERO_TURN, ENEMY_TURN, POST_BATTLE };
    // Which road the end took. STALEMATE: the round cap was reached with both sides standing; nobody
    // dies, nothing is won, and the hero keeps the health it has.
    enum class Result { NONE, VICTORY, DEATH, STALEMATE };

    static constexpr int MAX_ROUNDS = 200;
    static constexpr double DEATH_WAIT_SECONDS = 2.0;
    static constexpr std::string_view FORK_ITEM = "item_the_fork_name";
    static constexpr std::string_view KNIFE_ITEM = "item_the_knife_name";
    static constexpr std::string_view TIMEKEEPER_ITEM = "item_chronomancers_timekeeper_name";
    static constexpr std::string_view BLITZCLAW_NAME = "enemy_blitzclaw_name";
    static constexpr std::string_view ARMOR_ICON = "UI/Assets/Icons/Stat-Armor";
    static constexpr std::string_view SPEED_ICON = "UI/Assets/Icons/Stat-Speed";

    explicit BattleManager(Game& game);
    ~BattleManager() override;
    const char* type_name() const override { return "BattleManager"; }

    // ---- state the battle screen reads
    BattleState battle_state = BattleState::INIT;
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> enemy;
    Character* first_character = nullptr;
    Character* second_character = nullptr;
    double turn_speed = 0.5;  // follows the run holder's speed every frame
    int round_count = 0;
    bool is_paused = false;
    bool someone_is_dead = false;
    int hero_strikes_landed = 0;
    bool instant = false;
    bool debug_mode = false;

    bool opening_finished() const { return opening_finished_; }
    Result result() const { return result_; }
    bool is_finished() const { return finished_; }

    // ---- events
    eng::Signal<> battle_started;
    eng::Signal<> hero_turn_start;
    eng::Signal<> enemy_turn_start;
    eng::Signal<int> round_started;
    eng::Signal<> round_finished;
    eng::Signal<> turn_finished;  // declared for the screen; never emitted
    eng::Signal<const AttackResult&> enemy_hurt;
    eng::Signal<const AttackResult&> hero_hurt;
    eng::Signal<> battle_finished;
    eng::Signal<> paused;
    eng::Signal<> unpaused;
    eng::Signal<> opening_done;  // the opening's last drain is over; the first round may begin

    // ---- round machinery
    // Waits for the opening first, so the first round never interleaves with it.
    eng::Task<> start_new_round();
    void try_start_new_round();
    eng::Task<> turn_start(Character* side);
    eng::Task<> advance_turn(bool is_hero_turn);
    Character* determine_initiative() const;
    eng::Task<> execute_strikes(Character* attacker, Character* target);
    eng::Task<> end_combat();
    eng::Task<> handle_player_death();
    // "interact": toggles the pause (not while the pause menu is open).
    void toggle_pause();

    void enter_tree() override;
    void process(double delta) override;

private:
    eng::ActionRef interact_action_{"interact"};  // polled every frame
    // The frame the loop entered the tree: a press seen then is the one that started the battle
    // (the new-enemy card's close), not a pause.
    std::uint64_t entered_frame_ = 0;

    eng::Task<> opening();
    // The gates and waits below run many times a battle: callers enter pause_gate only while paused,
    // drain (the end of the queue's batch) only while the effect queue is busy, and
    // wait_attack_animation only outside instant battles, so an idle gate costs no coroutine frame.
    eng::Task<> pause_gate();
    eng::SignalAwaiter<> drain();
    bool queue_busy() const;
    // The side's items (and class items) hear the trigger; trigger() adds the conditions' pass and
    // the drain of what they queued.
    void fire_items(Character& side, GlobalEnums::CombatTrigger which, bool with_class);
    // The same as trigger() with class items and conditions, for the loop's hot paths: the side hears
    // it at once and the caller waits the conditions pass's closing frame, then drains, with no task
    // of its own.
    eng::WaitAwaiter fire(Character& side, GlobalEnums::CombatTrigger which);
    eng::Task<> trigger(Character& side, GlobalEnums::CombatTrigger trigger, bool with_class = true,
                        bool with_conditions = true);
    eng::WaitAwaiter wait_turn(double seconds) const;
    eng::Task<> wait_attack_animation(int strike);
    eng::Task<> end_stalemate();
    void set_paused(bool value);
    void finish_boss_speed();
    bool either_dead() const;
    Dict enemy_fight_data(bool death) const;
    void log_line(std::string_view format);
    std::string enemy_name() const;

    Game& game_;
    bool opening_finished_ = false;
    bool finished_ = false;
    Result result_ = Result::NONE;
    bool animation_finished_ = false;  // the answer to the current strike already came
    bool boss_speed_forced_ = false;
    double player_turn_speed_ = 0.5;
    double player_proc_alert_duration_ = 1.5;
    eng::Object links_;
};

}  // namespace game
