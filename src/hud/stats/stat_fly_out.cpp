/*
 * Lists, for each of five stats, which of the hero's buffs change it and by how much. The
 * constructor creates a title and an empty list for each entry of LISTS, and refresh() refills all
 * lists from the hero's buffs, at once and then on each stats_changed. LISTS and lists_ are paired
 * by index, so their sizes and order must agree.
 */
#include "hud/stats/stat_fly_out.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/translation.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

// The member pointer lets refresh() pick one stat out of any buff without a branch for each stat.
struct StatList {
    const char* node;
    const char* title_key;
    int Buff::Stats::*field;
};
// The order here is the order of the sections on screen. The armor section reads max_armor.
constexpr std::array<StatList, 5> LISTS{{
    {"Buffs_HP", "stat_maximum_hp", &Buff::Stats::max_hp},
    {"Buffs_Armor", "stat_armor", &Buff::Stats::max_armor},
    {"Buffs_MinAttack", "stat_minimum_attack", &Buff::Stats::min_attack},
    {"Buffs_MaxAttack", "stat_maximum_attack", &Buff::Stats::max_attack},
    {"Buffs_Speed", "stat_speed", &Buff::Stats::speed},
}};

// One entry: the value and the name ("UI/SideBar/buff").
void add_entry(eng::VBoxContainer* list, const std::string& value, const std::string& name, bool translate,
               std::optional<eng::Color> tint = std::nullopt) {
    auto* entry = list->add<QControl>("Buff");
    auto* row = entry->add<eng::HBoxContainer>("HBoxContainer");
    row->add_theme_constant_override("separation", 8);
    row->add<QLabel>("Value")->set_text(value);
    auto* name_label = row->add<QControl>("QControl")->add<QLabel>("Name");
    // A display name is a key or a text of its own.
    if (translate || eng::TranslationService::global().has(name))
        name_label->set_text_key(name);
    else
        name_label->set_text(name);
    // Without a tint the label keeps its own color; refresh() passes one only for the entry of an
    // empty list.
    if (tint) name_label->set_color(*tint);
    entry->set_custom_minimum_size({0, 20});
}

}  // namespace

StatFlyOut::StatFlyOut(Game& game) : VBoxContainer("StatFlyOut"), game_(game) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    for (std::size_t i = 0; i < LISTS.size(); ++i) {
        add<QLabel>(std::string(LISTS[i].node) + "Title")->set_text_key(LISTS[i].title_key);
        lists_[i] = add<eng::VBoxContainer>(LISTS[i].node);
    }
    // Buffs the hero already has would otherwise stay unseen until the next stats_changed.
    refresh();
    game_.signal_bus().stats_changed.connect([this](Character*, const Dict&, const Dict&) { refresh(); }, this);
}

void StatFlyOut::refresh() {
    const Character* hero = game_.game_manager().hero.get();
    for (std::size_t i = 0; i < LISTS.size(); ++i) {
        // Each list is emptied and built anew, so an expired buff needs no handling of its own;
        // pointers to old entries must not be kept across a refresh.
        eng::VBoxContainer* list = lists_[i];
        while (list->child_count() > 0) list->remove_child(list->child(0));
        // Totals per display name, in the order the names first appear.
        std::vector<std::pair<std::string, int>> totals;
        // Without a hero the totals stay empty and each list shows the entry for none.
        if (hero)
            for (const Buff& buff : hero->buffs) {
                const int v = buff.buff_stats.*LISTS[i].field;
                // A buff usually touches only some stats, and it is listed just under those it
                // changes.
                if (v == 0) continue;
                // Nameless buffs share the name "?", so they are added up in one entry.
                const std::string name = buff.buff_stats.display_name.empty() ? "?" : buff.buff_stats.display_name;
                // A linear search over a vector keeps the order of first appearance, which a map
                // sorted by name would lose.
                auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == name; });
                if (it == totals.end())
                    totals.emplace_back(name, v);
                else
                    it->second += v;
            }
        // Buffs that cancel out still count as present: 2 and -2 under one name leave an entry
        // reading "0", not the entry for none.
        if (totals.empty()) add_entry(list, "", NONE_TEXT, true, MAGENTA);
        // to_string writes the minus itself, so only a positive total needs a sign: 2 and 3 under
        // one name read "+5", and a total of -4 reads "-4".
        for (const auto& [name, total] : totals)
            add_entry(list, total > 0 ? "+" + std::to_string(total) : std::to_string(total), name, false);
    }
}

}  // namespace game
