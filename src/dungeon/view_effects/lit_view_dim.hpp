#pragma once
// The dimming of the lit view's picture: when play leaves exploration, or another main window takes
// the player's attention, the picture fades to dimmed through its material's
// "selective_dim_progress" (0 undimmed, 1 dimmed), and back when play or focus returns. Each change
// announces toggle_dungeon_dim at once (true: undimmed). Whichever of the two events came last
// decides; a dimming for a state runs on through a pause, so the pause menu's dimming still plays.
#include <memory>
#include <string_view>

#include "core/game_state.hpp"
#include "core/global_enums.hpp"
#include "engine/node.hpp"

namespace eng {
class CanvasItem;
class Material;
class Tween;
}  // namespace eng

namespace game {

class CPan;
class SignalBus;

class LitViewDim final : public eng::Node {
public:
    static constexpr std::string_view DIM_PARAMETER = "selective_dim_progress";

    // Dims `picture` (the lit view's sprite) through its material; the bus and the tuning panel
    // must outlive it.
    LitViewDim(eng::CanvasItem& picture, SignalBus& bus, const CPan& c_pan);
    ~LitViewDim() override;
    const char* type_name() const override { return "LitViewDim"; }

    void toggle_dim(GameState::State state);
    void toggle_dim_on_window_focus(GlobalEnums::MainUIwindow window_to_focus);

protected:
    void ready() override;

private:
    // Tweens the parameter to 1 (dim) or 0 from where it stands, and tells the listeners.
    void start_dim(bool dim, bool runs_while_paused);

    std::shared_ptr<eng::Material> material_;
    SignalBus& bus_;
    const CPan& c_pan_;
    std::shared_ptr<eng::Tween> dim_tween_;
};

}  // namespace game
