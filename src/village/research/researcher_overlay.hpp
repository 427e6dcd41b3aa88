#pragma once
// The researcher's window in the village: gold paid step by step deciphers the current research
// target. Its name and description stand twice, in runes and in plain letters; each paid step
// writes out more of the plain text while the runes go, and the sixth completes the research
// (the ability is unlocked for good and the next target picked). A speech bubble shows a remark
// now and then. It has no slides; it draws above the game's other layers. Every pending remark,
// fade and tween belongs to the window and ends with it.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/task.hpp"

namespace eng {
class Button;
class Control;
class Label;
class ProgressBar;
class RichTextLabel;
class Timer;
class Tween;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

class ResearcherOverlay final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 100;
    static constexpr int research_cost = 5;
    static constexpr std::array<std::string_view, 4> messages{"What could\nit mean...", "Research\nrequires\nfunding.",
                                                              "Knowledge\nis power.", "This should\nbe a good\n one."};
    static constexpr std::string_view ALL_COMPLETE_TEXT = "All Research Complete!";
    static constexpr std::string_view BUTTON_GROUP = "consumable_button";
    static constexpr std::string_view INFO_GROUP = "consumable_info";

    // ---- timings -----------------------------------------------------------------------------------
    static constexpr double TEXT_REVEAL = 0.3;
    static constexpr double FIRST_MESSAGE_DELAY = 1.0;
    static constexpr double MESSAGE_PERIOD = 12.0;
    static constexpr double MESSAGE_IN = 0.5;
    static constexpr double MESSAGE_HOLD = 5.0;
    static constexpr double MESSAGE_OUT = 1.0;
    static constexpr float MESSAGE_FROM_Y = 24;
    static constexpr float MESSAGE_TO_Y = 12;

    // ---- layout (canvas pixels) --------------------------------------------------------------------
    static constexpr const char* WINDOW_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr const char* BUBBLE_PICTURE = "UI/VendorOverlays/speech_bubble.png";
    static constexpr const char* RESEARCHER_PICTURE = "UI/VendorOverlays/researcher_portrait.png";
    static constexpr eng::Vec2 WINDOW_POSITION{360, 160};
    static constexpr eng::Vec2 WINDOW_SIZE{1200, 760};

    // Both must outlive the window.
    ResearcherOverlay(Game& game, ThemeManager& theme);
    ~ResearcherOverlay() override;
    const char* type_name() const override { return "ResearcherOverlay"; }

    int current_progress() const { return current_progress_; }
    // The share of the plain and of the rune texts shown, 0 to 1.
    double plain_share() const { return plain_share_; }
    double rune_share() const { return rune_share_; }

    eng::Button* research_button() const { return research_button_; }
    eng::Button* exit_button() const { return exit_button_; }
    eng::RichTextLabel* progress_text() const { return progress_text_; }
    eng::ProgressBar* progress_bar() const { return progress_bar_; }
    eng::Control* bottom_text_cost() const { return bottom_text_cost_; }
    eng::Control* bottom_text_message() const { return bottom_text_message_; }
    eng::Label* title_default() const { return title_default_; }
    eng::Label* description_default() const { return description_default_; }
    eng::Label* title_runes() const { return title_runes_; }
    eng::Label* description_runes() const { return description_runes_; }
    eng::Control* message() const { return message_; }
    eng::Label* message_label() const { return message_label_; }
    eng::Timer* message_timer() const { return message_timer_; }

    void _on_button_1_pressed();
    void _on_exit_button_pressed();
    void _on_button_focus_entered(eng::Button* button, int index);
    void _on_button_mouse_entered(eng::Button* button, int index);
    void increase_progress();
    void start_new_research();
    void _show_message();

    // The text written in the rune letters the researcher reads.
    static std::string to_runes(std::string_view text);

protected:
    void ready() override;

private:
    void build();
    void _update_progress_ui();
    void show_target();
    void set_shares(double plain, double runes);
    void focus_step(eng::Button* button, int index);
    eng::Task<> first_message();

    Game& game_;
    ThemeManager& theme_;
    int current_progress_ = 0;
    double plain_share_ = 0;
    double rune_share_ = 1;
    bool first_focus_done_ = false;
    std::vector<eng::Button*> buttons_;
    std::vector<eng::Control*> infos_;
    std::shared_ptr<eng::Tween> reveal_;
    std::shared_ptr<eng::Tween> bubble_;

    eng::Control* window_ = nullptr;
    eng::Button* research_button_ = nullptr;
    eng::Button* exit_button_ = nullptr;
    eng::RichTextLabel* progress_text_ = nullptr;
    eng::ProgressBar* progress_bar_ = nullptr;
    eng::Control* bottom_text_cost_ = nullptr;
    eng::Control* bottom_text_message_ = nullptr;
    eng::Label* title_default_ = nullptr;
    eng::Label* description_default_ = nullptr;
    eng::Label* title_runes_ = nullptr;
    eng::Label* description_runes_ = nullptr;
    eng::Control* message_ = nullptr;
    eng::Label* message_label_ = nullptr;
    eng::Timer* message_timer_ = nullptr;
};

}  // namespace game
