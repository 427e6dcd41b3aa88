/*
 * Lays out the class panel in the constructor and fills in what depends on the current class in
 * ready(). The two halves meet through label names: the constructor creates the labels and ready()
 * finds them again with field(), so a name changed in one place must change in the other. Captions
 * take a translation key at once, while the amounts stay without text until ready() writes them.
 */
#include "hud/run_arc/class_description.hpp"

#include <array>
#include <string>

#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/hero_class.hpp"
#include "engine/label.hpp"
#include "engine/translation.hpp"
#include "hud/run_arc/run_arc_text.hpp"

namespace game {

namespace {

using run_arc::add_label;
using run_arc::CYAN;
using run_arc::YELLOW;

// The starting-stat rows: caption key and the amount's scene name.
constexpr std::array<std::pair<const char*, const char*>, 4> STAT_ROWS{{
    {"stat_hp", "HPStatAmount"},
    {"stat_armor", "ArmorStatAmount"},
    {"stat_attack", "AttackStatAmount"},
    {"stat_speed", "SpeedStatAmount"},
}};

}  // namespace

ClassDescription::ClassDescription(Game& game, bool show_starting_stats)
    : eng::VBoxContainer("KnightDesc"), game_(game), show_starting_stats_(show_starting_stats) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    add_theme_constant_override("separation", 8);
    // The scene's own texts, kept where the stats are not shown.
    add_label(*this, "ClassNameLabel", TITLE_FONT_SIZE, YELLOW)->set_text_key("class_knight_name");
    add_label(*this, "ClassDescLabel", TEXT_FONT_SIZE, CYAN, TEXT_WIDTH)->set_text_key("class_knight_desc");
    auto* stats = add<eng::GridContainer>("StartingStats");
    stats->set_columns(2);
    stats->set_mouse_filter(eng::MouseFilter::IGNORE);
    stats->add_theme_constant_override("h_separation", 24);
    for (const auto& [caption, amount] : STAT_ROWS) {
        // The suffix keeps the two names of a row apart: "HPStatAmountCaption" is the caption, and
        // field("HPStatAmount") finds the amount.
        add_label(*stats, (std::string(amount) + "Caption").c_str(), TEXT_FONT_SIZE, CYAN)->set_text_key(caption);
        add_label(*stats, amount, TEXT_FONT_SIZE, YELLOW);
    }
    starting_stats_ = stats;
    auto* torch = add<eng::HBoxContainer>("TorchBuff");
    torch->set_mouse_filter(eng::MouseFilter::IGNORE);
    torch->add_theme_constant_override("separation", 12);
    add_label(*torch, "TorchBuffCaption", TEXT_FONT_SIZE, CYAN)->set_text_key("class_torch_bonus");
    add_label(*torch, "TorchBuffLabel", TEXT_FONT_SIZE, YELLOW);
    auto* level_five = add<eng::HBoxContainer>("LevelFive");
    level_five->set_mouse_filter(eng::MouseFilter::IGNORE);
    add_label(*level_five, "5BuffLabel", TEXT_FONT_SIZE, YELLOW);
    // Wraps at 480 instead of 600, because the level label shares this row.
    add_label(*level_five, "5BuffLabelDesc", TEXT_FONT_SIZE, CYAN, TEXT_WIDTH - 120);
}

// The cast gives null for a child that is not a label. ready() uses the result unchecked, so it
// may ask only for labels the constructor made.
eng::Label* ClassDescription::field(std::string_view name) const {
    return dynamic_cast<eng::Label*>(find_child(name));
}

void ClassDescription::ready() {
    const auto& hero_class = game_.game_manager().current_class;
    // Needs both the flag and a chosen class. Otherwise the knight's texts from the constructor
    // stay and the stats grid is hidden.
    if (show_starting_stats_ && hero_class) {
        field("ClassNameLabel")->set_text(eng::tr(hero_class->name));
        field("ClassDescLabel")->set_text(eng::tr(hero_class->desc));
        // A class without starting stats shows the values of a default CharacterStats.
        const CharacterStats stats = hero_class->starting_stats.value_or(CharacterStats{});
        field("HPStatAmount")->set_text(std::to_string(stats.max_hp));
        field("ArmorStatAmount")->set_text(std::to_string(stats.max_armor));
        // Attack is a range: a minimum of 2 and a maximum of 4 read "2-4".
        field("AttackStatAmount")->set_text(std::to_string(stats.min_attack) + "-" + std::to_string(stats.max_attack));
        field("SpeedStatAmount")->set_text(std::to_string(stats.speed));
        field("TorchBuffLabel")->set_text(TORCH_BONUS_TEXT);
        starting_stats_->show();
    } else {
        starting_stats_->hide();
    }
    field("5BuffLabel")->set_text(eng::tr("text_lvl") + " 5: ");
    field("5BuffLabelDesc")
        ->set_text(eng::tr("ability_knight_1_name", {{"stat_maximum_attack", eng::tr("stat_maximum_attack")}}));
}

}  // namespace game
