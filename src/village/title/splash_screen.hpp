#pragma once
// The first scene of a launch: the logo fades in, stays, fades out, and the title screen takes its
// place 4 s after the start, or at once when "interact" is pressed. The title is opened once.
#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class TextureRect;
}

namespace game {

class Game;
class SceneCatalogue;
class ThemeManager;

class SplashScreen final : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/Screens/SplashScreen/splash_screen";
    static constexpr const char* LOGO_PICTURE = "UI/Screens/SplashScreen/logo.png";
    static constexpr double FADE_IN = 1.0;
    static constexpr double FADE_OUT_AT = 3.0;
    static constexpr double FADE_OUT = 1.0;

    // All three must outlive the screen; the title is made from `scenes`.
    SplashScreen(Game& game, ThemeManager& theme, const SceneCatalogue& scenes);
    const char* type_name() const override { return "SplashScreen"; }

    eng::TextureRect* logo() const { return logo_; }

protected:
    void ready() override;

private:
    bool on_unhandled_input(eng::InputEvent& ev);
    eng::Task<> run_timeline();
    void open_title();

    Game& game_;
    ThemeManager& theme_;
    const SceneCatalogue& scenes_;
    eng::TextureRect* logo_ = nullptr;
    bool title_opened_ = false;
};

}  // namespace game
