/*
 * Builds the CRT overlay hidden and, once in the scene, lets each crt_toggle value decide whether
 * the whole layer is visible.
 */
#include "ui/widgets/screen_effect_canvas.hpp"

#include "core/signal_bus.hpp"
#include "engine/screen_effects.hpp"

namespace game {

ScreenEffectCanvas::ScreenEffectCanvas(SignalBus& bus) : eng::CanvasLayer("ScreenEffectCanvas", LAYER), bus_(bus) {
    filter_ = add<eng::CrtOverlay>("CrtFilter");
    set_visible(false);
}

void ScreenEffectCanvas::ready() {
    bus_.crt_toggle.connect([this](bool on) { set_visible(on); }, this);
}

}  // namespace game
