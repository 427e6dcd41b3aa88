#pragma once
// The two screens of the end of a demonstration build. The end-of-demo box tells the player the
// demonstration is over, with links to the maker's page and the store page; the win screen starts
// a new hero straight into the game. No part of the game opens either; a scene may place them.
// Both answer only an "interact" pressed after they opened: the press that opened them is not
// taken for a second one.
#include <vector>

#include "engine/control.hpp"
#include "village/menus/screen_kit.hpp"

namespace eng {
class InputEvent;
class Label;
class Platform;
class TextureRect;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

// Tells a fresh "interact" press from the hold that was already down when a screen opened.
class FreshInteract {
public:
    // Call as the screen enters the tree.
    void arm(bool held_now) { waiting_for_release_ = held_now; }
    // True for a press to act on; a release first ends the hold that was there at opening.
    bool take(const eng::InputEvent& ev);

private:
    bool waiting_for_release_ = false;
};

class EndDemoBox final : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/Screens/EndDemo/end-demo";

    EndDemoBox(Game& game, ThemeManager& theme, eng::Platform& platform, WebPages pages);
    const char* type_name() const override { return "EndDemoBox"; }

    MenuButton* close_button() const { return close_; }
    MenuButton* maker_button() const { return maker_; }
    MenuButton* store_button() const { return store_; }

    void close();
    void _on_close_button_pressed() { close(); }
    void _on_button_pressed();
    void _on_message_meta_clicked(const std::string& meta);
    void _on_wishlist_button_pressed();

protected:
    void ready() override;

private:
    bool on_unhandled_input(eng::InputEvent& ev);

    Game& game_;
    ThemeManager& theme_;
    eng::Platform& platform_;
    WebPages pages_;
    FreshInteract interact_;
    eng::Control* window_ = nullptr;
    MenuButton* close_ = nullptr;
    MenuButton* maker_ = nullptr;
    MenuButton* store_ = nullptr;
    bool closed_ = false;
};

class WinScreen final : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/Screens/WinDemo/win_screen_demo";
    static constexpr const char* START_BUTTON_GROUP = "start_button";
    static constexpr const char* START_ICON_GROUP = "start_icon";
    static constexpr const char* SWORD_PICTURE = "UI/Screens/WinDemo/sword.png";
    static constexpr eng::Color TEXT_NORMAL{0.4f, 0.4627f, 0.5059f, 1};
    static constexpr eng::Color HIGHLIGHT{0.9333f, 0.7333f, 0.349f, 1};
    static constexpr eng::Color HIDDEN_HIGHLIGHT{0.9333f, 0.7333f, 0.349f, 0};

    WinScreen(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "WinScreen"; }

    eng::Button* continue_button() const { return buttons_[0]; }
    eng::Button* start_button() const { return buttons_[1]; }
    eng::Button* exit_button() const { return buttons_[2]; }
    // The pointer picture beside a button.
    eng::TextureRect* sword_of(const eng::Button* button) const;

    void _on_start_button_pressed();
    void _on_exit_button_pressed();
    void _on_button_focus_entered(eng::Button* button);
    void _on_button_focus_exited(eng::Button* button);
    void set_all_swords_modulate(eng::Color c);
    void set_sword_modulate(eng::Button* button, eng::Color c);

protected:
    void ready() override;

private:
    bool on_unhandled_input(eng::InputEvent& ev);

    Game& game_;
    ThemeManager& theme_;
    FreshInteract interact_;
    std::vector<eng::Button*> buttons_;
    bool started_ = false;
};

}  // namespace game
