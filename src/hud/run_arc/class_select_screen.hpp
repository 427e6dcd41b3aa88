#pragma once
// The overlay every new run begins with in the village: five class cards of which only the first
// (the hero's class) can be chosen, the class's description, and the origin rolled for this run.
// Choosing brings the side-bar panels in, starts exploring and applies the origin to the hero, once;
// a locked card only answers with the failure sound. The screen offers no cancel.
#include <array>
#include <string_view>
#include <vector>

#include "engine/button.hpp"
#include "engine/control.hpp"
#include "engine/task.hpp"
#include "hud/run_arc/run_arc_text.hpp"

namespace eng {
class AnimatedSprite;
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class ClassDescription;
class Game;
class ThemeManager;

// One card: its class's figure (animation "default"), the class mark and the lock.
class ClassCard final : public eng::Button {
public:
    static constexpr const char* FRAME_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr const char* ICON_PICTURE = "UI/ClassSelect/class_icon.png";
    static constexpr const char* LOCKED_PICTURE = "UI/ClassSelect/class_lock.png";
    static constexpr eng::Vec2 SIZE{224, 300};
    static constexpr float FRAME_PATCH = 12;

    ClassCard(std::string name, const char* figure_picture);
    const char* type_name() const override { return "ClassCard"; }

    eng::AnimatedSprite* sprite() const { return sprite_; }
    eng::TextureRect* icon() const { return icon_; }
    eng::TextureRect* locked_mark() const { return locked_; }

private:
    eng::AnimatedSprite* sprite_ = nullptr;
    eng::TextureRect* icon_ = nullptr;
    eng::TextureRect* locked_ = nullptr;
};

class ClassSelectScreen final : public eng::Control {
public:
    static constexpr std::array<bool, 5> UNLOCKED{true, false, false, false, false};
    static constexpr std::string_view CARD_GROUP = "class_button";
    static constexpr const char* KNIGHT_PICTURE = "UI/ClassSelect/class_knight.png";
    static constexpr const char* HIDDEN_CLASS_PICTURE = "UI/ClassSelect/class_hidden.png";
    static constexpr float WINDOW_WIDTH = 1400;
    static constexpr int TITLE_FONT_SIZE = 40;
    static constexpr int TEXT_FONT_SIZE = 28;
    // The tints of a focused card and of the others.
    static constexpr eng::Color YELLOW = run_arc::YELLOW;
    static constexpr eng::Color MAGENTA = run_arc::MAGENTA;

    // Both must outlive the screen.
    ClassSelectScreen(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "ClassSelectScreen"; }

    const std::vector<ClassCard*>& class_buttons() const { return class_buttons_; }
    ClassDescription* knight_desc() const { return knight_desc_; }
    eng::Control* class_locked() const { return class_locked_; }
    eng::Label* origin_name() const { return origin_name_; }
    eng::Label* origin_desc() const { return origin_desc_; }
    bool choosing() const { return choosing_; }

    // A card's press: the unlocked one chooses, a locked one only plays the failure sound.
    void on_card_pressed(std::size_t index);

protected:
    void ready() override;

private:
    void build();
    void on_card_focus_entered(std::size_t index);
    void on_card_focus_exited(std::size_t index);
    eng::Task<> choose();

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    std::vector<ClassCard*> class_buttons_;
    ClassDescription* knight_desc_ = nullptr;
    eng::Control* class_locked_ = nullptr;
    eng::Label* origin_name_ = nullptr;
    eng::Label* origin_desc_ = nullptr;
    bool first_focus_done_ = false;
    bool choosing_ = false;
};

}  // namespace game
