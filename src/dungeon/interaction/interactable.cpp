/*
 * Joins two pictures, an interaction component and a removal draw into one map object. The
 * component's signals drive it: stepping on and off reach `_hide`, a use reaches `_interact`. A
 * subclass ends a use with show_used(), after which stepping on or off no longer changes the
 * picture.
 */
#include "dungeon/interaction/interactable.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/object_randomizer.hpp"

namespace game {

Interactable::Interactable(Game& game, ThemeManager& theme, std::string name, std::unique_ptr<eng::Node2D> sprite,
                           std::unique_ptr<eng::Node2D> used_sprite, std::string prompt_message)
    : eng::Node2D(std::move(name)), game_(game) {
    sprite->set_name("Sprite");
    used_sprite->set_name("UsedSprite");
    sprite_ = static_cast<eng::Node2D*>(add_child(std::move(sprite)));
    used_sprite_ = static_cast<eng::Node2D*>(add_child(std::move(used_sprite)));
    interact_component_ = add<InteractComponent>(game, theme, std::move(prompt_message));
    object_randomizer_ = add<ObjectRandomizer>(game.rng(), this);
    // The lambdas call virtual methods when the signal fires, so a subclass's override answers
    // although the connection is made in the base constructor.
    interact_component_->stepped_on.connect([this] { _hide(true); }, this);
    interact_component_->stepped_off.connect([this] { _hide(false); }, this);
    interact_component_->interacted.connect([this] { _interact(); }, this);
}

Interactable::~Interactable() = default;

void Interactable::ready() {
    // Copied here and not in the constructor, so a chance set on the object before it is ready
    // counts.
    object_randomizer_->remove_chance = base_removal_chance;
    object_randomizer_->maybe_remove_object();
    used_sprite_->hide();
}

void Interactable::_interact() {
    if (!trigger_id.empty()) game_.signal_bus().trigger_activated.emit(trigger_id);
}

void Interactable::_hide(bool hide) {
    // The component still reports the hero leaving a used thing; without this test that would
    // bring the unused picture back beside the used one.
    if (interact_component_->used()) return;
    sprite_->set_visible(!hide);
}

void Interactable::show_used() {
    sprite_->hide();
    used_sprite_->show();
    interact_component_->set_used(true);
}

std::string Interactable::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" removal={} trigger={}", base_removal_chance, trigger_id);
}

}  // namespace game
