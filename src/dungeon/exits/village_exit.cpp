/*
 * Gives the village exit its picture, area and prompt, and turns a use into a save and a request
 * for the dungeon screen. The kind fixed at construction picks the prompt and the route. A return
 * exit starts out protected: its prompt is secret and its route ends at once, until the area
 * reports that something has left it.
 */
#include "dungeon/exits/village_exit.hpp"

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "engine/area.hpp"
#include "engine/sprite.hpp"

namespace game {

VillageExit::VillageExit(Game& game, ThemeManager& theme, Kind kind)
    : eng::Node2D(kind == Kind::EMBARK ? "VillageEmbark" : "VillageEmbarkReturn"), game_(game), kind_(kind) {
    sprite_ = add<eng::Sprite>("Sprite");
    sprite_->set_texture(std::string(PICTURE));
    area_ = add<eng::Area2D>("Area2D");
    area_->set_size({AREA_SIDE, AREA_SIDE});
    // Half a side back on both axes centres the square on the node: with 68 it reaches from -34 to
    // 34.
    area_->set_offset({-AREA_SIDE / 2, -AREA_SIDE / 2});
    interact_component_ =
        add<InteractComponent>(game, theme, std::string(kind == Kind::EMBARK ? EMBARK_PROMPT : RETURN_PROMPT));
}

void VillageExit::ready() {
    enable();
    game_.signal_bus().enable_embark.connect([this] { enable(); }, this);
    interact_component_->interacted.connect(
        [this] {
            auto use = _on_interact_component_interacted();
            (void)use;  // owned by the exit
        },
        this);
    if (kind_ != Kind::RETURN) return;
    // The hero arrives standing on it: no prompt and no use until he has once stepped off.
    interact_component_->secret = true;
    spawn_protected_ = true;
    area_->area_exited.connect([this](eng::Area2D*) { on_area_exited(); }, this);
}

void VillageExit::enable() {
    area_->set_monitoring(true);
    area_->set_monitorable(true);
    show();
}

// Lifts the protection a single time; later exits find the flag down and change nothing.
void VillageExit::on_area_exited() {
    if (!spawn_protected_) return;
    spawn_protected_ = false;
    interact_component_->secret = false;
}

eng::Task<> VillageExit::_on_interact_component_interacted() {
    if (kind_ == Kind::EMBARK)
        co_await embark();
    else
        co_await return_to_floor();
}

eng::Task<> VillageExit::embark() {
    SignalBus& bus = game_.signal_bus();
    auto save = game_.game_progress().save_game();
    (void)save;
    // Comes before the dungeon is requested, so the wipe awaited below already has its centre at
    // the bottom.
    bus.set_circle_wipe_bottom.emit();
    bus.load_dungeon_screen.emit();
    bus.log_event.emit("Entered the dungeon");
    co_await bus.circle_wipe_in_finished;
    // The next wipe opens from the middle again.
    bus.set_circle_wipe_middle.emit();
}

eng::Task<> VillageExit::return_to_floor() {
    // Holds even if a use arrives despite the secret prompt, and comes before the save so that
    // nothing is written.
    if (spawn_protected_) co_return;
    SignalBus& bus = game_.signal_bus();
    auto save = game_.game_progress().save_game();
    (void)save;
    bus.load_dungeon_screen.emit();
    bus.log_event.emit("Returned to the dungeon");
    co_await bus.circle_wipe_in_finished;
}

}  // namespace game
