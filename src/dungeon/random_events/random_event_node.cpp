/*
 * Draws the event once, when the node becomes ready, and shows it as a dialog when the hero uses
 * the mark. _interact hands each choice to the dialog as an option with its own action, so the
 * trade and the outcome text come later, when an option is chosen. The canvas owns the dialog; the
 * node keeps a pointer and a life token to it.
 */
#include "dungeon/random_events/random_event_node.hpp"

#include <string>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/services/audio_service.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/dialog/visual_scenes.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "RandomEvent";
constexpr std::string_view OVERLAY_GROUP = "overlay_message_canvas";

}  // namespace

RandomEventNode::RandomEventNode(Game& game, ThemeManager& theme)
    : Interactable(game, theme, "RandomEvent", object_picture("random_event", 0), object_picture("random_event", 1),
                   "interact_random_event"),
      theme_(theme),
      record_(game.resources().get<RandomEvent>(RandomEvent::LIVING_THINGS)) {}

void RandomEventNode::ready() {
    Interactable::ready();
    add_to_group(std::string(GROUP));
    // Fixed with the floor: what can be paid is judged only at the use.
    if (record_) event_ = record_->build_event(game_.rng());
}

OverlayMessage* RandomEventNode::dialog() const {
    // The raw pointer is handed out just while the token is alive; without this test it would
    // dangle once the dialog is gone.
    return dialog_life_.expired() ? nullptr : dialog_;
}

void RandomEventNode::_interact() {
    Interactable::_interact();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    show_used();
    eng::Node* canvas = tree() ? tree()->get_first_node_in_group(std::string(OVERLAY_GROUP)) : nullptr;
    if (!canvas) {
        eng::log_warn(LOG, "No overlay message canvas in the scene; the event shows no dialog");
        return;
    }
    auto* dialog = static_cast<OverlayMessage*>(canvas->add_child(std::make_unique<OverlayMessage>(game_, theme_)));
    dialog_ = dialog;
    dialog_life_ = dialog->life_token();
    dialog->set_message_title(event_.title);
    dialog->set_slot_scene(make_visual_scene(CONTENT_SCENE));
    const std::shared_ptr<Character> hero = game_.game_manager().hero;
    for (const EventChoice& choice : event_.choices) {
        // Judged once, as the dialog opens; without a hero no choice is payable.
        const bool payable = hero && choice.consequence.can_pay(game_, *hero);
        // The action keeps what it needs: the floor, and this node, may go while the dialog stands.
        auto action = [&game = game_, record = record_, consequence = choice.consequence, label = choice.label,
                       dialog] {
            // The hero is looked up again at the moment of choosing. If there is none by then, no
            // trade happens, but the outcome is still shown.
            if (const std::shared_ptr<Character> hero = game.game_manager().hero) consequence.apply(game, *hero);
            dialog->push_message(record ? record->resolve_choice(label, game.rng()) : std::string());
        };
        dialog->add_option(choice.label, std::move(action), choice.consequence.build_display_string(), !payable);
    }
    // Added without an action or a condition, so there is a way out even when no choice can be
    // paid.
    dialog->add_option(eng::tr(LEAVE_KEY) + ".");
    dialog->set_message_array({event_.descriptor});
}

}  // namespace game
