#pragma once
// One choice of the dialog: a button holding a main text and an optional consequence line below it
// (both inline markup). It is tinted by what it is: cyan when enabled, yellow while focused, magenta
// when disabled; a disabled option takes neither the pointer nor the focus.
#include <string>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/rich_text_label.hpp"

namespace game {

class AudioService;

class OptionButton : public eng::Button {
public:
    // One frame per tint, dark to light: disabled, enabled, focused.
    static constexpr const char* PICTURE = "UI/OverlayMessage/option_button.png";
    static constexpr float FRAME_SIDE = 40;
    static constexpr float PATCH_MARGIN = 12;
    static constexpr float TEXT_MARGIN = 16;
    static constexpr float MIN_HEIGHT = 56;
    static constexpr int MAIN_FONT_SIZE = 32;
    static constexpr int SUB_FONT_SIZE = 24;
    static constexpr std::string_view DEFAULT_MAIN_TEXT = "Title";

    static constexpr eng::Color MAGENTA{1, 0, 1, 1};
    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color YELLOW{1, 1, 0, 1};

    // Focus changes after the first sound `hover_button` through `audio`, which must outlive the button.
    explicit OptionButton(AudioService& audio, std::string name = "OptionButton");
    const char* type_name() const override { return "OptionButton"; }

    void set_main_text(std::string text);
    // The consequence line; empty hides SubLabel.
    void set_sub_text(std::string text);
    const std::string& main_text() const { return main_text_; }
    const std::string& sub_text() const { return sub_text_; }

    // Disabled: tinted magenta, the pointer passes through, no focus; else cyan and any focus.
    void set_disabled_state(bool d);
    // The first focus an overlay gives by itself makes no sound.
    void grab_focus_silently();

    eng::Color tint() const { return tint_; }
    eng::RichTextLabel* main_label() const { return main_label_; }
    eng::RichTextLabel* sub_label() const { return sub_label_; }

    eng::Vec2 minimum_size() const override;

protected:
    void enter_tree() override;
    void size_changed() override;

private:
    void set_tint(eng::Color c);
    void refresh_sub_label();
    void on_focus_entered();
    void on_focus_exited();

    AudioService& audio_;
    eng::VBoxContainer* texts_ = nullptr;
    eng::RichTextLabel* main_label_ = nullptr;
    eng::RichTextLabel* sub_label_ = nullptr;
    std::string main_text_{DEFAULT_MAIN_TEXT};
    std::string sub_text_;
    eng::Color tint_ = CYAN;
    bool quiet_focus_ = false;
};

}  // namespace game
