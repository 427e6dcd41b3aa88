/*
 * Builds the side panel that stacks the floor track over the minimap and switches it between
 * active and background. Each part sits in a WindowSubFrame that receives its fly-out on
 * construction and its content right after. Two bus signals drive it from then on: one changes
 * theme state, focus and pointer handling for both frames together, the other hides them at once
 * or fades them in through fade_.
 */
#include "hud/mini_map_panel.hpp"

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/tween.hpp"
#include "hud/boss_flyout.hpp"
#include "hud/floor_indicator.hpp"
#include "hud/minimap_grid.hpp"
#include "hud/window_sub_frame.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

// Hands the finished fly-out to the caller as a unique_ptr, which the constructor passes on to the
// minimap's frame. The texts are set as translation keys, not as finished wording.
std::unique_ptr<FlyoutPanel> make_minimap_flyout() {
    auto flyout = std::make_unique<FlyoutPanel>("MinimapFlyout");
    auto* title = flyout->body()->add<QLabel>("Title");
    title->set_text_key(MiniMapPanel::MINIMAP_FLYOUT_TITLE);
    title->set_horizontal_alignment(eng::HAlign::CENTER);
    title->set_color(FloorIndicator::YELLOW);
    auto* description = flyout->body()->add<eng::Label>("Description");
    description->set_text_key(MiniMapPanel::MINIMAP_FLYOUT_DESC);
    description->set_autowrap(true);
    description->set_color(FloorIndicator::CYAN);
    return flyout;
}

}  // namespace

MiniMapPanel::MiniMapPanel(Game& game, ThemeManager& theme)
    : FramedPanel("MiniMapPanel", PICTURE, MARGIN), theme_(theme) {
    set_material(std::make_shared<eng::Material>());
    auto* column = set_content<eng::VBoxContainer>("Content");
    column->add_theme_constant_override("separation", SEPARATION);
    column->set_mouse_filter(eng::MouseFilter::IGNORE);

    auto boss_flyout = std::make_unique<BossFlyout>(game);
    // The raw pointer is taken before the move, since boss_flyout is empty once the frame has
    // received it.
    boss_flyout_ = boss_flyout.get();
    floor_container_ = column->add<WindowSubFrame>(game, theme, WindowSubFrame::FLOOR, std::move(boss_flyout));
    floor_indicator_ = floor_container_->set_content<FloorIndicator>(game);

    minimap_container_ = column->add<WindowSubFrame>(game, theme, WindowSubFrame::MINIMAP, make_minimap_flyout());
    minimap_grid_ = minimap_container_->set_content<MinimapGrid>(game);

    // The map window has the player's attention when the screen opens, so this one starts in the
    // background state; without a state its tone-coloured texts would show their raw marker colours.
    theme_.apply_state(*this, ThemeManager::INACTIVE);

    SignalBus& bus = game.signal_bus();
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_main_ui_window_focus(w); }, this);
    bus.set_character_panel_info_visible.connect([this](bool v) { on_set_character_panel_info_visible(v); }, this);
}

void MiniMapPanel::on_main_ui_window_focus(GlobalEnums::MainUIwindow window) {
    const bool mine = window == GlobalEnums::MainUIwindow::BOSS;
    theme_.apply_state(*this, mine ? ThemeManager::ACTIVE : ThemeManager::INACTIVE);
    for (WindowSubFrame* frame : {floor_container_, minimap_container_}) {
        // Focus is dropped before the mode becomes NONE, so a background frame does not keep it.
        // In the other direction, both frames get mode ALL before the floor track grabs the focus
        // after the loop.
        if (!mine) frame->release_focus();
        frame->set_focus_mode(mine ? eng::FocusMode::ALL : eng::FocusMode::NONE);
        // In the background the frames take the pointer, so hovering one opens its fly-out.
        frame->set_mouse_filter(mine ? eng::MouseFilter::PASS : eng::MouseFilter::STOP);
    }
    if (mine) floor_container_->grab_focus();
}

void MiniMapPanel::on_set_character_panel_info_visible(bool value) {
    // A fade still running from an earlier call is stopped first; otherwise it would keep writing
    // the frames' colour against the new one. Hiding needs no tween and ends at the early return.
    if (fade_) fade_->kill();
    fade_.reset();
    for (WindowSubFrame* frame : {floor_container_, minimap_container_}) {
        frame->set_visible(value);
        // Starts from transparent white, so the tween below raises alpha from 0 to 1.
        if (value) frame->set_modulate({1, 1, 1, 0});
    }
    if (!value) return;
    fade_ = eng::create_tween(this);
    // Both frames fade together and finish after FADE_SECONDS, 0.5. Run in sequence, the minimap
    // would wait for the floor track and the whole fade would take 1 second.
    fade_->set_parallel(true);
    for (WindowSubFrame* frame : {floor_container_, minimap_container_})
        fade_
            ->tween_property(frame, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1},
                             FADE_SECONDS)
            .set_snap(FADE_SNAP);
}

}  // namespace game
