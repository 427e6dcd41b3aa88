/*
 * Builds one village character from its Row and carries a use of it through to its window: the
 * signal connected in ready() reaches _interact(), which checks presence and game state, then
 * hangs the overlay under the tree's root. set_active() switches drawing, processing, the body,
 * the interaction area and the blocker group together, so these must not be changed one at a time.
 */
#include "village/hub/village_actor.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "engine/area.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "ui/scene_catalogue.hpp"

namespace game {

namespace {
constexpr const char* BLOCKER_GROUP = "blocker";
}  // namespace

VillageActor::VillageActor(Game& game, ThemeManager& theme, const SceneCatalogue& scenes, const Row& row)
    : eng::Node2D(std::string(row.name)),
      game_(game),
      scenes_(scenes),
      vendor_overlay_scene_(row.overlay_scene),
      bagman_(row.bagman) {
    sprite_ = add<eng::AnimatedSprite>("Sprite");
    sprite_->set_frames(eng::SpriteFrames::load(std::string(row.sheet)));
    body_ = add<eng::Area2D>("Body");
    body_->set_size({BODY_SIDE, BODY_SIDE});
    // Centres the body on the actor's position: with a side of 60 it reaches 30 to each side, so
    // it stays inside one 68-pixel tile.
    body_->set_offset({-BODY_SIDE / 2, -BODY_SIDE / 2});
    body_->set_collision_layer(BODY_LAYER);
    // The body looks for nothing itself; others find it through BODY_LAYER.
    body_->set_collision_mask(0);
    body_->set_monitoring(false);
    // Used from the tiles around it, as the hero cannot stand on it.
    interact_component_ = add<InteractComponent>(game, theme, std::string(row.prompt), InteractComponent::BESIDE_AREA);
    add_to_group(BLOCKER_GROUP);
}

void VillageActor::ready() {
    sprite_->play("default");
    interact_component_->interacted.connect([this] { _interact(); }, this);
}

void VillageActor::set_active(bool active) {
    active_ = active;
    set_visible(active);
    set_process_mode(active ? eng::ProcessMode::INHERIT : eng::ProcessMode::DISABLED);
    body_->set_monitorable(active);
    interact_component_->area_2d()->set_monitoring(active);
    if (active)
        add_to_group(BLOCKER_GROUP);
    else
        remove_from_group(BLOCKER_GROUP);
}

void VillageActor::_interact() {
    if (!active_ || !tree()) return;
    if (game_.game_manager().state.current_state() != GameState::State::EXPLORE) return;
    if (bagman_) {
        // Set before the signal goes out, so a listener that reads the progress already finds the
        // talk recorded.
        game_.game_progress().spoke_to_bagman_first_time_in_village = true;
        game_.signal_bus().enable_embark.emit();
    }
    // An unknown path has already been reported by the catalogue.
    if (auto overlay = scenes_.instantiate(vendor_overlay_scene_)) tree()->root()->add_child(std::move(overlay));
}

}  // namespace game
