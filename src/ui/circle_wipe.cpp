#include "ui/circle_wipe.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"

namespace game {

namespace {

// The sheet's tags loop; each half of the wipe plays once and ends.
std::shared_ptr<const eng::SpriteFrames> wipe_frames() {
    auto frames = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(std::string(CircleWipe::SHEET)));
    for (const char* name : {"BottomIn", "MiddleIn", "BottomOut", "MiddleOut"}) frames->set_loop(name, false);
    return frames;
}

}  // namespace

CircleWipe::CircleWipe(SignalBus& bus, GameManager& manager)
    : eng::Control("CircleWipe"), bus_(bus), manager_(manager) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    hide();
    sprite_ = add<eng::AnimatedSprite>("CircleWipeTransitionRect");
    sprite_->set_frames(wipe_frames());
    sprite_->set_centered(false);
    sprite_->set_scale({SHEET_SCALE, SHEET_SCALE});
}

void CircleWipe::ready() {
    // Listeners run in connection order: a minimap-triggered opening has begun its wait before the
    // centre goes back to the middle, and reads the centre only when its animation starts.
    bus_.circle_wipe_in.connect([this] { on_circle_wipe_in(); }, this);
    bus_.circle_wipe_out.connect([this] { static_cast<void>(on_circle_wipe_out()); }, this);
    bus_.dungeon_minimap_setup_complete.connect([this] { static_cast<void>(on_circle_wipe_out()); }, this);
    bus_.set_circle_wipe_bottom.connect([this] { location_bottom = true; }, this);
    bus_.set_circle_wipe_middle.connect([this] { location_bottom = false; }, this);
    bus_.dungeon_minimap_setup_complete.connect([this] { location_bottom = false; }, this);
}

void CircleWipe::play(std::string_view half) {
    sprite_->play(std::string(location_bottom ? "Bottom" : "Middle") + std::string(half));
}

void CircleWipe::on_circle_wipe_in() {
    manager_.state.set_current_state(GameState::State::LOADING);
    show();
    bus_.circle_wipe_in_begins.emit();
    sprite_->animation_finished.connect([this] { bus_.circle_wipe_in_finished.emit(); }, this, eng::CONNECT_ONE_SHOT);
    play("In");
}

eng::Task<void> CircleWipe::on_circle_wipe_out() {
    co_await eng::wait(OPEN_DELAY);
    bus_.circle_wipe_out_begins.emit();
    sprite_->animation_finished.connect(
        [this] {
            hide();
            // A dialog that opened while the screen was covered, or a death, keeps its state.
            const auto now = manager_.state.current_state();
            if (now != GameState::State::MESSAGE && now != GameState::State::DEAD)
                manager_.state.set_current_state(GameState::State::EXPLORE);
            bus_.circle_wipe_out_finished.emit();
        },
        this, eng::CONNECT_ONE_SHOT);
    play("Out");
}

}  // namespace game
