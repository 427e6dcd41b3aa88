/*
 * Adds the icon and label, then rewrites the label on every stats_changed signal. show_from looks
 * up one entry by the name of stat_type_ and picks the text format by stat; a missing or badly
 * typed value becomes a visible message instead of an exception.
 */
#include "hud/stats/stat_node.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/texture_rect.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {
using GlobalEnums::StatType;
}

StatNode::StatNode(SignalBus& bus, StatType stat_type) : HBoxContainer("StatNode"), stat_type_(stat_type) {
    icon_ = add<eng::TextureRect>("StatIcon");
    label_ = add<QLabel>("StatLabel");
    bus.stats_changed.connect([this](Character*, const Dict& stats, const Dict&) { show_from(stats); }, this);
}

void StatNode::set_icon_atlas_texture(std::string picture) {
    icon_->set_texture(std::move(picture));
}

void StatNode::show_from(const Dict& all_stats) {
    const auto it = all_stats.find(to_string(stat_type_));
    if (it == all_stats.end()) {
        label_->set_text("N/A");
        eng::log_error("StatNode", fmt::format("No value for {} in the stats", to_string(stat_type_)));
        return;
    }
    const Dict& v = *it;
    switch (stat_type_) {
        case StatType::COMBINED_HEALTH:
            // The value must be an array of exactly two integers: [12, 20] shows as 12/20.
            if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer())
                label_->set_text(fmt::format("{}/{}", v[0].get<int>(), v[1].get<int>()));
            else
                label_->set_text("HP Err! (FORMAT)");
            return;
        case StatType::MAX_HP:
        case StatType::CURRENT_HP:
        case StatType::ARMOR:
        case StatType::SPEED:
            label_->set_text(v.is_number_integer() ? std::to_string(v.get<int>()) : "Val Err! (Type)");
            return;
        default:
            // Other stats take any JSON type; a string is used directly because dump would put
            // quotes around it, while the number 7 dumps as 7.
            label_->set_text(v.is_string() ? v.get<std::string>() : v.dump());
            return;
    }
}

}  // namespace game
