#pragma once
// The layer of the encounter pop-ups: the combat alert (in for ALERT_HOLD seconds, then out, on
// show_combat_popup) and the new-enemy card (slid in on show_new_enemy_overlay, once the card
// has filled itself). Neither locks the input.
#include <cstdint>

#include "engine/canvas.hpp"
#include "engine/task.hpp"

namespace game {

class AnimatorService;
class CombatAlertPopUp;
class Game;
class NewEnemyOverlay;
class SignalBus;
class ThemeManager;

class CombatAlertCanvasLayer final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 4;  // above the map and its side windows, below the battle screen
    static constexpr double ALERT_HOLD = 0.7;

    CombatAlertCanvasLayer(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "CombatAlertCanvasLayer"; }

    CombatAlertPopUp* alert() const { return alert_; }
    NewEnemyOverlay* card() const { return card_; }

protected:
    void ready() override;

private:
    eng::Task<> on_show_combat_popup();
    void on_show_new_enemy_overlay();

    SignalBus& bus_;
    AnimatorService& animator_;
    CombatAlertPopUp* alert_ = nullptr;
    NewEnemyOverlay* card_ = nullptr;
    // A new alert takes over: the one before it does not close it.
    std::uint64_t alert_serial_ = 0;
};

}  // namespace game
