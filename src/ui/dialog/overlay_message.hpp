#pragma once
// The game's one dialog: a title and pages of text revealed like a typewriter, an optional picture
// between text and choices, and a column of option buttons, each with a main text, an optional
// consequence line and an action. It slides in and out by the overlay convention and holds the
// state MESSAGE while open (a DEAD state stays DEAD).
//
// A caller adds it under the first node of the group "overlay_message_canvas", then sets the
// title, the picture, the options (add_option, chained) and the pages, in that order, and waits
// for overlay_message_closed. Without options of the caller's, DefaultButton turns the pages and
// closes. Once closing, the dialog ignores every further input and close request.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/containers.hpp"
#include "engine/control.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"

namespace game {

class Game;
class OptionButton;
class ThemeManager;

class OverlayMessage : public eng::Control {
public:
    // ---- layout (canvas pixels) -------------------------------------------------------------------
    static constexpr const char* WINDOW_PICTURE = "UI/OverlayMessage/dialog_frame.png";
    static constexpr const char* CLOSE_PICTURE = "UI/OverlayMessage/close_button.png";
    static constexpr float WINDOW_WIDTH = 896;  // centred on the canvas, it stays inside the map window
    static constexpr float WINDOW_PATCH = 16;
    static constexpr float WINDOW_MARGIN = 40;
    static constexpr int CONTENT_SEPARATION = 20;
    static constexpr int OPTION_SEPARATION = 10;
    static constexpr float TITLE_HEIGHT = 56;
    static constexpr float MESSAGE_HEIGHT = 240;
    static constexpr int TITLE_FONT_SIZE = 40;
    static constexpr int MESSAGE_FONT_SIZE = 32;
    static constexpr float CLOSE_SIDE = 36;
    static constexpr std::string_view DEFAULT_OPTION_TEXT = "overlay_message_continue";

    // ---- timings ----------------------------------------------------------------------------------
    static constexpr double CHOICES_DELAY = 0.2;
    static constexpr double CHOICES_FADE = 0.5;
    static constexpr double CHOICES_FADE_SNAP = 0.25;

    static constexpr std::string_view EMPTY_PAGES_WARNING = "Tried to set a message with an empty message array.";

    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color YELLOW{1, 1, 0, 1};

    struct Option {
        std::string label;             // translated
        std::string consequence_text;  // translated; may be empty
        std::function<void()> action;  // may be empty
        bool disabled = false;         // never enabled
    };

    // Both must outlive the dialog.
    OverlayMessage(Game& game, ThemeManager& theme);
    ~OverlayMessage() override;
    const char* type_name() const override { return "OverlayMessage"; }

    // ---- what the caller sets ---------------------------------------------------------------------
    // Pages: translation keys or plain texts. Shows the first; an empty list only warns.
    void set_message_array(std::vector<std::string> pages);
    const std::vector<std::string>& message_array() const { return message_array_; }
    // Appends a page without changing the page shown (an option's outcome).
    void push_message(std::string page);
    void set_message_title(std::string title);
    // The picture between text and options; null hides the slot.
    void set_slot_scene(std::unique_ptr<eng::Control> scene);
    // Appends an option (label and consequence translated) and rebuilds the buttons.
    OverlayMessage& add_option(std::string label, std::function<void()> action = {}, std::string consequence_text = "",
                               bool disabled = false);
    void set_message_options(std::vector<Option> options);
    const std::vector<Option>& message_options() const { return message_options_; }

    // ---- steps ------------------------------------------------------------------------------------
    // The next page when the page is fully shown and one follows, else the dismissal or close.
    void next_close();
    void close_window();

    // ---- what it shows ----------------------------------------------------------------------------
    int current_message_index() const { return current_message_index_; }
    bool choices_revealed() const { return choices_revealed_; }
    bool closing() const { return closing_; }
    bool title_complete() const { return title_fraction_ >= 1.0; }
    bool page_complete() const { return page_fraction_ >= 1.0; }
    eng::RichTextLabel* message_title_label() const { return title_; }
    eng::RichTextLabel* message_label() const { return message_; }
    eng::Control* overlay_window() const { return window_; }
    eng::Control* content_slot() const { return content_slot_; }
    eng::VBoxContainer* options_container() const { return options_container_; }
    std::vector<OptionButton*> option_buttons() const;

protected:
    void ready() override;
    void process(double delta) override;
    bool on_gui_input(eng::InputEvent& ev) override;

private:
    void build_window();
    void add_default_button();
    OptionButton* add_option_button(std::string text, std::string sub_text);
    void rebuild_options();
    void link_focus_ring();
    void show_page(const std::string& page);
    void reveal_title(double amount);
    void reveal_page(double amount);
    void reveal_choices();
    eng::Task<> fade_in_choices();
    // Completes the next unfinished text on a press while one is unfinished; true when it did.
    bool handle_input(eng::InputEvent& ev);
    void on_option_pressed(std::size_t index);
    bool input_paused() const;
    eng::Task<> close_to_village();
    eng::Task<> slide_out_and_close();

    Game& game_;
    ThemeManager& theme_;

    eng::Control* window_ = nullptr;
    eng::RichTextLabel* title_ = nullptr;
    eng::RichTextLabel* message_ = nullptr;
    eng::CenterContainer* content_slot_ = nullptr;
    eng::VBoxContainer* options_container_ = nullptr;

    std::vector<std::string> message_array_;
    int current_message_index_ = 0;
    std::string message_title_;
    std::vector<Option> message_options_;
    bool choices_revealed_ = false;
    bool closing_ = false;
    double title_fraction_ = 0;
    double page_fraction_ = 0;
    std::shared_ptr<eng::Tween> choices_fade_;
};

}  // namespace game
