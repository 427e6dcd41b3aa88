/*
 * Builds a hidden looping sprite and, in ready(), ties its visibility to two wipe signals. The
 * constructor prepares frames, place and material; ready() takes the colours, starts the animation
 * and launches the fade. From then on the signals drive show() and hide() and leave alpha alone.
 */
#include "ui/loading_graphic.hpp"

#include <memory>
#include <string>

#include "core/signal_bus.hpp"
#include "engine/material.hpp"
#include "engine/tween.hpp"
#include "ui/theme_manager.hpp"

namespace game {

LoadingGraphic::LoadingGraphic(SignalBus& bus, ThemeManager& theme)
    : eng::AnimatedSprite("LoadingGraphic"), bus_(bus), theme_(theme) {
    set_frames(eng::SpriteFrames::load(std::string(SHEET)));
    set_position(PLACE);
    set_material(std::make_shared<eng::Material>());
    hide();
}

void LoadingGraphic::ready() {
    bus_.circle_wipe_in_finished.connect([this] { show(); }, this);
    bus_.circle_wipe_out_begins.connect([this] { hide(); }, this);
    theme_.apply_state(*this, ThemeManager::ACTIVE);
    play("loop");

    // Alpha 0 goes on the sprite first; the same colour with alpha 1 is then the tween's target,
    // so red, green and blue stay as they were.
    eng::Color c = modulate();
    c.a = 0;
    set_modulate(c);
    c.a = 1;
    create_tween(this)->tween_property(this, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate, c,
                                       FADE_IN_DURATION);
}

}  // namespace game
