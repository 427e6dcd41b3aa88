/*
 * Runs the change of floor that a use of the stairs starts, and turns the stairs into their used
 * form when the hero arrives on them. A use takes one of three routes; each settles the floor
 * configuration first, then waits in wipe_and_save until the wipe has closed, and only then
 * announces the move and raises the floor number. That order keeps the change out of sight and the
 * save on the old number. The spawn marker and the interaction component can be freed before the
 * stairs, so other code reaches them through getters that check a life token.
 */
#include "dungeon/exits/stairs.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "floor/map_markers.hpp"
#include "floor/master_grid_manager.hpp"

namespace game {

namespace {
constexpr std::string_view STAIRS_GROUP = "stairs";
}

Stairs::Stairs(Game& game, ThemeManager& theme, FloorEventManager& floor_events, MasterGridManager& grid,
               bool can_spawn_here)
    : eng::Node2D("Stairs"), game_(game), floor_events_(floor_events), grid_(grid), can_spawn_here_(can_spawn_here) {
    sprite_ = static_cast<eng::Node2D*>(add_child(object_picture(SHEET, 0, "Sprite")));
    used_sprite_ = static_cast<eng::Node2D*>(add_child(object_picture(SHEET, 1, "UsedSprite")));
    used_sprite_->hide();
    interact_component_ = add<InteractComponent>(game, theme, std::string(PROMPT));
    interact_component_life_ = interact_component_->life_token();
    spawn_marker_ = add<HeroSpawnMarker>();
    spawn_marker_life_ = spawn_marker_->life_token();
    // From the start: the floor counts its rooms' stairs as it is being built.
    add_to_group(std::string(STAIRS_GROUP));
}

Stairs::~Stairs() = default;

// Null as soon as deletion is queued, not only once it has happened. The token is tested first,
// because the raw pointer may no longer be read after it expires.
HeroSpawnMarker* Stairs::spawn_marker() const {
    if (spawn_marker_life_.expired() || spawn_marker_->is_queued_for_deletion()) return nullptr;
    return spawn_marker_;
}

InteractComponent* Stairs::interact_component() const {
    if (interact_component_life_.expired() || interact_component_->is_queued_for_deletion()) return nullptr;
    return interact_component_;
}

void Stairs::ready() {
    interact_component_->interacted.connect(
        [this] {
            auto use = use_stairs();
            (void)use;  // owned by the stairs
        },
        this);
    spawn_marker_->disable.connect([this] { disable_stairs(); }, this);
    // Not an arrival point: the floor root never finds its marker.
    if (!can_spawn_here_) spawn_marker_->queue_free();
}

// Works once; a repeated signal returns at the flag. Freeing the component takes the prompt away,
// and the flag also turns away a direct call of use_stairs.
void Stairs::disable_stairs() {
    if (disabled_) return;
    disabled_ = true;
    sprite_->hide();
    used_sprite_->show();
    if (InteractComponent* component = interact_component()) component->queue_free();
}

eng::Task<> Stairs::use_stairs() {
    if (disabled_) co_return;
    GameProgress& progress = game_.game_progress();
    // The tutorial is tested first, so it wins even where a boss floor would be due. With
    // BOSS_FLOOR_EVERY at 5, leaving floor value 4 gives 5 % 5 = 0 and leads to the boss room;
    // leaving 3 gives 4 and descends.
    if (!progress.tutorial_floor_complete)
        co_await warp_to_tutorial_bagman();
    else if ((progress.v1_current_floor + 1) % BOSS_FLOOR_EVERY == 0)
        co_await warp_to_boss_room();
    else
        co_await descend();
}

eng::Task<> Stairs::wipe_and_save() {
    SignalBus& bus = game_.signal_bus();
    bus.set_circle_wipe_middle.emit();
    bus.circle_wipe_in.emit();
    // Written at once: the save holds the floor being left.
    auto save = game_.game_progress().save_game();
    (void)save;
    co_await bus.circle_wipe_in_finished;
}

eng::Task<> Stairs::warp_to_tutorial_bagman() {
    floor_events_.reset_to_default();
    co_await wipe_and_save();
    SignalBus& bus = game_.signal_bus();
    bus.warp_to_tutorial_bagman.emit();
    bus.warped_to_special_room.emit();
    game_.game_progress().v1_current_floor += 1;
    game_.game_manager().in_special_room = true;
    game_.torchlight().reset();
}

eng::Task<> Stairs::warp_to_boss_room() {
    floor_events_.reset_to_default();
    co_await wipe_and_save();
    game_.signal_bus().warp_to_boss_room.emit();
    game_.game_progress().v1_current_floor += 1;
    grid_.grid_initialized = false;
    game_.game_manager().in_special_room = true;
    game_.torchlight().reset();
}

eng::Task<> Stairs::descend() {
    // Judged on the floor being left; in force for the one built next.
    floor_events_.roll_floor_config();
    co_await wipe_and_save();
    GameProgress& progress = game_.game_progress();
    SignalBus& bus = game_.signal_bus();
    // The number has not risen yet, hence the + 1: leaving at value 2 logs floor 3.
    bus.log_event.emit(fmt::format("Entered [color=#C9D7E1]floor {}[/color]", progress.v1_current_floor + 1));
    // These three values are set before used_stairs goes out, so its listeners already read the
    // new floor's state.
    game_.game_manager().in_special_room = false;
    progress.v1_current_floor += 1;
    grid_.grid_initialized = false;
    bus.used_stairs.emit();
}

std::string Stairs::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" can_spawn_here={} disabled={}", can_spawn_here_, disabled_);
}

}  // namespace game
