/*
 * Builds a prompt box that hangs above its own origin, then keeps its position, opacity and look
 * in step with outside events. Screen signals move the root, the dim signal changes its alpha, and
 * set_disabled() swaps pictures, styles and text tone through apply_style(). These touch separate
 * properties, so they can arrive in any order.
 */
#include "ui/popups/interactive_pop_up_text.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "ui/popups/popup_parts.hpp"
#include "ui/theme_manager.hpp"

namespace game {

InteractivePopUpText::InteractivePopUpText(Game& game, ThemeManager& theme)
    : eng::Control("InteractivePopUpText"), manager_(game.game_manager()), bus_(game.signal_bus()), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    const float height = BOX_SIZE.y + POP_ARROW_SIZE.y;
    wrapper_ = add<eng::Control>("PopUpContainer");
    wrapper_->set_mouse_filter(eng::MouseFilter::IGNORE);
    // The box is centred on the origin, from x -140 to 140. Its top is raised by the full height
    // plus LIFT, so the wrapper's bottom edge lies at y -40 whatever the arrow's height.
    wrapper_->set_rect({{-BOX_SIZE.x / 2, -LIFT - height}, {BOX_SIZE.x, height}});
    border_ = add_popup_window(*wrapper_, "Border", {{0, 0}, BOX_SIZE}, ACTIVE_BORDER_PICTURE, BORDER_MARGIN);
    label_ = border_->add<eng::Label>("PopUpLabel");
    // Inset by the border on both sides: 280 - 12 = 268 wide and 64 - 12 = 52 high.
    label_->set_rect({{BORDER_MARGIN, BORDER_MARGIN}, BOX_SIZE - eng::Vec2{2 * BORDER_MARGIN, 2 * BORDER_MARGIN}});
    label_->set_font_size(FONT_SIZE);
    label_->set_horizontal_alignment(eng::HAlign::CENTER);
    label_->set_vertical_alignment(eng::VAlign::CENTER);
    label_->set_mouse_filter(eng::MouseFilter::IGNORE);
    arrow_ = add_popup_picture(*wrapper_, "PopUpArrow", POP_ARROW_PICTURE,
                               {{(BOX_SIZE.x - POP_ARROW_SIZE.x) / 2, BOX_SIZE.y - 3}, POP_ARROW_SIZE});
}

void InteractivePopUpText::ready() {
    bus_.stepped_on_interactable.connect([this](Screen s) { place_for_screen(s); }, this);
    bus_.current_screen_changed.connect([this](Screen s) { place_for_screen(s); }, this);
    bus_.toggle_dungeon_dim.connect([this](bool v) { on_toggle_dungeon_dim(v); }, this);
    theme_.apply_state(*border_, ThemeManager::ACTIVE);
    theme_.apply_state(*arrow_, ThemeManager::ACTIVE);
    // set_disabled() returns early on an unchanged value, so a prompt that was never disabled gets
    // its first style here.
    apply_style();
}

void InteractivePopUpText::set_message(std::string message) {
    // Kept as given, so message() returns the key and not its translation.
    message_ = std::move(message);
    if (eng::TranslationService::global().has(message_))
        label_->set_text_key(message_);
    else
        label_->set_text(message_);
}

void InteractivePopUpText::set_disabled(bool disabled) {
    if (disabled == disabled_) return;
    disabled_ = disabled;
    apply_style();
}

void InteractivePopUpText::apply_style() {
    border_->set_texture(std::string(disabled_ ? PLAIN_BORDER_PICTURE : ACTIVE_BORDER_PICTURE));
    border_->set_theme_type_variation(std::string(disabled_ ? PLAIN_BORDER_STYLE : ACTIVE_BORDER_STYLE));
    label_->set_theme_type_variation(disabled_ ? std::string(DISABLED_LABEL_STYLE) : std::string());
    // Usable: the light tone; unusable: a tone lower, like its border and arrow.
    label_->set_color(disabled_ ? TONE_MID : TONE_HIGH);
    arrow_->set_texture(std::string(disabled_ ? POP_ARROW_LOW_PICTURE : POP_ARROW_PICTURE));
}

void InteractivePopUpText::place_for_screen(Screen screen) {
    if (screen == Screen::VILLAGE) {
        // Read once per call: the prompt does not follow the hero between two screen or step
        // signals.
        set_position(manager_.hero_actor_position);
    } else if (screen == Screen::DUNGEON) {
        // The hero stands in the middle of the view; the prompt's origin is its centre point.
        set_position(parent_area_size() * 0.5f);
    }
}

void InteractivePopUpText::on_toggle_dungeon_dim(bool undimmed) {
    // The colour is read back and only its alpha replaced, so a tint survives; show() and hide()
    // are not involved.
    eng::Color c = modulate();
    c.a = undimmed ? 1.0f : 0.0f;
    set_modulate(c);
}

}  // namespace game
