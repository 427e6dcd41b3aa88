/*
 * Lays out a picture and two labels in a row and passes each setter's string straight to the
 * matching child. The children exist from the constructor on, so the setters can be called in any
 * order and repeated.
 */
#include "hud/stand_alone/item_stat_info.hpp"

#include "engine/texture_rect.hpp"
#include "ui/q_control.hpp"

namespace game {

ItemStatInfo::ItemStatInfo() : HBoxContainer("ItemStatInfo") {
    add_theme_constant_override("separation", 6);
    icon_ = add<eng::TextureRect>("StatIcon");
    icon_->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    bonus_ = add<QLabel>("StatBonus");
    title_ = add<QLabel>("StatTitle");
}

void ItemStatInfo::set_stat_icon(std::string picture) {
    icon_->set_texture(std::move(picture));
}
void ItemStatInfo::set_stat_bonus(std::string text) {
    bonus_->set_text(std::move(text));
}
void ItemStatInfo::set_stat_title(std::string text) {
    title_->set_text(std::move(text));
}

}  // namespace game
