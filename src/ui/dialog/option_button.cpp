/*
 * Builds a button around a centred column of two labels and keeps one tint in step across its
 * frame picture and both texts. Focus signals and the disabled switch end in set_tint(), which
 * picks the picture's frame. Size flows both ways: the column's least size sets the button's, and
 * the button's final size places the column.
 */
#include "ui/dialog/option_button.hpp"

#include "core/services/audio_service.hpp"

namespace game {

namespace {
constexpr float MAIN_HEIGHT = 40;
constexpr float SUB_HEIGHT = 28;
constexpr int TEXT_SEPARATION = 4;

eng::RichTextLabel* add_text(eng::VBoxContainer& box, const char* name, int font_size, float height) {
    auto* label = box.add<eng::RichTextLabel>(name);
    label->set_font_size(font_size);
    label->set_custom_minimum_size({0, height});
    label->set_horizontal_alignment(eng::HAlign::CENTER);
    label->set_vertical_alignment(eng::VAlign::CENTER);
    // The button under the text takes the pointer.
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}
}  // namespace

OptionButton::OptionButton(AudioService& audio, std::string name) : eng::Button(std::move(name)), audio_(audio) {
    texts_ = add<eng::VBoxContainer>("Texts");
    texts_->set_mouse_filter(eng::MouseFilter::IGNORE);
    texts_->add_theme_constant_override("separation", TEXT_SEPARATION);
    main_label_ = add_text(*texts_, "MainLabel", MAIN_FONT_SIZE, MAIN_HEIGHT);
    sub_label_ = add_text(*texts_, "SubLabel", SUB_FONT_SIZE, SUB_HEIGHT);
    // minimum_size() is computed from the column, so when a text changes the column's least size
    // the button must report its own anew.
    texts_->minimum_size_changed.connect([this] { update_minimum_size(); }, this);

    mouse_entered.connect([this] { grab_focus(); }, this);
    focus_entered.connect([this] { on_focus_entered(); }, this);
    focus_exited.connect([this] { on_focus_exited(); }, this);
    // Comes last because set_tint() colours both labels, which must exist by now.
    set_tint(CYAN);
}

void OptionButton::enter_tree() {
    eng::Button::enter_tree();
    set_tint(is_disabled() ? MAGENTA : CYAN);
    // The constructor leaves the default text off the label; without an earlier set_main_text() it
    // first appears here.
    main_label_->set_text(main_text_);
    refresh_sub_label();
}

void OptionButton::set_main_text(std::string text) {
    main_text_ = std::move(text);
    main_label_->set_text(main_text_);
}

void OptionButton::set_sub_text(std::string text) {
    sub_text_ = std::move(text);
    refresh_sub_label();
}

void OptionButton::refresh_sub_label() {
    sub_label_->set_visible(!sub_text_.empty());
    sub_label_->set_text(sub_text_);
}

// set_disabled() runs before release_focus(), so on_focus_exited() already finds the button
// disabled and leaves the magenta tint alone.
void OptionButton::set_disabled_state(bool d) {
    set_disabled(d);
    set_tint(d ? MAGENTA : CYAN);
    set_mouse_filter(d ? eng::MouseFilter::IGNORE : eng::MouseFilter::STOP);
    if (d) release_focus();
    set_focus_mode(d ? eng::FocusMode::NONE : eng::FocusMode::ALL);
}

void OptionButton::grab_focus_silently() {
    // The flag mutes only a focus_entered signal emitted while grab_focus() is still running.
    quiet_focus_ = true;
    grab_focus();
    quiet_focus_ = false;
}

void OptionButton::on_focus_entered() {
    set_tint(YELLOW);
    if (!quiet_focus_) audio_.play_sfx(SfxSlot::HOVER_BUTTON);
}

void OptionButton::on_focus_exited() {
    if (!is_disabled()) set_tint(CYAN);
}

void OptionButton::set_tint(eng::Color c) {
    tint_ = c;
    // The frames lie side by side: cyan is frame 1, so its region starts at x = 1 * 40 = 40.
    const int frame = c == MAGENTA ? 0 : c == CYAN ? 1 : 2;
    eng::StyleBox style;
    style.texture = PICTURE;
    style.region = {{frame * FRAME_SIDE, 0}, {FRAME_SIDE, FRAME_SIDE}};
    style.margins = {PATCH_MARGIN, PATCH_MARGIN, PATCH_MARGIN, PATCH_MARGIN};
    for (eng::ButtonState s : {eng::ButtonState::NORMAL, eng::ButtonState::HOVER, eng::ButtonState::FOCUS,
                               eng::ButtonState::PRESSED, eng::ButtonState::DISABLED})
        add_theme_style_override(eng::button_state_name(s), style);
    main_label_->set_color(c);
    sub_label_->set_color(c);
}

eng::Vec2 OptionButton::minimum_size() const {
    const eng::Vec2 texts = texts_->combined_minimum_size();
    // Texts 72 high give 72 + 2 * 16 = 104; texts 20 high would give 52, which MIN_HEIGHT raises
    // to 56.
    return {texts.x + 2 * TEXT_MARGIN, std::max(MIN_HEIGHT, texts.y + 2 * TEXT_MARGIN)};
}

void OptionButton::size_changed() {
    eng::Button::size_changed();
    texts_->set_rect({{TEXT_MARGIN, TEXT_MARGIN}, {size().x - 2 * TEXT_MARGIN, size().y - 2 * TEXT_MARGIN}});
}

}  // namespace game
