/*
 * Moves the hero tile by tile and handles his rest, item and movement keys. A step puts the node
 * on the new tile at once, while the picture, and in the dungeon the camera, slide after it. Two
 * flags rule movement: can_move_ is the gate for steps and items, and locked_ marks a stop ordered
 * from outside, such as a battle or the console. Each step shuts the gate through the rate limit;
 * the move timer, the hold delay or the input buffer opens it again, but not while locked_ is set.
 */
#include "dungeon/hero/hero_actor.hpp"

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/hero/hero_light_follower.hpp"
#include "dungeon/hero/hero_probe.hpp"
#include "engine/area.hpp"
#include "engine/canvas.hpp"
#include "engine/input.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/timer.hpp"
#include "engine/tween.hpp"
#include "floor/floor_root.hpp"
#include "floor/master_grid_manager.hpp"

namespace game {

namespace {

// A sheet with its animations made to the actor's needs: the one-off animations end instead of
// looping, and "default" (when given a rate) runs at that many frames per second.
std::shared_ptr<const eng::SpriteFrames> load_sheet(std::string_view sheet, std::initializer_list<const char*> once,
                                                    double default_fps = 0) {
    // Changes a copy, so the loops and the pace set below do not touch the loaded sheet.
    auto frames = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(std::string(sheet)));
    for (const char* name : once) frames->set_loop(name, false);
    if (default_fps > 0) {
        if (const eng::SpriteAnimation* def = frames->animation("default")) {
            eng::SpriteAnimation paced = *def;
            // Turns the rate into a time per frame: 4 frames per second give each frame a duration
            // of 0.25.
            for (eng::SpriteFrame& f : paced.frames) f.duration = 1.0 / default_fps;
            frames->add_animation("default", std::move(paced));
        }
    }
    return frames;
}

// The negative half-size offset centres the area on its parent. It carries a layer for others to
// detect, while the empty mask and the monitoring switched off keep it from detecting anything
// itself.
eng::Area2D* add_area(eng::Node* parent, const char* name, eng::Vec2 size, std::uint32_t layer) {
    auto* area = parent->add<eng::Area2D>(name);
    area->set_size(size);
    area->set_offset(size * -0.5f);
    area->set_collision_layer(layer);
    area->set_collision_mask(0);
    area->set_monitoring(false);
    return area;
}

}  // namespace

HeroActor::HeroActor(Game& game, MasterGridManager& grid, Screen home_screen)
    : eng::Node2D("Hero"), game_(game), grid_(grid), home_screen_(home_screen) {
    build_scene();
}

HeroActor::~HeroActor() = default;

void HeroActor::build_scene() {
    add_to_group("hero");
    // The picture hangs on a node of its own, so a slide can hold it back while the hero's
    // position is already the new tile.
    resized_ = add<eng::Node2D>("Resized");
    sprite_ = resized_->add<eng::AnimatedSprite>("AnimatedSprite");
    sprite_->set_frames(load_sheet(SPRITE_SHEET, {"portal", "death"}, game_.c_pan().hero_idle_anim_fps));
    sprite_->play("default");

    gain_loss_ = add<eng::AnimatedSprite>("GainLoss");
    gain_loss_->set_position(GAIN_LOSS_REST);
    gain_loss_->set_frames(load_sheet(GAIN_LOSS_SHEET, {"gold-gain", "gold-loss", "hp-gain", "xp-gain",
                                                        "torch-bright-gain", "torch-mid-gain", "torch-dark-gain"}));
    gain_loss_->play("none");
    // Returns the overlay to its resting animation. This relies on the reactions being in the
    // one-off list above; one that loops would not finish and would stay on screen.
    gain_loss_->animation_finished.connect([this] { gain_loss_->play("none"); }, this);

    level_up_ = add<eng::AnimatedSprite>("LevelUp");
    level_up_->set_frames(load_sheet(LEVEL_UP_SHEET, {"default"}));
    level_up_->hide();

    rest_timer_ = add<eng::Timer>("RestTimer");
    rest_timer_->set_wait_time(REST_TICK_PERIOD);
    rest_timer_->timeout.connect([this] { on_rest_timer_timeout(); }, this);

    // Probe i looks along DIRECTIONS[i], and try_step and bump use one index for both, so the
    // names, the probes and the directions must keep the same order.
    for (std::size_t i = 0; i < 4; ++i) {
        static constexpr const char* NAMES[4] = {"Up", "Down", "Left", "Right"};
        probes_[i] = add<HeroProbe>(NAMES[i], DIRECTIONS[i].step, grid_, blocker_tiles_);
    }

    body_ = add_area(this, "Body", BODY_SIZE, BODY_LAYER);
    body_->add_to_group("hero");
    aggro_area_ = add_area(this, "HeroArea", BODY_SIZE, AGGRO_LAYER);
    aggro_area_->add_to_group("hero");
    spawn_safety_zone_ = add_area(this, "SpawnSafetyZone", eng::Vec2{TILE, TILE} * SPAWN_SAFETY_TILES, AGGRO_LAYER);
    // The zone is freed while the hero lives on, so its token is kept to tell when the pointer has
    // gone stale.
    spawn_safety_life_ = spawn_safety_zone_->life_token();
}

eng::Area2D* HeroActor::spawn_safety_zone() const {
    if (spawn_safety_life_.expired() || spawn_safety_zone_->is_queued_for_deletion()) return nullptr;
    return spawn_safety_zone_;
}

// Null until a floor has been generated and again once the camera is gone, as an empty token
// counts as expired.
eng::Camera2D* HeroActor::camera() const {
    return camera_life_.expired() ? nullptr : camera_;
}

// ---- entering the tree -------------------------------------------------------------------------------

void HeroActor::enter_tree() {
    connect_events();
}

void HeroActor::connect_events() {
    SignalBus& bus = game_.signal_bus();
    const auto lock = [this] { disable_movement(); };
    const auto unlock = [this] { enable_movement(); };
    bus.battle_started.connect(lock, this);
    bus.console_open.connect(lock, this);
    bus.pan_to_poi_begin.connect(lock, this);
    // The lock before the animation, for both.
    bus.level_up.connect(lock, this);
    bus.portal_used.connect(lock, this);
    bus.battle_finished.connect(unlock, this);
    bus.console_closed.connect(unlock, this);
    bus.pan_to_poi_finished.connect(unlock, this);
    bus.level_up_animation_finished.connect(unlock, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { window_focus(w); }, this);
    // Looks the camera up again after each generated floor, since the view may hold another one by
    // then, or none.
    bus.dungeon_generate_complete.connect(
        [this] {
            eng::CameraSlot* slot = eng::view_camera_slot(*this);
            camera_ = slot ? slot->get() : nullptr;
            camera_life_ = camera_ ? camera_->life_token() : std::weak_ptr<void>{};
        },
        this);
    bus.level_up.connect([this] { (void)level_up_animation(); }, this);
    bus.portal_used.connect([this] { (void)portal_animation(); }, this);
    bus.play_hero_on_map_death_animation.connect([this] { (void)death_animation(); }, this);
    bus.gold_gain.connect([this](int) { play_reaction("gold-gain"); }, this);
    bus.gold_loss.connect([this](int) { play_reaction("gold-loss"); }, this);
    bus.health_gain.connect([this](int) { play_reaction("hp-gain"); }, this);
    bus.xp_gain.connect([this](int) { play_reaction("xp-gain"); }, this);
    bus.torchlight_tier_changed.connect([this](TorchlightTier tier) { on_torchlight_tier_changed(tier); }, this);
}

void HeroActor::ready() {
    game_.game_manager().hero_actor_position = global_position();
    game_.signal_bus().player_global_position.emit(global_position());
    // Both durations are copied here, so a later change of these settings does not reach this
    // hero. The hold and idle delays are read from the settings at each use instead.
    move_limit_duration_ = game_.c_pan().hero_move_limit_duration;
    move_tween_duration_ = game_.c_pan().hero_move_tween_duration;
    show();
    (void)free_spawn_safety_zone();
}

eng::Task<> HeroActor::free_spawn_safety_zone() {
    co_await eng::wait(SPAWN_SAFETY_TIME);
    // Asks the getter again after the wait, because the zone may have been freed in the meantime.
    if (eng::Area2D* zone = spawn_safety_zone()) zone->queue_free();
}

bool HeroActor::on_home_screen() const {
    return game_.game_manager().current_screen() == home_screen_;
}

void HeroActor::store_position() {
    game_.game_manager().hero_actor_position = global_position();
}

// ---- locks -------------------------------------------------------------------------------------------

void HeroActor::disable_movement() {
    // Drops a running move timer along with the gate. Waits already under way are not stopped;
    // they test locked_ when they resume. The lock is a flag and not a count, so a single
    // enable_movement ends it however many locks came before.
    move_timer_left_ = 0;
    can_move_ = false;
    locked_ = true;
    set_body_collision(false);
}

void HeroActor::enable_movement() {
    // A dead hero stays locked, whichever unlocking signal arrives.
    if (game_.game_manager().state.current_state() == GameState::State::DEAD) return;
    // A floor kept for the return stays still while the village is shown, whatever unlocks it.
    if (!on_home_screen()) return;
    locked_ = false;
    can_move_ = true;
    // A resting hero keeps his pose, since unlocking does not end the rest.
    if (character_state_ != CharacterState::RESTING) sprite_->play("default");
    set_body_collision(true);
}

void HeroActor::window_focus(GlobalEnums::MainUIwindow window_to_focus) {
    // Goes through enable_movement, so the tests for a dead hero and for the home screen hold here
    // too.
    if (window_to_focus == GlobalEnums::MainUIwindow::DUNGEON)
        enable_movement();
    else
        disable_movement();
}

// Overlaps are worked out at the next physics tick, so switching now is switching at the frame's end.
void HeroActor::set_body_collision(bool on) {
    body_->set_monitorable(on);
}

void HeroActor::play_fail() {
    game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
}

// ---- the fixed-rate tick -----------------------------------------------------------------------------

void HeroActor::physics_process(double delta) {
    if (eng::SceneTree* t = tree()) tick(t->input());
    advance_move_timer(delta);
}

void HeroActor::tick(eng::Input& input) {
    GameManager& manager = game_.game_manager();
    // The escape menu or a foreign screen stops everything, while a state other than EXPLORE still
    // stores the position. The item polls below come before try_step because a step shuts the gate
    // they test.
    if (manager.current_esc_state != GameState::ESCState::NONE) return;
    if (!on_home_screen()) return;
    if (manager.state.current_state() != GameState::State::EXPLORE) {
        store_position();
        return;
    }
    poll_rest(input);
    poll_heal_potion(input);
    poll_extra_torch(input);
    poll_pocket_portal(input);
    show_idle_pose_if_due();
    note_releases(input);
    try_step(input);
    // Comes after try_step: outside dev mode a step taken in this tick has shut the gate, so its
    // key press cannot also sound as a bump.
    bump(input);
    if (manager.current_screen() == Screen::DUNGEON) store_position();
}

void HeroActor::poll_rest(eng::Input& input) {
    if (!input.is_action_just_pressed("rest")) return;
    // Starting a rest needs the open gate, ending one does not, so the key can still end a rest
    // while movement is locked.
    if (can_move_ && character_state_ == CharacterState::EXPLORING)
        begin_rest();
    else if (character_state_ == CharacterState::RESTING)
        end_rest();
}

void HeroActor::poll_heal_potion(eng::Input& input) {
    if (!input.is_action_just_pressed("heal_potion") || !can_move_) return;
    Character* hero = game_.game_manager().hero.get();
    if (!hero || !hero->stats || !hero->modified_stats || !hero->consumable_inventory) return;
    // Measured against the modified maximum: with max_hp 40 and current_hp 25, 15 are missing and
    // one potion restores them all. At full health the first test fails before the inventory is
    // touched, so no potion is spent and the fail sound plays.
    const int missing = hero->modified_stats->max_hp - hero->stats->current_hp;
    if (missing > 0 && hero->consumable_inventory->try_remove_item(GlobalEnums::ConsumableItem::HEALING_POTION)) {
        game_.signal_bus().health_gain.emit(missing);
        hero->dungeon_heal(missing);
    } else {
        play_fail();
    }
}

void HeroActor::poll_extra_torch(eng::Input& input) {
    if (!input.is_action_just_pressed("extra_torch") || !can_move_) return;
    TorchlightManager& light = game_.torchlight();
    // Full torchlight ends the poll silently and keeps the torch; the fail sound is left for a
    // hero who has none.
    if (light.current_torchlight() >= light.max_torchlight()) return;
    Character* hero = game_.game_manager().hero.get();
    if (hero && hero->consumable_inventory &&
        hero->consumable_inventory->try_remove_item(GlobalEnums::ConsumableItem::EXTRA_TORCH)) {
        light.add_torchlight(EXTRA_TORCH_LIGHT);
        game_.audio().play_sfx(SfxSlot::EQUIP);
    } else {
        play_fail();
    }
}

void HeroActor::poll_pocket_portal(eng::Input& input) {
    if (!input.is_action_just_pressed("pocket_portal") || !can_move_) return;
    // Tested before the inventory, so a press during a trip or outside the dungeon costs no
    // portal.
    if (game_.game_manager().current_screen() != Screen::DUNGEON || is_using_portal_) return;
    Character* hero = game_.game_manager().hero.get();
    if (hero && hero->consumable_inventory &&
        hero->consumable_inventory->try_remove_item(GlobalEnums::ConsumableItem::PORTAL))
        (void)pocket_portal();
    else
        play_fail();
}

void HeroActor::show_idle_pose_if_due() {
    if (!wants_idle_ || !can_move_ || character_state_ != CharacterState::EXPLORING) return;
    // Makes the next step start on frame 0, as apply_rate_limit takes 2 - 2.
    start_frame_ = 2;
    sprite_->play("default");
    sprite_->set_frame(0);
    wants_idle_ = false;
}

void HeroActor::note_releases(eng::Input& input) {
    // One release is enough for a tick, so the loop returns at the first. It marks the next step
    // as a fresh tap, restores the longer delay before a held key repeats, and restarts the wait
    // for the idle pose.
    for (const Direction& d : DIRECTIONS) {
        if (!input.is_action_just_released(d.action)) continue;
        move_key_released_ = true;
        first_move_ = true;
        (void)idle_delay();
        return;
    }
}

void HeroActor::try_step(eng::Input& input) {
    if (!can_move_ || !input_buffer_finished_) return;
    // The first pressed direction that is not blocked wins, in table order. With two keys held and
    // one way blocked, the hero therefore moves along the other.
    for (std::size_t i = 0; i < 4; ++i) {
        if (!input.is_action_pressed(DIRECTIONS[i].action) || probes_[i]->is_colliding()) continue;
        step(DIRECTIONS[i].step);
        apply_rate_limit();
        // Cleared only after apply_rate_limit, which reads the flag to decide whether the input
        // buffer starts.
        move_key_released_ = false;
        return;
    }
}

void HeroActor::bump(eng::Input& input) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (!input.is_action_just_pressed(DIRECTIONS[i].action) || !can_move_) continue;
        if (!probes_[i]->is_colliding()) continue;
        play_fail();
        return;
    }
}

// ---- a step --------------------------------------------------------------------------------------------

void HeroActor::step(eng::Vec2i direction) {
    if (character_state_ == CharacterState::RESTING) end_rest();
    const eng::Vec2 d{static_cast<float>(direction.x), static_cast<float>(direction.y)};
    const eng::Vec2 at = global_position() + d * TILE;
    set_global_position(at);
    SignalBus& bus = game_.signal_bus();
    bus.player_global_position.emit(at);

    GameManager& manager = game_.game_manager();
    // The way back to the old tile: a step to the right moves the node by TILE in x, and an offset
    // of -TILE puts the picture where it was.
    const eng::Vec2 behind = d * -TILE;
    eng::Camera2D* cam = camera();
    const bool camera_follows = cam && manager.current_screen() == Screen::DUNGEON;
    if (camera_follows) {
        // The camera stays on the old tile, and so does the hero's picture, until the slide.
        cam->set_global_position(at);
        cam->set_offset(behind);
        resized_->set_position(behind);
        gain_loss_->set_position(GAIN_LOSS_REST + behind);
        manager.camera_pan_offset = behind;
    }
    slide(behind, camera_follows);

    // Stored before player_moved goes out, so whoever answers the move finds the new tile here.
    manager.hero_actor_position = at;
    // Before the enemies answer the move, so each of them reserves afresh.
    grid_.clear_all_reservations();
    bus.player_moved.emit();
    game_.audio().play_sfx(SfxSlot::HERO_MOVE);
    game_.torchlight().record_move(1);
}

void HeroActor::slide(eng::Vec2 behind, bool camera_follows) {
    auto tween = eng::create_tween(this);
    // The camera and picture tweens must run side by side, not one after the other, or the hero
    // would drift from the centre of the view.
    tween->set_parallel(true);
    // At t 0 this gives the whole offset, at 0.5 half of it and at 1 zero, before snapping. Both
    // tweens share it, so camera and picture are rounded alike and stay in step.
    const auto snapped = [behind](double t) { return eng::tween_snap(eng::tween_lerp(behind, {}, t), SLIDE_SNAP); };
    if (camera_follows)
        tween->tween_method<double>([this, snapped](double t) { apply_camera_offset(snapped(t)); }, 0.0, 1.0,
                                    move_tween_duration_);
    tween->tween_method<double>(
        [this, snapped](double t) {
            const eng::Vec2 pos = snapped(t);
            resized_->set_position(pos);
            gain_loss_->set_position(GAIN_LOSS_REST + pos);
        },
        0.0, 1.0, move_tween_duration_);
}

void HeroActor::apply_camera_offset(eng::Vec2 offset) {
    // Fetched anew for each value of the tween, because the camera can be freed while a slide is
    // running.
    eng::Camera2D* cam = camera();
    if (!cam) return;
    cam->set_offset(offset);
    game_.game_manager().camera_pan_offset = offset;
    eng::SceneTree* t = tree();
    if (!t) return;
    // The floor and the hero's light get the change together with the camera, so they do not lag
    // behind it during the slide.
    for (eng::Node* n : t->get_nodes_in_group("dungeonmap"))
        if (auto* floor = dynamic_cast<FloorRoot*>(n)) floor->set_camera_offset(offset);
    for (eng::Node* n : t->get_nodes_in_group("hero_torch_mask"))
        if (auto* light = dynamic_cast<HeroLightFollower*>(n)) light->sync_position();
}

// ---- the rate limit and the move timer -------------------------------------------------------------

void HeroActor::apply_rate_limit() {
    // Dev mode leaves before the gate is shut, so a held key can step on each tick.
    if (game_.c_pan().dev_mode) return;
    wants_idle_ = false;
    can_move_ = false;
    move_timer_left_ = move_limit_duration_;
    sprite_->stop();
    // Swaps between frames 0 and 2: 2 - 0 gives 2, then 2 - 2 gives 0.
    start_frame_ = 2 - start_frame_;
    sprite_->set_frame(start_frame_);
    // Only a step after a release starts the buffer; the repeats of a held key do not. The flag
    // drops before the call because run_input_buffer raises it again at its end.
    if (input_buffer_finished_ && move_key_released_) {
        input_buffer_finished_ = false;
        (void)run_input_buffer();
    }
}

// The timer runs on the fixed-rate tick, counted after the tick's own work, so one started by a
// step counts that tick too.
void HeroActor::advance_move_timer(double delta) {
    if (move_timer_left_ <= 0) return;
    move_timer_left_ -= delta;
    // The tolerance absorbs rounding: taking 1/60 from 0.1 six times may leave a tiny rest instead
    // of zero, which would cost another tick.
    if (move_timer_left_ <= 1e-9) {
        move_timer_left_ = 0;
        on_move_timer_timeout();
    }
}

void HeroActor::on_move_timer_timeout() {
    move_timer_left_ = 0;
    bool held = false;
    if (eng::SceneTree* t = tree()) {
        for (const Direction& d : DIRECTIONS) held = held || t->input().is_action_pressed(d.action);
    }
    // A release since the last step means the key now down is a new press and not the same hold.
    held = held && !move_key_released_;
    // The first step of a hold waits for the longer delay, and clearing first_move_ lets the
    // following ones repeat at the pace of the move timer. Otherwise the gate opens now, or at the
    // buffer's end if that is still running.
    if (first_move_ && held) {
        first_move_ = false;
        (void)hold_repeat();
    } else if (input_buffer_finished_) {
        // A listener to the step's signals may lock the hero before apply_rate_limit starts the
        // timer, so the lock has to be tested here as well.
        if (!locked_) can_move_ = true;
    } else {
        unlock_at_buffer_end_ = true;
    }
}

eng::Task<> HeroActor::hold_repeat() {
    co_await eng::wait(game_.c_pan().hero_hold_repeat_delay);
    // A lock may have arrived during the wait, and opening the gate then would undo it.
    if (!locked_) can_move_ = true;
}

eng::Task<> HeroActor::run_input_buffer() {
    co_await eng::wait(input_buffer_duration);
    input_buffer_finished_ = true;
    // Opens the gate only if the move timer ran out first and left that to the buffer; a timer
    // still running does it itself.
    if (unlock_at_buffer_end_) {
        unlock_at_buffer_end_ = false;
        if (!locked_) can_move_ = true;
    }
}

eng::Task<> HeroActor::idle_delay() {
    // Each release takes a new number, and only the latest may ask for the idle pose. If release 2
    // comes while release 1 still waits, the first wakes, compares 1 with 2 and does nothing, so
    // the delay counts from the last release.
    const int generation = ++idle_delay_gen_;
    co_await eng::wait(game_.c_pan().hero_idle_delay_duration);
    if (generation == idle_delay_gen_) wants_idle_ = true;
}

std::string HeroActor::debug_properties() const {
    return eng::Node2D::debug_properties() +
           fmt::format(" state={} can_move={} buffer_done={} portal={}",
                       character_state_ == CharacterState::RESTING ? "RESTING" : "EXPLORING", can_move_,
                       input_buffer_finished_, is_using_portal_);
}

}  // namespace game
