#pragma once
// A quest's row in the side bar's quest log (and on the quest board): the quest's icon, type and
// name. An empty or finished row is disabled and shows only its own text. Completing plays a
// short animation and then announces quest_complete_animation_finished.
#include <string>

#include "engine/button.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class SignalBus;

class QuestRow : public eng::Button {
public:
    static constexpr eng::Vec2 SIZE{400, 24};
    static constexpr float MAIN_MIN_HEIGHT = 120;
    static constexpr double CONTENT_FADE = 0.25;
    static constexpr const char* MAIN_ICON = "UI/LogPanel/assets/i3c-icon-main.png";
    static constexpr const char* NORMAL_ICON = "UI/LogPanel/assets/i3c-icon-normal.png";
    static constexpr const char* COMPLETED_PICTURE = "UI/LogPanel/assets/quest_completed.png";
    static constexpr const char* MAIN_TYPE_TEXT = "main_quest_title";
    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color MAGENTA{1, 0, 1, 1};

    // The bus must outlive the row.
    explicit QuestRow(SignalBus& bus);
    const char* type_name() const override { return "QuestRow"; }

    const std::string& quest_name() const { return quest_name_; }
    void set_quest_name(std::string name);
    // "main", "standard" or another type.
    std::string quest_type = "standard";
    std::string quest_id;  // the quest shown; empty for an empty row

    eng::Control* quest_content() const { return content_; }
    eng::AnimatedSprite* completed() const { return completed_; }
    eng::Label* quest_name_label() const { return name_label_; }
    eng::TextureRect* quest_icon() const { return icon_; }

    // Plays the completion; the row stops taking focus.
    void set_completed(bool flag);

protected:
    void ready() override;
    void process(double delta) override;

private:
    eng::Task<> play_completion();

    SignalBus& bus_;
    std::string quest_name_;
    eng::Control* content_ = nullptr;
    eng::TextureRect* icon_ = nullptr;
    eng::Control* type_control_ = nullptr;
    eng::Label* type_label_ = nullptr;
    eng::Label* name_label_ = nullptr;
    eng::AnimatedSprite* completed_ = nullptr;
};

}  // namespace game
