/*
 * Keeps a panel in step with the run's current boss. The constructor builds empty nodes and ties
 * three bus signals to refresh(), which pulls the boss from the game manager and ignores what the
 * signals carry. Animation starts only after ready() has set playing_; until then refresh() just
 * loads the frames.
 */
#include "hud/boss_flyout.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "hud/floor_indicator.hpp"

namespace game {

namespace {
// The boss sheets name their looping map animation "idle".
constexpr const char* IDLE_ANIMATION = "idle";
}  // namespace

BossFlyout::BossFlyout(Game& game) : FlyoutPanel("BossFlyout"), manager_(game.game_manager()) {
    title_ = body()->add<QLabel>("Title");
    title_->set_horizontal_alignment(eng::HAlign::CENTER);
    title_->set_color(FloorIndicator::YELLOW);

    auto* picture_area = body()->add<eng::Control>("MapIdleArea");
    picture_area->set_custom_minimum_size(PICTURE_AREA);
    picture_area->set_mouse_filter(eng::MouseFilter::IGNORE);
    map_idle_ = picture_area->add<eng::AnimatedSprite>("MapIdle");
    map_idle_->set_position({PICTURE_AREA.x / 2, PICTURE_AREA.y / 2});

    description_ = body()->add<eng::Label>("BossFlyoutDesc");
    description_->set_autowrap(true);
    description_->set_color(FloorIndicator::CYAN);

    SignalBus& bus = game.signal_bus();
    bus.new_boss_generated.connect([this] { refresh(); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow) { refresh(); }, this);
    bus.boss_flyout_hovered.connect([this](int) { refresh(); }, this);
}

void BossFlyout::ready() {
    // Set before refresh(), so frames loaded there play at once. The call after it covers frames
    // that an earlier signal already loaded, for which refresh() returns early.
    playing_ = true;
    refresh();
    play_map_idle();
}

void BossFlyout::play_map_idle() {
    const eng::SpriteFrames* frames = map_idle_->frames();
    // There are no frames until a refresh() has found a boss with a sheet.
    if (!frames) return;
    const std::vector<std::string> names = frames->animation_names();
    if (frames->animation(IDLE_ANIMATION))
        map_idle_->play(IDLE_ANIMATION);
    else if (!names.empty())
        map_idle_->play(names.front());
}

void BossFlyout::refresh() {
    const auto& boss = manager_.current_boss_instance;
    if (!boss || !boss->stats) return;
    const CharacterStats& stats = *boss->stats;
    title_->set_text_key(stats.name);
    description_->set_text_key(stats.description);
    const eng::SpriteFrames* shown = map_idle_->frames();
    // The texts are renewed on each call, but a sheet already shown is kept, so a hover or a
    // window change does not restart its animation.
    if (stats.map_sprite_frames.empty() || (shown && shown->texture_path() == stats.map_sprite_frames)) return;
    map_idle_->set_frames(eng::SpriteFrames::load(stats.map_sprite_frames));
    // Once in the tree the picture plays, also of a boss rolled later.
    if (playing_) play_map_idle();
}

}  // namespace game
