/*
 * Runs one enemy on the map up to the start of its battle. The hero's moves and rests drive chase
 * and wander; both wait a short delay, check the actor's state again, hold a tile in the grid's
 * reservations and end in step_to. The large area feeds the on-screen and chase flags, the small
 * one starts the encounter. Once encounter_begun_ is set, in_play is false and no new step starts;
 * the encounter hands the opponent to the battle through signals and frees the actor.
 */
#include "dungeon/enemies/enemy_actor.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/resource_cache.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/enemies/occupants_cache.hpp"
#include "engine/area.hpp"
#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/tween.hpp"
#include "floor/master_grid_manager.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "EnemyActor";

// An area that senses without being sensed: layer 0 and not monitorable, with the mask naming the
// layers it looks for. The offset of minus half the size centres it on the actor, so a 60 by 60
// box starts at (-30, -30).
eng::Area2D* add_area(eng::Node* parent, const char* name, eng::Vec2 size, std::uint32_t mask) {
    auto* area = parent->add<eng::Area2D>(name);
    area->set_size(size);
    area->set_offset(size * -0.5f);
    area->set_collision_layer(0);
    area->set_collision_mask(mask);
    area->set_monitorable(false);
    return area;
}

// Map sheets loop their idle and step animations.
std::shared_ptr<const eng::SpriteFrames> load_map_sheet(std::string_view sheet) {
    if (sheet.empty()) return nullptr;
    return eng::SpriteFrames::load(std::string(sheet));
}

}  // namespace

EnemyActor::EnemyActor(Game& game, MasterGridManager& grid, ThemeManager& theme)
    : eng::Node2D("EnemyActor"),
      game_(game),
      grid_(grid),
      theme_(theme),
      nav_(grid, static_cast<const eng::Node*>(this)) {
    build_scene();
}

EnemyActor::~EnemyActor() = default;

void EnemyActor::build_scene() {
    sprite_ = add<eng::AnimatedSprite>("Sprite");
    chase_range_ = add_area(this, "ChaseRange", CHASE_RANGE_SIZE, HERO_AGGRO_LAYER | ON_SCREEN_LAYER);
    chase_range_->area_entered.connect([this](eng::Area2D* a) { _on_chase_range_area_entered(a); }, this);
    chase_range_->area_exited.connect([this](eng::Area2D* a) { _on_chase_range_area_exited(a); }, this);
    aggro_box_ = add_area(this, "AggroBox", AGGRO_BOX_SIZE, HERO_AGGRO_LAYER);
    aggro_box_->area_entered.connect([this](eng::Area2D* a) { _on_aggro_box_area_entered(a); }, this);

    alert_popup_ = add<eng::Node2D>("AggroAlertPopup");
    alert_popup_->set_position(ALERT_REST);
    alert_label_ = alert_popup_->add<eng::Label>("AlertLabel");
    alert_label_->set_text(std::string(ALERT_TEXT));
    alert_label_->set_rect({{0, 0}, ALERT_SIZE});
    alert_popup_->hide();
}

// ---- entering play -----------------------------------------------------------------------------------

void EnemyActor::enter_tree() {
    add_to_group("enemy_actor");
    connect_events();
}

void EnemyActor::connect_events() {
    SignalBus& bus = game_.signal_bus();
    // The chase first: within one hero step each actor chases before it wanders.
    bus.player_moved.connect([this] { chase_hero(); }, this);
    bus.player_moved.connect([this] { random_wander(); }, this);
    bus.player_rested.connect([this] { random_wander(); }, this);
    bus.warp_to_boss_room.connect([this] { update_boss_map_sprite(); }, this);
    bus.gamestate_changed.connect(
        [this](GameState::State s) {
            // A touch refused outside EXPLORE brings no second area_entered while the two areas
            // stay together, so it is looked up here.
            if (s == GameState::State::EXPLORE) retry_touch();
        },
        this);
}

void EnemyActor::ready() {
    theme_.apply_state(*alert_label_, ThemeManager::ACTIVE);
    if (character && !enemy_instance_) make_enemy_instance();
    if (enemy_instance_ && enemy_instance_->stats) show_sheet(enemy_instance_->stats->map_sprite_frames);
}

void EnemyActor::make_enemy_instance() {
    enemy_instance_ = make_enemy(game_.resources(), *character);
    if (!enemy_instance_->class_inventory)
        enemy_instance_->class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
}

void EnemyActor::show_sheet(std::string_view sheet) {
    sprite_->set_frames(load_map_sheet(sheet));
    sprite_->play(std::string(IDLE_ANIMATION));
}

bool EnemyActor::on_dungeon_screen() const {
    return game_.game_manager().current_screen() == Screen::DUNGEON;
}

// wander_step and chase_step ask this again after their wait, since the actor may have left the
// tree or begun its encounter meanwhile.
bool EnemyActor::in_play() const {
    return is_inside_tree() && !is_queued_for_deletion() && !encounter_begun_;
}

// ---- wander and chase --------------------------------------------------------------------------------

void EnemyActor::random_wander() {
    if (!on_screen_ || hero_in_chase_range_ || !in_play()) return;
    if (!game_.game_progress().tutorial_floor_complete) return;
    if (!on_dungeon_screen()) {
        eng::log_debug(LOG, "not exploring, don't wander!");
        return;
    }
    eng::Rng& rng = game_.rng();
    if (rng.randi_range(1, WANDER_ODDS) != 1) return;
    eng::SceneTree* t = tree();
    if (!t) return;
    nav_.set_global_position(global_position());
    const NavOccupants& occupants = this->occupants(*t);
    const std::optional<eng::Vec2i> tile = nav_.reserve_wander_step(occupants, rng);
    if (tile) (void)wander_step(*tile);
}

eng::Task<> EnemyActor::wander_step(eng::Vec2i tile) {
    co_await eng::wait(game_.c_pan().enemy_actor_move_delay_duration);
    if (!in_play()) co_return;
    // The hero may have stepped meanwhile and cleared the reservation; another actor may have taken
    // the tile since.
    if (grid_.is_reserved(tile) && !grid_.is_reserved_by(tile, nav_.owner())) co_return;
    if (!grid_.is_reserved(tile)) grid_.reserve_position(tile, nav_.owner());
    step_to(MasterGridManager::world_tile_to_world_pos(tile));
}

void EnemyActor::chase_hero() {
    if (is_chasing_ || !in_play()) return;
    if (!on_dungeon_screen()) return;
    // The draw comes before the range check, so it uses up a random number even with the hero far
    // away; moving it would change the sequence that the other users of the game's generator see.
    if (game_.rng().randi_range(1, CHASE_SKIP_ODDS) == 1) return;
    if (!hero_in_chase_range_) return;
    (void)chase_step();
}

eng::Task<> EnemyActor::chase_step() {
    // Bars a second chase while this one waits. It is cleared straight after the wait, so no early
    // exit below can leave it set.
    is_chasing_ = true;
    co_await eng::wait(game_.c_pan().enemy_actor_move_delay_duration);
    is_chasing_ = false;
    if (!in_play() || !hero_in_chase_range_) co_return;
    const NavGrid* nav = grid_.master_astar_grid();
    const eng::Vec2i hero_tile = MasterGridManager::world_pos_to_world_tile(game_.game_manager().hero_actor_position);
    if (!nav || nav->is_point_solid(hero_tile)) co_return;

    nav_.set_global_position(global_position());
    // The reference may point into shared storage that a later gathering overwrites, so it is used
    // up here with no wait in between.
    const NavOccupants& occupants = this->occupants(*tree());
    eng::Vec2i target = hero_tile;
    if (nav_.has_object_at_world_tile(hero_tile, occupants)) target = find_adjacent_tile_to_hero(hero_tile, occupants);
    const eng::Vec2 destination = nav_.move(target, occupants);
    const eng::Vec2 d = destination - global_position();
    // A destination within a pixel of the actor means there is no step to take. Leaving here also
    // keeps step_to from releasing the tile the actor still stands on.
    if (std::hypot(d.x, d.y) <= 1.0) co_return;
    // A refused reservation ends the chase for this hero step, so the actor does not enter a tile
    // held by another.
    if (!grid_.reserve_position(MasterGridManager::world_pos_to_world_tile(destination), nav_.owner())) co_return;
    step_to(destination);
}

// Sorts the eight neighbours by squared distance to this actor and takes the first that is in
// bounds, not solid and unoccupied. With the hero on (10, 10) and the actor on (13, 10), the order
// starts with (11, 10) at 4, then (11, 9) and (11, 11) at 5.
eng::Vec2i EnemyActor::find_adjacent_tile_to_hero(eng::Vec2i hero_tile, const NavOccupants& occupants) const {
    static constexpr std::array<eng::Vec2i, 8> NEIGHBOURS{
        {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};
    const eng::Vec2i own = MasterGridManager::world_pos_to_world_tile(global_position());
    std::array<eng::Vec2i, 8> tiles{};
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = hero_tile + NEIGHBOURS[i];
    const auto distance = [own](eng::Vec2i t) {
        const long dx = t.x - own.x;
        const long dy = t.y - own.y;
        return dx * dx + dy * dy;
    };
    // The stable sort keeps the listed order on ties, straight neighbours before diagonal ones, so
    // equal distances resolve the same way each time.
    std::stable_sort(tiles.begin(), tiles.end(), [&](eng::Vec2i a, eng::Vec2i b) { return distance(a) < distance(b); });
    const NavGrid* nav = grid_.master_astar_grid();
    if (!nav) return hero_tile;
    for (eng::Vec2i t : tiles)
        if (nav->is_in_bounds(t) && !nav->is_point_solid(t) && !nav_.has_object_at_world_tile(t, occupants)) return t;
    return hero_tile;
}

// ---- the step ----------------------------------------------------------------------------------------

const NavOccupants& EnemyActor::occupants(eng::SceneTree& tree) {
    if (occupants_cache_) return occupants_cache_->get(tree);
    own_occupants_ = NavOccupants::from_tree(tree);
    return own_occupants_;
}

// Moves the node at once and lets only the picture and the alert mark lag. On a step from x 0 to x
// 68 the offset starts at -68 and closes to 0 in multiples of 17, while navigation already uses
// the new tile.
void EnemyActor::step_to(eng::Vec2 destination) {
    const eng::Vec2 from = global_position();
    set_global_position(destination);
    nav_.set_global_position(destination);
    // The shared gathering is not rebuilt for a move within the frame, so the entry is rewritten
    // for the actors that search next.
    if (occupants_cache_) occupants_cache_->actor_moved(static_cast<const eng::Node*>(this), destination);
    const eng::Vec2 behind = from - destination;
    set_slide_offset(behind);
    // A new step may come before the last slide ends, and two running tweens would both write the
    // offset.
    if (slide_) slide_->kill();
    slide_ = eng::create_tween(this);
    slide_->tween_method<double>(
        [this, behind](double t) { set_slide_offset(eng::tween_snap(eng::tween_lerp(behind, {}, t), SLIDE_SNAP)); },
        0.0, 1.0, game_.c_pan().enemy_actor_move_tween_duration);
    if (sprite_->frames() && sprite_->frames()->animation(std::string(MOVE_ANIMATION))) {
        sprite_->play(std::string(MOVE_ANIMATION));
        slide_->finished.connect([this] { sprite_->play(std::string(IDLE_ANIMATION)); }, this);
    }
    // Released last: the caller has already seen to the new tile's reservation, so the actor is
    // not left without a hold in between.
    grid_.release_position(MasterGridManager::world_pos_to_world_tile(from), nav_.owner());
}

void EnemyActor::set_slide_offset(eng::Vec2 offset) {
    sprite_->set_position(offset);
    alert_popup_->set_position(ALERT_REST + offset);
}

// ---- the ranges --------------------------------------------------------------------------------------

bool EnemyActor::hero_silenced() const {
    const TorchlightTier tier = game_.torchlight().current_tier();
    if (tier != TorchlightTier::LOW && tier != TorchlightTier::NONE) return false;
    const Character* hero = game_.game_manager().hero.get();
    return hero && hero->inventory && hero->inventory->get_owned_item(SILENT_SLIPPERS);
}

void EnemyActor::_on_chase_range_area_entered(eng::Area2D* area) {
    if (area->is_in_group("on_screen_area")) on_screen_ = true;
    if (!area->is_in_group("hero") || hero_silenced()) return;
    hero_in_chase_range_ = true;
    alert_popup_->show();
}

void EnemyActor::_on_chase_range_area_exited(eng::Area2D* area) {
    if (area->is_in_group("hero") && hero_in_chase_range_) {
        hero_in_chase_range_ = false;
        (void)_try_hide_aggro_popup();
    }
    if (area->is_in_group("on_screen_area")) on_screen_ = false;
}

eng::Task<> EnemyActor::_try_hide_aggro_popup() {
    co_await eng::wait(game_.c_pan().enemy_actor_move_tween_duration);
    if (!hero_in_chase_range_) alert_popup_->hide();
}

// ---- the boss room -----------------------------------------------------------------------------------

void EnemyActor::update_boss_map_sprite() {
    if (!is_boss) return;
    // Comes before the boss lookup, so the touch area grows even when there is no boss instance:
    // 60 by 60 at scale 1 becomes 120 by 120, which reaches into the neighbouring tiles.
    aggro_box_->set_scale(aggro_box_->scale() * BOSS_AGGRO_SCALE);
    const Character* boss = game_.game_manager().current_boss_instance.get();
    if (!boss || !boss->stats) return;
    for (const BossLook& look : BOSS_LOOKS)
        if (look.stats_name == boss->stats->name) show_sheet(look.sheet);
}

// ---- the encounter -----------------------------------------------------------------------------------

bool EnemyActor::may_begin_encounter() const {
    return in_play() && game_.game_manager().state.current_state() == GameState::State::EXPLORE && on_dungeon_screen();
}

void EnemyActor::_on_aggro_box_area_entered(eng::Area2D* area) {
    if (!area->is_in_group("hero") || game_.c_pan().dev_mode) return;
    if (!may_begin_encounter()) return;  // taken up again when play returns to EXPLORE
    (void)encounter();
}

void EnemyActor::retry_touch() {
    if (!may_begin_encounter()) return;
    for (eng::Area2D* area : aggro_box_->overlapping_areas()) {
        if (!area->is_in_group("hero")) continue;
        _on_aggro_box_area_entered(area);
        return;
    }
}

// Settles who is fought and publishes it as the manager's enemy. On floors 5, 10, 15 and so on the
// run's boss replaces whatever the actor carried, and is generated if there is none yet. On other
// floors, until the tutorial floor is complete, the mirror knight and the goblin get their
// tutorial stats.
Character* EnemyActor::choose_opponent() {
    GameManager& manager = game_.game_manager();
    GameProgress& progress = game_.game_progress();
    if (progress.v1_current_floor % 5 == 0) {
        if (!manager.current_boss_instance) manager.generate_boss();
        enemy_instance_ = manager.current_boss_instance;
    } else if (!progress.tutorial_floor_complete && enemy_instance_ && enemy_instance_->stats) {
        const std::string& name = enemy_instance_->stats->name;
        const std::string_view tutorial = name == MIRROR_KNIGHT_NAME ? MIRROR_KNIGHT_TUTORIAL
                                          : name == GOBLIN_NAME      ? GOBLIN_TUTORIAL
                                                                     : "";
        if (!tutorial.empty()) {
            if (auto record = game_.resources().copy<CharacterStats>(tutorial)) {
                // The whole stats object is replaced, so the modified stats are worked out again.
                // The reference `name` points into the old stats and must not be used after this.
                enemy_instance_->stats = std::move(record);
                enemy_instance_->calc_modified_stats();
            }
        }
    }
    manager.enemy = enemy_instance_;
    return manager.enemy.get();
}

eng::Task<> EnemyActor::encounter() {
    Character* opponent = choose_opponent();
    if (!opponent) {
        eng::log_error(LOG, "An enemy actor without an enemy was touched; no battle");
        co_return;
    }
    // Set before the first wait, so that in_play refuses chase, wander and a second touch. An
    // actor without an opponent has returned above and stays in play.
    encounter_begun_ = true;
    GameManager& manager = game_.game_manager();
    GameProgress& progress = game_.game_progress();
    SignalBus& bus = game_.signal_bus();
    game_.audio().play_sfx(SfxSlot::COMBAT_ALERT);
    if (progress.v1_current_floor != 1) opponent->set_stats_by_level(static_cast<int>(progress.v1_current_floor));
    // Leaving EXPLORE makes may_begin_encounter false for the other actors too, which covers the
    // half-second wait below.
    manager.state.set_current_state(GameState::State::PRE_BATTLE);
    bus.show_combat_popup.emit();
    hide();

    co_await eng::wait(ENCOUNTER_WAIT);
    // The lookup adds an enemy_id not met before as false. The flag is written before the card is
    // shown, and the reference is not used after a later wait.
    bool& seen = progress.seen_enemy[opponent->enemy_id];
    if (!seen) {
        seen = true;
        manager.state.set_current_state(GameState::State::NEW_ENEMY_OVERLAY);
        bus.show_new_enemy_overlay.emit();
        co_await wait_for_card_closed();
    } else {
        bus.begin_battle_against.emit(manager.enemy.get());
    }
    queue_free();
}

// The new-enemy card starts the battle as it closes (overlay_message_closed, then
// begin_battle_against). Where no card is shown, its closing still starts the battle: a frame after
// the closing, the actor begins it unless the card did.
eng::Task<> EnemyActor::wait_for_card_closed() {
    SignalBus& bus = game_.signal_bus();
    bool begun = false;
    // The connection is declared after the flag it writes, so it is cut before the flag goes out
    // of scope.
    eng::ScopedConnection begin = bus.begin_battle_against.connect([&begun](Character*) { begun = true; });
    // Other messages can close too: a closing counts only in NEW_ENEMY_OVERLAY, or once the battle
    // has begun.
    do {
        co_await bus.overlay_message_closed;
    } while (game_.game_manager().state.current_state() != GameState::State::NEW_ENEMY_OVERLAY && !begun);
    // Without this frame the flag would be read too early and the battle begun twice.
    co_await eng::next_frame();
    if (!begun) bus.begin_battle_against.emit(game_.game_manager().enemy.get());
}

std::string EnemyActor::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" chase_range={} on_screen={} chasing={} boss={}",
                                                         hero_in_chase_range_, on_screen_, is_chasing_, is_boss);
}

}  // namespace game
