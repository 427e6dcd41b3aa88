/*
 * Builds the prompt as a wrapper holding a frame, a label and an arrow, so that whoever animates
 * it can move the wrapper while the prompt's own point stays put. The setters write straight into
 * those children, and a bus event switches the whole prompt's alpha.
 */
#include "dungeon/interaction/interact_prompt.hpp"

#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"

namespace game {

InteractPrompt::InteractPrompt(SignalBus& bus, std::string message)
    : eng::Control("InteractText"), bus_(bus), message_(std::move(message)) {
    wrapper_ = add<eng::Control>("PopUpContainer");
    wrapper_->set_rect({WRAPPER_POSITION, WRAPPER_SIZE});
    border_ = wrapper_->add<eng::NinePatchRect>("Border");
    border_->set_texture(FRAME_PICTURE);
    border_->set_patch_margins({BORDER, BORDER, BORDER, BORDER});
    border_->set_rect({{0, 0}, WRAPPER_SIZE});
    label_ = wrapper_->add<eng::Label>("Message");
    // Inset by the border on both sides: 340 - 2 * 12 leaves 316 for the text.
    label_->set_rect({{BORDER, 0}, {WRAPPER_SIZE.x - 2 * BORDER, WRAPPER_SIZE.y}});
    label_->set_font_size(FONT_SIZE);
    label_->set_horizontal_alignment(eng::HAlign::CENTER);
    label_->set_vertical_alignment(eng::VAlign::CENTER);
    arrow_ = wrapper_->add<eng::TextureRect>("PopUpArrow");
    arrow_->set_texture(ARROW_PICTURE);
    // Centred under the frame, (340 - 28) / 2 = 156, and raised by 2 so that it overlaps the
    // frame's lower edge.
    arrow_->set_rect({{(WRAPPER_SIZE.x - ARROW_SIZE.x) / 2, WRAPPER_SIZE.y - 2}, ARROW_SIZE});
    // Both setters write to the label, the border and the arrow, so they come after all three are
    // made.
    set_message(message_);
    set_disabled(false);
    hide();
}

void InteractPrompt::ready() {
    // The prompt fades with the dungeon view's dimming.
    bus_.toggle_dungeon_dim.connect(
        [this](bool undimmed) {
            // Only the alpha is replaced; a tint set on the prompt is kept.
            eng::Color c = modulate();
            c.a = undimmed ? 1.0f : 0.0f;
            set_modulate(c);
        },
        this);
}

void InteractPrompt::set_message(std::string message) {
    message_ = std::move(message);
    label_->set_text_key(message_);
}

void InteractPrompt::set_disabled(bool disabled) {
    disabled_ = disabled;
    label_->set_color(disabled ? DISABLED_TEXT : ENABLED_TEXT);
    const eng::Color frame = disabled ? eng::Color{0.6f, 0.6f, 0.6f, 1} : eng::Color{1, 1, 1, 1};
    border_->set_modulate(frame);
    arrow_->set_modulate(frame);
}

InteractPopupCanvas::InteractPopupCanvas(int layer, eng::Vec2 view_position, eng::Vec2 view_size)
    : eng::CanvasLayer("InteractPopupCanvas", layer), view_size_(view_size) {
    set_offset(view_position);
    // InteractComponent finds the layer by this group when it moves a prompt.
    add_to_group("interact_popup_canvas");
}

}  // namespace game
