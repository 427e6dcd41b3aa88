#pragma once
// The hero's body on the map. One lives in each floor's lit view (the floor root places it) and one
// in the village scene. It turns held directions into one-tile steps behind a move limit, a
// hold-repeat pause and an input buffer; each step slides the sprite and the floor camera back into
// place in 17-pixel snaps, clears the enemies' tile reservations, announces the move and burns
// torchlight. It rests, uses three consumables from hotkeys, holds still while other things happen,
// and plays the reactions other parts ask for. The hero's figures live in GameManager.hero; this
// actor only moves and shows.
//
// Timing: input is polled once per fixed-rate tick and at most one step is taken per tick. The move
// timer counts down at the end of each tick (so it stops with the pause); the input buffer, the
// hold-repeat wait and the idle delay run on the frame clock and go on while the game is paused.
//
// Three things are held tighter than a literal reading allows: the actor acts, rests and answers
// focus events only while its own world (`home_screen`) is shown, so a floor kept for the return
// from the village stays still there; and the end of a hold-repeat or input-buffer wait never lets
// the hero move again over a lock (disable_movement) that came during the wait.
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/game_manager.hpp"
#include "core/global_enums.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/hero/hero_probe.hpp"
#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
class Area2D;
class Camera2D;
class Input;
class Timer;
}  // namespace eng

namespace game {

class Game;
class MasterGridManager;

enum class CharacterState { EXPLORING, RESTING };

class HeroActor final : public eng::Node2D {
public:
    // ---- scene values ------------------------------------------------------------------------------
    static constexpr float TILE = 68;
    static constexpr float SLIDE_SNAP = 17;
    static constexpr eng::Vec2 GAIN_LOSS_REST{0, -TILE};  // the reaction sprite's place above the hero
    static constexpr double REST_TICK_PERIOD = 0.5;
    static constexpr double DEFAULT_INPUT_BUFFER = 0.2;
    static constexpr double SPAWN_SAFETY_TIME = 1.0;
    static constexpr double PORTAL_SHAKE_AT = 1.0;
    static constexpr float PORTAL_SHAKE_UD = 4;
    static constexpr double EXTRA_TORCH_LIGHT = 20.0;
    static constexpr std::string_view ABACUS_ITEM = "item_bankers_abacus_name";
    // The hero's two areas, both of the group "hero": interactables watch the body's layer, the
    // enemies' aggro areas the other one. Neither watches anything itself.
    static constexpr std::uint32_t BODY_LAYER = 1u << 1;
    static constexpr std::uint32_t AGGRO_LAYER = 1u << 2;
    static constexpr eng::Vec2 BODY_SIZE{60, 60};   // a little inside its tile, so neighbours never touch
    static constexpr float SPAWN_SAFETY_TILES = 3;  // the safety zone covers the hero's tile and the ring round it
    static constexpr std::string_view SPRITE_SHEET = "Characters/Hero/hero_map.png";
    static constexpr std::string_view GAIN_LOSS_SHEET = "Characters/Hero/hero_gain_loss.png";
    static constexpr std::string_view LEVEL_UP_SHEET = "Characters/Hero/hero_level_up.png";

    struct Direction {
        std::string_view action;
        eng::Vec2i step;
    };
    // In the order a tick tries them.
    static constexpr Direction DIRECTIONS[4] = {
        {"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};

    // The Game and the grid must outlive the actor. `home_screen` is the world it lives in: DUNGEON
    // for a floor's hero, VILLAGE for the village's.
    HeroActor(Game& game, MasterGridManager& grid, Screen home_screen = Screen::DUNGEON);
    ~HeroActor() override;
    const char* type_name() const override { return "HeroActor"; }

    // ---- operations --------------------------------------------------------------------------------
    void disable_movement();
    void enable_movement();
    void window_focus(GlobalEnums::MainUIwindow window_to_focus);

    // ---- set in the scene --------------------------------------------------------------------------
    double input_buffer_duration = DEFAULT_INPUT_BUFFER;

    // ---- state -------------------------------------------------------------------------------------
    CharacterState character_state() const { return character_state_; }
    bool can_move() const { return can_move_; }
    bool move_key_released() const { return move_key_released_; }
    bool first_move() const { return first_move_; }
    bool input_buffer_finished() const { return input_buffer_finished_; }
    bool wants_idle() const { return wants_idle_; }
    int start_frame() const { return start_frame_; }
    bool is_using_portal() const { return is_using_portal_; }
    bool is_move_timer_running() const { return move_timer_left_ > 0; }
    // The camera taken at the floor's completion, while it lives.
    eng::Camera2D* camera() const;
    Screen home_screen() const { return home_screen_; }

    // ---- nodes -------------------------------------------------------------------------------------
    eng::Node2D* resized() const { return resized_; }
    eng::AnimatedSprite* sprite() const { return sprite_; }
    eng::AnimatedSprite* gain_loss() const { return gain_loss_; }
    eng::AnimatedSprite* level_up_sprite() const { return level_up_; }
    eng::Timer* rest_timer() const { return rest_timer_; }
    eng::Area2D* body() const { return body_; }
    eng::Area2D* aggro_area() const { return aggro_area_; }
    // Null once its first second is over.
    eng::Area2D* spawn_safety_zone() const;
    HeroProbe* probe(std::size_t direction_index) const { return probes_[direction_index]; }

    std::string debug_properties() const override;

protected:
    void enter_tree() override;
    void ready() override;
    void physics_process(double delta) override;

private:
    void build_scene();
    void connect_events();
    bool on_home_screen() const;
    void store_position();

    // The tick's phases, in order.
    void tick(eng::Input& input);
    void poll_rest(eng::Input& input);
    void poll_heal_potion(eng::Input& input);
    void poll_extra_torch(eng::Input& input);
    void poll_pocket_portal(eng::Input& input);
    void show_idle_pose_if_due();
    void note_releases(eng::Input& input);
    void try_step(eng::Input& input);
    void bump(eng::Input& input);

    void step(eng::Vec2i direction);
    void slide(eng::Vec2 behind, bool camera_follows);
    void apply_camera_offset(eng::Vec2 offset);
    void apply_rate_limit();
    void advance_move_timer(double delta);
    void on_move_timer_timeout();
    void begin_rest();
    void end_rest();
    void on_rest_timer_timeout();
    void set_body_collision(bool on);
    void play_fail();

    eng::Task<> run_input_buffer();
    eng::Task<> hold_repeat();
    eng::Task<> idle_delay();
    eng::Task<> free_spawn_safety_zone();
    eng::Task<> pocket_portal();
    eng::Task<> portal_animation();
    eng::Task<> portal_shake();
    eng::Task<> level_up_animation();
    eng::Task<> death_animation();
    void play_reaction(std::string_view animation);
    void on_torchlight_tier_changed(TorchlightTier tier);

    Game& game_;
    MasterGridManager& grid_;
    const Screen home_screen_;

    CharacterState character_state_ = CharacterState::EXPLORING;
    bool can_move_ = true;
    bool move_key_released_ = true;
    bool first_move_ = true;
    bool input_buffer_finished_ = true;
    bool wants_idle_ = false;
    int idle_delay_gen_ = 0;
    int start_frame_ = 2;
    bool is_using_portal_ = false;
    double move_limit_duration_ = 0;
    double move_tween_duration_ = 0;
    // Set by disable_movement and cleared by enable_movement: a wait that ends meanwhile leaves
    // can_move alone.
    bool locked_ = false;
    // The move timer ended while the input buffer ran: can_move waits for the buffer's end.
    bool unlock_at_buffer_end_ = false;
    double move_timer_left_ = 0;  // seconds; 0 while the timer is stopped

    eng::Camera2D* camera_ = nullptr;
    std::weak_ptr<void> camera_life_;

    eng::Node2D* resized_ = nullptr;
    eng::AnimatedSprite* sprite_ = nullptr;
    eng::AnimatedSprite* gain_loss_ = nullptr;
    eng::AnimatedSprite* level_up_ = nullptr;
    eng::Timer* rest_timer_ = nullptr;
    eng::Area2D* body_ = nullptr;
    eng::Area2D* aggro_area_ = nullptr;
    eng::Area2D* spawn_safety_zone_ = nullptr;
    std::weak_ptr<void> spawn_safety_life_;
    BlockerTiles blocker_tiles_;
    HeroProbe* probes_[4] = {};
};

}  // namespace game
