#include "dungeon/interaction/interact_component.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "engine/area.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "engine/viewport.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"

namespace game {

namespace {
constexpr const char* INTERACT = "interact";
constexpr const char* PROMPT_CANVAS_GROUP = "interact_popup_canvas";
}  // namespace

InteractComponent::InteractComponent(Game& game, ThemeManager& theme, std::string prompt_message, eng::Vec2 area_size)
    : eng::Node2D("InteractComponent"), game_(game), game_life_(game.game_manager().life_token()) {
    area_2d_ = add<eng::Area2D>("Area2D");
    area_2d_->set_size(area_size);
    area_2d_->set_offset(area_size * -0.5f);
    watch_hero_body(*area_2d_);
    area_2d_->area_entered.connect([this](eng::Area2D* body) { _on_area_2d_body_entered(body); }, this);
    area_2d_->area_exited.connect([this](eng::Area2D* body) { _on_area_2d_body_exited(body); }, this);
    prompt_ = add<InteractivePopUpText>(game, theme);
    prompt_->set_message(std::move(prompt_message));
    prompt_->hide();
    prompt_life_ = prompt_->life_token();
}

InteractComponent::~InteractComponent() = default;

InteractivePopUpText* InteractComponent::interact_text() const {
    return prompt_life_.expired() ? nullptr : prompt_;
}

void InteractComponent::enter_tree() {
    if (InteractivePopUpText* prompt = interact_text(); prompt && !prompt_shown_) prompt->hide();
    listener_ = tree()->input().add_unhandled_listener([this](eng::InputEvent& e) { return _on_input(e); }, this);
}

void InteractComponent::exit_tree() {
    if (listener_ && tree()) tree()->input().remove_unhandled_listener(listener_);
    listener_ = 0;
    // The prompt lives on in the prompt layer: a thing that leaves (a rescued villager, a floor
    // left for the village) must not leave its prompt standing there.
    if (prompt_shown_) hide_prompt();
    in_range_ = false;
}

bool InteractComponent::is_hero(const eng::Area2D* body) {
    if (!body) return false;
    if (body->is_in_group("hero")) return true;
    return body->parent() && body->parent()->is_in_group("hero");
}

void InteractComponent::watch_hero_body(eng::Area2D& area) {
    area.set_collision_layer(0);
    area.set_collision_mask(HeroActor::BODY_LAYER);
}

// The view a node is drawn in: its nearest viewport, null for the root view.
const eng::Node* InteractComponent::view_of(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->parent())
        if (dynamic_cast<const eng::Viewport*>(n)) return n;
    return nullptr;
}

void InteractComponent::_on_area_2d_body_entered(eng::Area2D* body) {
    // The village and a floor kept for the return share coordinates in views of their own: only
    // the hero of this thing's own view reaches it.
    if (used_ || !is_hero(body) || view_of(body) != view_of(this)) return;
    in_range_ = true;
    stepped_on.emit();
    show_prompt();
}

void InteractComponent::_on_area_2d_body_exited(eng::Area2D* body) {
    if (!is_hero(body) || view_of(body) != view_of(this)) return;
    in_range_ = false;
    stepped_off.emit();
    hide_prompt();
}

bool InteractComponent::_on_input(eng::InputEvent& event) {
    if (used_ || !in_range_ || is_queued_for_deletion()) return false;
    if (!event.is_action_released(INTERACT)) return false;
    if (game_life_.expired() || game_.game_manager().state.current_state() != GameState::State::EXPLORE) return false;
    // Handled here: one release uses one thing, whatever else is in range.
    event.set_handled();
    interacted.emit();
    return true;
}

void InteractComponent::set_used(bool used) {
    used_ = used;
    if (used_) hide_prompt();
}

void InteractComponent::show_prompt() {
    InteractivePopUpText* prompt = interact_text();
    if (secret || !prompt || game_life_.expired()) return;
    const Screen screen = game_.game_manager().current_screen();
    game_.signal_bus().stepped_on_interactable.emit(screen);
    if (tree()) {
        eng::Node* canvas = tree()->get_first_node_in_group(PROMPT_CANVAS_GROUP);
        if (canvas && prompt->parent() != canvas) prompt->reparent(canvas);
        // Placed again once in the layer: the first time, the event above reached it elsewhere.
        prompt->place_for_screen(screen);
    }
    prompt_shown_ = true;
    game_.animator().interactive_popup_woosh(prompt, prompt->wrapper());
}

void InteractComponent::hide_prompt() {
    InteractivePopUpText* prompt = interact_text();
    // A prompt that is not up has nothing to slide out (the slide would show it first).
    if (!prompt_shown_ || secret || !prompt) return;
    prompt_shown_ = false;
    if (game_life_.expired()) {
        prompt->hide();
        return;
    }
    auto slide = game_.animator().interactive_popup_woosh_out(prompt, prompt->wrapper());
    (void)slide;  // the animator runs it on; it ends with the prompt
}

std::string InteractComponent::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" in_range={} used={} secret={}", in_range_, used_, secret);
}

}  // namespace game
