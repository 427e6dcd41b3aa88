#pragma once
// One stat of an item as a row: its picture, the bonus and the stat's name.
#include <string>

#include "engine/containers.hpp"

namespace eng {
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class ItemStatInfo : public eng::HBoxContainer {
public:
    static constexpr const char* SCENE = "UI/ItemStatInfo/item_stat_info";

    ItemStatInfo();
    const char* type_name() const override { return "ItemStatInfo"; }

    void set_stat_icon(std::string picture);
    void set_stat_bonus(std::string text);
    void set_stat_title(std::string text);
    eng::TextureRect* stat_icon() const { return icon_; }
    eng::Label* stat_bonus() const { return bonus_; }
    eng::Label* stat_title() const { return title_; }

private:
    eng::TextureRect* icon_ = nullptr;
    eng::Label* bonus_ = nullptr;
    eng::Label* title_ = nullptr;
};

}  // namespace game
