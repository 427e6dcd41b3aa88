/*
 * Puts two pop-ups on one layer and turns bus signals into slides by the animator. The alert runs
 * as a coroutine that slides in, waits and slides out; the card gets just its slide in here, as it
 * closes itself.
 */
#include "ui/popups/combat_alert_canvas_layer.hpp"

#include "core/game.hpp"
#include "core/services/animator_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"
#include "ui/popups/combat_alert_pop_up.hpp"
#include "ui/popups/new_enemy_overlay.hpp"

namespace game {

CombatAlertCanvasLayer::CombatAlertCanvasLayer(Game& game, ThemeManager& theme)
    : eng::CanvasLayer("CombatAlertCanvasLayer", LAYER), bus_(game.signal_bus()), animator_(game.animator()) {
    alert_ = add<CombatAlertPopUp>(theme);
    card_ = add<NewEnemyOverlay>(game, theme);
}

void CombatAlertCanvasLayer::ready() {
    alert_->hide();
    bus_.show_combat_popup.connect(
        [this] {
            auto run = on_show_combat_popup();
            (void)run;  // owned by the layer
        },
        this);
    bus_.show_new_enemy_overlay.connect([this] { on_show_new_enemy_overlay(); }, this);
}

eng::Task<> CombatAlertCanvasLayer::on_show_combat_popup() {
    // Each call takes a new number and compares it after the wait. If alerts at 0 s and 0.5 s take
    // 1 and 2, the first finds 2 at 0.7 s and stops, and the second slides out at 1.2 s.
    const std::uint64_t serial = ++alert_serial_;
    animator_.interactive_popup_woosh(alert_, alert_->wrapper());
    co_await eng::wait(ALERT_HOLD);
    if (serial != alert_serial_) co_return;
    co_await animator_.interactive_popup_woosh_out(alert_, alert_->wrapper());
}

void CombatAlertCanvasLayer::on_show_new_enemy_overlay() {
    animator_.interactive_popup_woosh(card_, card_->wrapper());
}

}  // namespace game
