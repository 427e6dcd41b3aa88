/*
 * Draws a key cap with the key's name centred on it. The constructor builds the cap and its label;
 * the text is filled in on entering the tree.
 */
#include "ui/widgets/key_indicator_button.hpp"

#include <memory>

#include "engine/label.hpp"
#include "engine/material.hpp"
#include "engine/texture_rect.hpp"
#include "ui/popups/popup_parts.hpp"

namespace game {

KeyIndicatorButton::KeyIndicatorButton(std::string key)
    : eng::Control("KeyIndicatorButton"), key_to_press(std::move(key)) {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    cap_ = add_popup_window(*this, "KeyCap", {{0, 0}, SIZE}, CAP_PICTURE, CAP_MARGIN);
    cap_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    // Placed inside the cap, as the cap carries the material that turns TONE_HIGH into a palette
    // colour.
    label_ = cap_->add<eng::Label>("KeyLabel");
    label_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    label_->set_font_size(FONT_SIZE);
    label_->set_color(TONE_HIGH);
    label_->set_horizontal_alignment(eng::HAlign::CENTER);
    label_->set_vertical_alignment(eng::VAlign::CENTER);
    label_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

// The text is read on entry, so a later change of key_to_press waits for the next one.
void KeyIndicatorButton::enter_tree() {
    eng::Control::enter_tree();
    // The name of a key is the same in every language: shown as written.
    label_->set_text(key_to_press);
}

}  // namespace game
