/*
 * Builds a small picture with a count over it and a hidden fly-out that the pointer's entering and
 * leaving show and hide. The setters write through to the child controls; the count and the icon
 * name are also kept in fields, while the fly-out text lives only in its label.
 */
#include "hud/stats/battle_buff_chip.hpp"

#include "engine/texture_rect.hpp"
#include "hud/flyout_panel.hpp"
#include "ui/q_control.hpp"

namespace game {

BattleBuffChip::BattleBuffChip() : Control("BattleBuff") {
    set_custom_minimum_size(SIZE);
    icon_rect_ = add<eng::TextureRect>("Icon");
    icon_rect_->set_mouse_filter(eng::MouseFilter::IGNORE);
    count_ = add<QLabel>("Count");
    // With a 28 x 28 chip the count starts at (18, 14), in the lower right part.
    count_->set_position({SIZE.x - 10, SIZE.y - 14});
    auto* flyout = add<FlyoutPanel>("Flyout");
    flyout->set_custom_minimum_size({160, 0});
    // Starts 4 below the chip's lower edge, at y = 32, so it does not cover the picture.
    flyout->set_position({0, SIZE.y + 4});
    flyout_label_ = flyout->body()->add<eng::Label>("FlyoutLabel");
    flyout_label_->set_mouse_filter(eng::MouseFilter::IGNORE);
    flyout_ = flyout;
    flyout_->hide();
    mouse_entered.connect([this] { flyout_->show(); }, this);
    mouse_exited.connect([this] { flyout_->hide(); }, this);
}

void BattleBuffChip::set_stack_count(int count) {
    stack_count_ = count;
    count_->set_text(std::to_string(count));
}

void BattleBuffChip::set_icon(std::string name) {
    icon_ = std::move(name);
    icon_rect_->set_texture(ICON_FOLDER + icon_ + ".png");
}

const std::string& BattleBuffChip::flyout_text() const {
    return flyout_label_->text();
}

void BattleBuffChip::set_flyout_text(std::string text) {
    flyout_label_->set_text(std::move(text));
}

}  // namespace game
