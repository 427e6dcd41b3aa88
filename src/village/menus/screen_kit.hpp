#pragma once
// What the whole screens and the pause menu share: the stepped fades, the replacement of the scene
// shown, the web pages a deployment names, and the menu buttons and switches drawn in our style.
#include <memory>
#include <string>
#include <string_view>

#include "engine/button.hpp"
#include "engine/check_button.hpp"
#include "engine/tween.hpp"

namespace eng {
class CanvasItem;
class Node;
class SceneTree;
class Settings;
}  // namespace eng

namespace game {

class AudioService;
class CPan;

// Nodes that stay at the top of the tree whatever screen is shown (the pause menu, the cursor).
inline constexpr std::string_view RESIDENT_GROUP = "scene_tree_resident";

// The addresses of the store page and the maker's page; empty ones hide their buttons.
struct WebPages {
    static constexpr std::string_view STORE_KEY = "store_page_url";
    static constexpr std::string_view STORE_ENV = "EMBER_STORE_PAGE_URL";
    static constexpr std::string_view MAKER_KEY = "maker_page_url";
    static constexpr std::string_view MAKER_ENV = "EMBER_MAKER_PAGE_URL";
    std::string store;
    std::string maker;
    static WebPages from(const eng::Settings& settings);
};

// Fades `item`'s own opacity from `from` to `to` over `seconds`, each written value snapped to a
// multiple of 1 / CPan.animator_fade_steps. The tween is bound to `item`; it runs while paused
// when the item does.
std::shared_ptr<eng::Tween> stepped_fade(eng::CanvasItem& item, const CPan& c_pan, float from, float to,
                                         double seconds);

// Puts `next` at the top of the tree in place of every scene there but the residents; the old
// scenes (the screen and the overlays beside it) go at the end of the frame. Returns `next`.
eng::Node* replace_current_scene(eng::SceneTree& tree, std::unique_ptr<eng::Node> next);

// A button of the menus: a framed plate with a translated caption; the mouse entering it gives it
// the focus.
class MenuButton : public eng::Button {
public:
    static constexpr const char* PICTURE = "UI/esc_menu/menu_button.png";
    static constexpr float FRAME_SIDE = 40;  // one frame of the sheet: normal, focus, disabled
    static constexpr float PATCH = 12;
    static constexpr int FONT_SIZE = 32;
    static constexpr eng::Vec2 MIN_SIZE{360, 64};

    MenuButton(std::string name, std::string text_key);
    const char* type_name() const override { return "MenuButton"; }
    // Disabled and out of the focus ring, or back in it.
    void set_available(bool available);
};

// A switch of the menus with its caption: the plate of MenuButton and a lit rim while on.
class MenuSwitch : public eng::CheckButton {
public:
    static constexpr const char* PICTURE = "UI/esc_menu/switch_rim.png";
    MenuSwitch(std::string name, std::string text_key);
    const char* type_name() const override { return "MenuSwitch"; }
};

// Plays hover_button when a control of a screen gains the focus, except for the first focus the
// screen gives after each arm().
class FocusSounds {
public:
    explicit FocusSounds(AudioService& audio) : audio_(audio) {}
    void arm() { first_done_ = false; }
    void focused();

private:
    AudioService& audio_;
    bool first_done_ = false;
};

}  // namespace game
