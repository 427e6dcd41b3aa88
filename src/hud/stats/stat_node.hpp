#pragma once
// A stat read-out a scene may place: an icon and the value of one stat of whichever character last
// announced its stats.
#include <string>

#include "core/fwd.hpp"
#include "core/global_enums.hpp"
#include "engine/containers.hpp"

namespace eng {
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class SignalBus;

class StatNode : public eng::HBoxContainer {
public:
    // The bus must outlive the read-out.
    StatNode(SignalBus& bus, GlobalEnums::StatType stat_type);
    const char* type_name() const override { return "StatNode"; }

    GlobalEnums::StatType stat_type() const { return stat_type_; }
    void set_icon_atlas_texture(std::string picture);
    eng::Label* stat_label() const { return label_; }
    eng::TextureRect* stat_icon() const { return icon_; }

    // Shows this read-out's stat from a character's announced stats.
    void show_from(const Dict& all_stats);

private:
    GlobalEnums::StatType stat_type_;
    eng::TextureRect* icon_ = nullptr;
    eng::Label* label_ = nullptr;
};

}  // namespace game
