/*
 * Builds a hidden arrow that waits for its id on the signal bus. The matching signal starts
 * point_for(), a coroutine that shows the arrow, waits and then queues its freeing.
 */
#include "ui/widgets/tutorial_arrow.hpp"

#include <memory>

#include "core/signal_bus.hpp"
#include "engine/material.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "ui/theme_manager.hpp"

namespace game {

TutorialArrow::TutorialArrow(SignalBus& bus, ThemeManager& theme, std::string arrow_id)
    : eng::Control("TutorialArrow"), id(std::move(arrow_id)), bus_(bus), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_size(SIZE);
    // Each arrow gets a material of its own instead of sharing one.
    set_material(std::make_shared<eng::Material>());
    sprite_ = add<eng::AnimatedSprite>("ArrowSprite");
    sprite_->set_frames(eng::SpriteFrames::load(std::string(PICTURE)));
    // Half of SIZE puts the sprite at (24, 28), the middle of the control.
    sprite_->set_position(SIZE * 0.5f);
    hide();
}

void TutorialArrow::ready() {
    theme_.apply_state(*this, ThemeManager::ACTIVE);
    sprite_->play(std::string(ANIMATION));
    bus_.display_tutorial_arrow.connect(
        [this](const std::string& incoming_id, int duration) {
            if (incoming_id != id) return;
            auto run = point_for(duration);
            (void)run;  // owned by the arrow: it ends with it
        },
        this);
}

eng::Task<> TutorialArrow::point_for(double duration) {
    show();
    co_await eng::wait(duration);
    queue_free();
}

}  // namespace game
