/*
 * Turns two bus signals, a game state change and a main window focus change, into fades of one
 * material parameter. Both handlers end in start_dim, which replaces the single shared tween, so
 * the newer request takes over from the older. The signals are heard only once ready has connected
 * them.
 */
#include "dungeon/view_effects/lit_view_dim.hpp"

#include <string>

#include "core/c_pan.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/material.hpp"
#include "engine/tween.hpp"
#include "ui/tween_curves.hpp"

namespace game {

namespace {

using State = GameState::State;

}  // namespace

LitViewDim::LitViewDim(eng::CanvasItem& picture, SignalBus& bus, const CPan& c_pan)
    : eng::Node("LitViewDim"), bus_(bus), c_pan_(c_pan) {
    // The fade needs a material to write to; one already on the picture is kept.
    if (!picture.material()) picture.set_material(std::make_shared<eng::Material>());
    material_ = picture.material();
}

LitViewDim::~LitViewDim() {
    if (dim_tween_) dim_tween_->kill();
}

void LitViewDim::ready() {
    bus_.gamestate_changed.connect([this](State s) { toggle_dim(s); }, this);
    bus_.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { toggle_dim_on_window_focus(w); }, this);
}

void LitViewDim::toggle_dim(State state) {
    const bool in_play = state == State::EXPLORE || state == State::PRE_BATTLE || state == State::LOADING;
    start_dim(!in_play, true);
}

void LitViewDim::toggle_dim_on_window_focus(GlobalEnums::MainUIwindow window_to_focus) {
    start_dim(window_to_focus != GlobalEnums::MainUIwindow::DUNGEON, false);
}

void LitViewDim::start_dim(bool dim, bool runs_while_paused) {
    if (dim_tween_) dim_tween_->kill();
    dim_tween_ = eng::create_tween(this);
    dim_tween_->set_trans(to_transition(c_pan_.ui_dim_trans))
        .set_ease(to_easing(c_pan_.ui_dim_easing))
        .set_run_while_paused(runs_while_paused);
    // Starting at the current value keeps an interrupted fade from jumping: cut off at 0.4, it
    // returns to 0 from 0.4.
    const double from = material_->get_float(DIM_PARAMETER, 0.0f);
    std::shared_ptr<eng::Material> material = material_;
    dim_tween_->tween_method<double>([material](double v) { material->set_parameter(DIM_PARAMETER, v); }, from,
                                     dim ? 1.0 : 0.0, c_pan_.ui_dim_duration);
    // Sent even if the target is unchanged, so listeners can get the same value twice running.
    bus_.toggle_dungeon_dim.emit(!dim);
}

}  // namespace game
