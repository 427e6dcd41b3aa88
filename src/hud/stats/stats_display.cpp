/*
 * Keeps the attack and speed labels and the chip grids in step with one character, driven by the
 * signals connected in the constructor. role_ decides whom followed() returns and which set of
 * stats is read, while the widgets depend only on the placement given at construction. A side-bar
 * display therefore has no icons even while role_ is battle_hero. Number changes arrive through
 * on_stats_changed; chips are cleared and made anew by rebuild, which runs on condition changes
 * and when a battle display becomes ready.
 */
#include "hud/stats/stats_display.hpp"

#include <array>

#include "core/character.hpp"
#include "core/condition.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/translation.hpp"
#include "hud/stats/battle_buff_chip.hpp"
#include "hud/stats/stat_icon.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

using GlobalEnums::StatType;

struct ConditionChip {
    std::string_view condition;
    const char* icon;
    const char* name_key;
    bool good;
};
// Row order is chip order within a grid, since rebuild walks this table from top to bottom; the
// last field picks the grid.
constexpr std::array<ConditionChip, 4> CONDITION_CHIPS{{
    {condition_names::BLEED, "condition_bleed", "cond_bleed_name", false},
    {condition_names::WARD, "condition_ward", "cond_ward_name", true},
    {condition_names::THORNS, "condition_thorns", "cond_thorns_name", true},
    {condition_names::WEAKENED, "condition_weakened", "cond_weakened_name", false},
}};

// A battle buff stat, its chips' picture suffix and the name of the stat.
struct BuffChip {
    // A pointer to member lets rebuild sum any of the buff fields with the same loop.
    int BattleBuff::*field;
    const char* suffix;
    const char* stat_key;
};
constexpr std::array<BuffChip, 5> BUFF_CHIPS{{
    {&BattleBuff::max_attack, "max_attack", "stat_maximum_attack"},
    {&BattleBuff::min_attack, "min_attack", "stat_minimum_attack"},
    {&BattleBuff::speed, "speed", "stat_speed"},
    {&BattleBuff::max_armor, "armor", "stat_armor"},
    {&BattleBuff::max_hp, "hp", "stat_maximum_hp"},
}};

// A missing or non-numeric entry counts as 0, so a stat absent from the old values looks like a
// gain when it is now positive.
int read(const Dict& d, StatType type) {
    const auto it = d.find(to_string(type));
    return it != d.end() && it->is_number() ? it->get<int>() : 0;
}

void play_change(StatIcon* icon, int now, int before) {
    if (!icon || now == before) return;
    if (now > before)
        icon->play_gain_animation();
    else
        icon->play_loss_animation();
}

}  // namespace

StatsDisplay::StatsDisplay(Game& game, ContainerRole placement)
    : VBoxContainer("Stats"), game_(game), role_(placement) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    const bool side = placement == ContainerRole::side_bar;
    auto* layout = add<eng::HBoxContainer>(side ? "StatsSidebar" : "StatsCombat");
    layout->add_theme_constant_override("separation", 6);
    layout->set_mouse_filter(eng::MouseFilter::IGNORE);
    // In the side bar both groups share the one row; the battle layout gives each its own box
    // below.
    eng::HBoxContainer* attack = layout;
    eng::HBoxContainer* speed = layout;
    if (!side) {
        attack = layout->add<eng::HBoxContainer>("Attack");
        attack_icon_ = attack->add<StatIcon>(StatIcon::ATTACK);
        attack_icon_->set_name("StatAttack");
    } else {
        layout->add<QLabel>("AttackTitle")->set_text_key("stat_attack_short");
    }
    min_attack_ = attack->add<QLabel>("LabelMinAttack");
    attack->add<QLabel>("AttackDash")->set_text("-");
    max_attack_ = attack->add<QLabel>("LabelMaxAttack");
    if (!side) {
        speed = layout->add<eng::HBoxContainer>("Speed");
        speed_icon_ = speed->add<StatIcon>(StatIcon::SPEED);
        speed_icon_->set_name("StatSpeed");
    } else {
        layout->add<QLabel>("SpeedTitle")->set_text_key("stat_speed_short");
    }
    speed_ = speed->add<QLabel>("LabelSpeed");
    show_values(0, 0, 0);

    good_grid_ = add<eng::GridContainer>("ConditionsGridGood");
    bad_grid_ = add<eng::GridContainer>("ConditionsGridBad");
    for (eng::GridContainer* grid : {good_grid_, bad_grid_}) {
        grid->set_columns(CHIP_COLUMNS);
        grid->set_mouse_filter(eng::MouseFilter::IGNORE);
    }

    SignalBus& bus = game_.signal_bus();
    bus.stats_changed.connect(
        [this](Character* c, const Dict& battle, const Dict& modified) { on_stats_changed(c, battle, modified); },
        this);
    bus.conditions_changed.connect([this](Character* c) { on_conditions_changed(c); }, this);
    bus.battle_started.connect(
        [this] {
            // Only the role changes, not the widgets or labels; the next stats_changed then
            // supplies battle values.
            if (role_ == ContainerRole::side_bar) role_ = ContainerRole::battle_hero;
        },
        this);
    bus.battle_finished.connect([this] { on_battle_finished(); }, this);
}

void StatsDisplay::ready() {
    // A side-bar display shows zeros until stats_changed arrives for the hero; a battle one fills
    // itself at once if its character exists.
    if (role_ == ContainerRole::side_bar) return;
    if (const Character* c = followed()) rebuild(*c);
}

Character* StatsDisplay::followed() const {
    const GameManager& manager = game_.game_manager();
    // The result is borrowed from the manager and can be null, so callers test it.
    return (role_ == ContainerRole::battle_enemy ? manager.enemy : manager.hero).get();
}

std::vector<BattleBuffChip*> StatsDisplay::chips(const eng::GridContainer* grid) const {
    std::vector<BattleBuffChip*> out;
    for (const auto& child : grid->children())
        if (auto* chip = dynamic_cast<BattleBuffChip*>(child.get()); chip && !chip->is_queued_for_deletion())
            out.push_back(chip);
    return out;
}

void StatsDisplay::show_values(int min_attack, int max_attack, int speed) {
    min_attack_->set_text(std::to_string(min_attack));
    max_attack_->set_text(std::to_string(max_attack));
    speed_->set_text(std::to_string(speed));
}

void StatsDisplay::on_stats_changed(Character* character, const Dict& old_battle, const Dict& old_modified) {
    if (!character || character != followed()) return;
    const bool side = role_ == ContainerRole::side_bar;
    const CharacterStats* now = (side ? character->modified_stats : character->current_battle_stats).get();
    if (!now) return;
    // The old values must come from the same set as the new ones, or a battle bonus would look
    // like a change.
    const Dict& before = side ? old_modified : old_battle;
    play_change(attack_icon_, now->min_attack, read(before, StatType::MIN_ATTACK));
    // Both attack bounds drive one icon, so when both change the second call decides: with 3 to 4
    // and 8 to 7, the gain starts and the loss replaces it.
    play_change(attack_icon_, now->max_attack, read(before, StatType::MAX_ATTACK));
    play_change(speed_icon_, now->speed, read(before, StatType::SPEED));
    show_values(now->min_attack, now->max_attack, now->speed);
}

void StatsDisplay::on_conditions_changed(Character* character) {
    if (role_ == ContainerRole::side_bar || !character || character != followed()) return;
    rebuild(*character);
}

void StatsDisplay::on_battle_finished() {
    if (role_ != ContainerRole::battle_hero) return;
    role_ = ContainerRole::side_bar;
    // Back to exploring: the hero's own values, and no battle chips left behind.
    clear_chips();
    if (const Character* hero = followed(); hero && hero->modified_stats)
        show_values(hero->modified_stats->min_attack, hero->modified_stats->max_attack, hero->modified_stats->speed);
}

void StatsDisplay::clear_chips() {
    // chips returns a separate list, so removing children does not upset the loop over them.
    for (eng::GridContainer* grid : {good_grid_, bad_grid_})
        for (BattleBuffChip* chip : chips(grid)) grid->remove_child(chip);
}

void StatsDisplay::add_chip(eng::GridContainer* grid, int count, const char* icon, std::string text) {
    if (count == 0) return;
    auto* chip = grid->add<BattleBuffChip>();
    // Losses come in as negative sums, and the chip shows the size: -4 becomes 4.
    chip->set_stack_count(count < 0 ? -count : count);
    chip->set_icon(icon);
    chip->set_flyout_text(std::move(text));
}

void StatsDisplay::rebuild(const Character& character) {
    // Without battle stats the labels keep their last values, but the chips are still rebuilt.
    if (const CharacterStats* s = character.current_battle_stats.get())
        show_values(s->min_attack, s->max_attack, s->speed);
    clear_chips();
    for (const ConditionChip& row : CONDITION_CHIPS) {
        const Condition* held = character.get_condition(row.condition);
        add_chip(row.good ? good_grid_ : bad_grid_, held ? held->stacks : 0, row.icon, eng::tr(row.name_key));
    }
    for (const BuffChip& row : BUFF_CHIPS) {
        // Gains and losses are summed apart, not netted: +2, +1 and -4 give a good chip of 3 and a
        // bad chip of 4.
        int gain = 0;
        int loss = 0;
        for (const BattleBuff& buff : character.battle_buffs) {
            const int v = buff.*row.field;
            (v > 0 ? gain : loss) += v;
        }
        const std::string stat = eng::tr(row.stat_key);
        // The joined string is a temporary that lives until the add_chip call ends, so the pointer
        // holds throughout the call.
        add_chip(good_grid_, gain, (std::string("buff_gain_") + row.suffix).c_str(),
                 eng::tr("cond_gained", {{"stat", stat}}));
        add_chip(bad_grid_, loss, (std::string("buff_lost_") + row.suffix).c_str(),
                 eng::tr("cond_lost", {{"stat", stat}}));
    }
}

}  // namespace game
