#include "app/stand_ins.hpp"

#include <algorithm>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace app {

namespace {

using State = game::GameState::State;
constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};  // the palette's high tone
constexpr const char* PANEL_PICTURE = "UI/Assets/panel_frame.png";
constexpr float PANEL_MARGIN = 12;

// Moves `value` linearly to `to` over `seconds`, a frame at a time, while `still_wanted` holds.
template <class Wanted>
eng::Task<bool> glide(double& value, double to, double seconds, Wanted still_wanted) {
    const double from = value;
    double elapsed = 0;
    eng::SceneTree* tree = eng::SceneTree::current();
    double last = tree ? tree->time() : 0;
    while (elapsed < seconds) {
        co_await eng::next_frame();
        if (!still_wanted()) co_return false;
        const double now = tree ? tree->time() : last;
        elapsed += now - last;
        last = now;
        value = from + (to - from) * std::min(1.0, elapsed / seconds);
    }
    value = to;
    co_return true;
}

}  // namespace

// ---- village --------------------------------------------------------------------------------------

VillageStandIn::VillageStandIn(game::Game& game) : eng::Node2D("VillageStandIn"), game_(game) {
    auto* picture = add<eng::Sprite>("VillagePicture");
    picture->set_texture(PICTURE);
    picture->set_position(PICTURE_CENTRE);
    auto* hint = add<eng::Label>("EmbarkHint");
    hint->set_rect({HINT_POSITION, HINT_SIZE});
    hint->set_horizontal_alignment(eng::HAlign::CENTER);
    hint->set_font_size(36);
    hint->set_color(TEXT_HIGH);
    hint->set_text_key("village_stand_in_embark");
    exit_ = add<game::VillageExit>(game, game::VillageExit::Kind::EMBARK);
    exit_->set_position(EXIT_POSITION);
}

void VillageStandIn::ready() {
    game_.game_manager().in_special_room = false;
    game_.signal_bus().village_screen_loaded.emit();
}

void VillageStandIn::process(double) {
    if (embarked_ || !tree()) return;
    const State state = game_.game_manager().state.current_state();
    if (state != State::EXPLORE && state != State::VILLAGE) return;
    if (!tree()->input().is_action_just_released("interact")) return;
    embarked_ = true;
    auto use = exit_->_on_interact_component_interacted();
    (void)use;  // owned by the exit
}

// ---- minimap panels ---------------------------------------------------------------------------------

MinimapStandIn::MinimapStandIn(std::string name, std::string title_key) : eng::Control(std::move(name)) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* frame = add<eng::NinePatchRect>("Frame");
    frame->set_texture(PANEL_PICTURE);
    frame->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    frame->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* title = frame->add<eng::Label>("Title");
    title->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    title->set_horizontal_alignment(eng::HAlign::CENTER);
    title->set_vertical_alignment(eng::VAlign::CENTER);
    title->set_font_size(32);
    title->set_color(TEXT_HIGH);
    title->set_text_key(std::move(title_key));
}

// ---- transitions ------------------------------------------------------------------------------------

TransitionsStandIn::TransitionsStandIn(game::Game& game) : eng::CanvasItem("TransitionsStandIn"), game_(game) {}

void TransitionsStandIn::ready() {
    game::SignalBus& bus = game_.signal_bus();
    bus.circle_wipe_in.connect(
        [this] {
            auto run = wipe_in();
            (void)run;
        },
        this);
    const auto open = [this] {
        auto run = wipe_out();
        (void)run;
    };
    bus.circle_wipe_out.connect(open, this);
    bus.dungeon_minimap_setup_complete.connect(open, this);
    bus.full_screen_fade_in_requested.connect(
        [this](double d) {
            auto run = fade(1.0, d, ++fade_serial_);
            (void)run;
        },
        this);
    bus.full_screen_fade_out_requested.connect(
        [this](double d) {
            auto run = fade(0.0, d, ++fade_serial_);
            (void)run;
        },
        this);
}

eng::Task<> TransitionsStandIn::wipe_in() {
    const int serial = ++wipe_serial_;
    game_.game_manager().state.set_current_state(State::LOADING);
    game_.signal_bus().circle_wipe_in_begins.emit();
    if (!co_await glide(wipe_cover_, 1.0, WIPE_SECONDS, [this, serial] { return serial == wipe_serial_; })) co_return;
    game_.signal_bus().circle_wipe_in_finished.emit();
}

eng::Task<> TransitionsStandIn::wipe_out() {
    const int serial = ++wipe_serial_;
    co_await eng::wait(WIPE_HOLD);
    if (serial != wipe_serial_) co_return;
    game_.signal_bus().circle_wipe_out_begins.emit();
    if (!co_await glide(wipe_cover_, 0.0, WIPE_SECONDS, [this, serial] { return serial == wipe_serial_; })) co_return;
    game_.signal_bus().circle_wipe_out_finished.emit();
    game::GameState& state = game_.game_manager().state;
    if (state.current_state() != State::MESSAGE && state.current_state() != State::DEAD)
        state.set_current_state(State::EXPLORE);
}

eng::Task<> TransitionsStandIn::fade(double to, double duration, int serial) {
    if (!co_await glide(fade_cover_, to, duration, [this, serial] { return serial == fade_serial_; })) co_return;
    if (to > 0.5)
        game_.signal_bus().full_screen_fade_in_finished.emit();
    else
        game_.signal_bus().full_screen_fade_out_finished.emit();
}

void TransitionsStandIn::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    const double cover = std::max(wipe_cover_, fade_cover_);
    if (cover <= 0) return;
    r.fill_rect(xf.apply(eng::Rect2{{0, 0}, {eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H}}),
                eng::Color{0, 0, 0, static_cast<float>(cover)} * m);
}

// ---- battle -----------------------------------------------------------------------------------------

void BattleStandIn::ready() {
    game_.game_manager().state.set_current_state(State::EXPLORE);
    queue_free();
}

}  // namespace app
