/*
 * Shows a logo on black, then gives way to the title scene by whichever of two paths comes first.
 * The timeline started in ready() waits, fades the logo out and opens the title; a press of
 * "interact" opens it at once. Both end in open_title(), where a shared flag lets a single call
 * through.
 */
#include "village/title/splash_screen.hpp"

#include "core/game.hpp"
#include "engine/input.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/theme_manager.hpp"
#include "village/menus/screen_kit.hpp"
#include "village/title/title_screen.hpp"

namespace game {

SplashScreen::SplashScreen(Game& game, ThemeManager& theme, const SceneCatalogue& scenes)
    : eng::Control("SplashScreen"), game_(game), theme_(theme), scenes_(scenes) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* back = add<eng::ColorRect>("Background");
    back->set_color({0, 0, 0, 1});
    back->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    logo_ = add<eng::TextureRect>("Logo");
    logo_->set_texture(LOGO_PICTURE);
    logo_->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    logo_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    logo_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

void SplashScreen::ready() {
    theme_.apply_state(*logo_, ThemeManager::ACTIVE);
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled_input(ev); }, this);
    logo_->set_modulate({1, 1, 1, 0});
    stepped_fade(*logo_, game_.c_pan(), 0, 1, FADE_IN);
    auto run = run_timeline();
    (void)run;  // owned by the screen: it ends with it
}

eng::Task<> SplashScreen::run_timeline() {
    // Counted from ready(), so it includes the fade-in: the logo stands in full from 1 s to 3 s,
    // and the title follows at 3 + 1 = 4 s.
    co_await eng::wait(FADE_OUT_AT);
    stepped_fade(*logo_, game_.c_pan(), 1, 0, FADE_OUT);
    co_await eng::wait(FADE_OUT);
    open_title();
}

bool SplashScreen::on_unhandled_input(eng::InputEvent& ev) {
    if (title_opened_ || !ev.is_action_pressed("interact")) return false;
    ev.set_handled();
    open_title();
    return true;
}

void SplashScreen::open_title() {
    if (title_opened_) return;
    // Set before the scene is made, so the path that comes second cannot replace the scene again.
    title_opened_ = true;
    std::unique_ptr<eng::Node> title = scenes_.instantiate(TitleScreen::SCENE);
    if (!title) return;
    replace_current_scene(*tree(), std::move(title));
}

}  // namespace game
