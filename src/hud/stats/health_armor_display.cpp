/*
 * Shows one character's health and armor, with the role deciding where the values come from. The
 * side bar takes them from the hero's stats when stats_changed arrives; the battle roles take them
 * from current_battle_stats on attacks and on each frame. Both paths end in update(), which writes
 * the numbers, builds the pips on its first call and afterwards compares with the previous values
 * to animate the difference. battle_character_ has two uses: for a battle role it is the character
 * shown, for the side bar its presence blocks update().
 */
#include "hud/stats/health_armor_display.hpp"

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "hud/stats/change_label.hpp"
#include "hud/stats/stat_icon.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

// The "0" stands until the first update() that gets through.
eng::Label* add_number(eng::HBoxContainer* row, const char* name) {
    auto* label = row->add<QLabel>(name);
    label->set_text("0");
    return label;
}

}  // namespace

HealthArmorDisplay::HealthArmorDisplay(Game& game, ContainerRole role)
    : VBoxContainer("HealthArmor"), game_(game), role_(role) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* health_row = add<eng::HBoxContainer>("HealthRow");
    health_row->add_theme_constant_override("separation", 4);
    current_health_ = add_number(health_row, "CurrentHealth");
    health_row->add<QLabel>("HealthSlash")->set_text("/");
    max_health_ = add_number(health_row, "MaxHealth");
    health_change_ = health_row->add<ChangeLabel>("HealthChange");
    heart_grid_ = add<eng::GridContainer>("HeartIconGrid");
    heart_grid_->set_columns(PIP_COLUMNS);

    auto* armor_row = add<eng::HBoxContainer>("ArmorRow");
    armor_row->add_theme_constant_override("separation", 4);
    current_armor_ = add_number(armor_row, "CurrentArmor");
    armor_row->add<QLabel>("ArmorSlash")->set_text("/");
    max_armor_ = add_number(armor_row, "MaxArmor");
    combat_armor_ = armor_row->add<QLabel>("CombatArmor");
    // The side bar never fills this label, as only show_battle_values() writes it.
    combat_armor_->set_visible(role_ != ContainerRole::side_bar);
    // Kept apart at the row's end, so it does not read as more digits of the maximum.
    combat_armor_->set_h_size_flags(eng::SIZE_EXPAND_FILL);
    combat_armor_->set_horizontal_alignment(eng::HAlign::RIGHT);
    armor_grid_ = add<eng::GridContainer>("ArmorIconGrid");
    armor_grid_->set_columns(PIP_COLUMNS);
    for (eng::GridContainer* grid : {heart_grid_, armor_grid_}) {
        grid->add_theme_constant_override("h_separation", PIP_SEPARATION);
        grid->add_theme_constant_override("v_separation", PIP_SEPARATION);
        grid->set_mouse_filter(eng::MouseFilter::IGNORE);
    }

    SignalBus& bus = game_.signal_bus();
    if (role_ == ContainerRole::side_bar)
        bus.stats_changed.connect([this](Character*, const Dict&, const Dict&) { show_exploration_values(); }, this);
    // Each battle role listens to the attack made against its own character, so a hit shows
    // without waiting for the next frame.
    if (role_ == ContainerRole::battle_hero) bus.enemy_attacked_hero.connect([this] { show_battle_values(); }, this);
    if (role_ == ContainerRole::battle_enemy) bus.hero_attacked_enemy.connect([this] { show_battle_values(); }, this);
    bus.battle_started.connect([this] { on_battle_started(); }, this);
    bus.battle_finished.connect([this] { on_battle_finished(); }, this);
    bus.health_gain.connect([this](int n) { health_change_->show_change(n, true); }, this);
    bus.health_loss.connect([this](int n) { health_change_->show_change(n, false); }, this);
}

HealthArmorDisplay::~HealthArmorDisplay() = default;

// The character is fetched here and not in the constructor, so the manager's hero and enemy must
// be set by the time the display enters the tree. Holding the shared pointer keeps that character
// alive while it is shown.
void HealthArmorDisplay::ready() {
    GameManager& manager = game_.game_manager();
    if (role_ == ContainerRole::battle_hero) battle_character_ = manager.hero;
    if (role_ == ContainerRole::battle_enemy) battle_character_ = manager.enemy;
    if (role_ != ContainerRole::side_bar) show_battle_values();
}

// Polling catches changes that no attack signal reports. When nothing changed, update() stops
// before the animations, so the repeated calls do not replay them.
void HealthArmorDisplay::process(double) {
    if (role_ != ContainerRole::side_bar && battle_character_) show_battle_values();
}

bool HealthArmorDisplay::in_battle_state() const {
    return game_.game_manager().state.current_state() == GameState::State::BATTLE;
}

// Skipped in battle, when stats_changed may still arrive. Current health comes from the base
// stats, while the maximum and both armor values come from the modified ones.
void HealthArmorDisplay::show_exploration_values() {
    if (in_battle_state()) return;
    const Character* hero = game_.game_manager().hero.get();
    if (!hero || !hero->stats || !hero->modified_stats) return;
    update(hero->stats->current_hp, hero->modified_stats->max_hp, hero->modified_stats->armor,
           hero->modified_stats->max_armor);
}

void HealthArmorDisplay::show_battle_values() {
    const Character* c = battle_character_.get();
    // Without battle stats the display keeps the last values it showed.
    if (!c || !c->current_battle_stats) return;
    const CharacterStats& s = *c->current_battle_stats;
    combat_armor_->set_text(std::to_string(s.armor));
    update(s.current_hp, s.max_hp, s.armor, s.max_armor);
}

// For the side bar the pointer is only a mark that a battle runs: its values are never read
// through it, but update() returns while it is set.
void HealthArmorDisplay::on_battle_started() {
    // The side bar follows the hero through the battle only to stay as it was.
    if (role_ == ContainerRole::side_bar) battle_character_ = game_.game_manager().hero;
}

void HealthArmorDisplay::on_battle_finished() {
    // The enemy's display keeps its character and so its last values.
    if (role_ == ContainerRole::battle_enemy) return;
    // Must be released before the refresh, or update() would still refuse the side bar. The
    // refresh also does nothing while the game state is still BATTLE.
    battle_character_.reset();
    show_exploration_values();
}

void HealthArmorDisplay::update(int current_hp, int max_hp, int current_armor, int max_armor) {
    if (role_ == ContainerRole::side_bar && battle_character_) return;
    current_health_->set_text(std::to_string(current_hp));
    max_health_->set_text(std::to_string(max_hp));
    current_armor_->set_text(std::to_string(current_armor));
    max_armor_->set_text(std::to_string(max_armor));
    const PipRow health{&hearts_, heart_grid_, HEALTH_PIPS};
    const PipRow armor{&shields_, armor_grid_, ARMOR_PIPS};
    // The first call creates the pips in their final state and only records the values, so a
    // display does not open with an animation from zero.
    if (!icons_initialized_) {
        icons_initialized_ = true;
        build_row(health, current_hp, max_hp);
        build_row(armor, current_armor, max_armor);
        previous_hp_ = current_hp;
        previous_armor_ = current_armor;
        return;
    }
    // Runs even when the current values are equal, because a changed maximum alone also moves the
    // border between lost pips and placeholders.
    rest_row(health, current_hp, max_hp);
    rest_row(armor, current_armor, max_armor);
    if (current_hp == previous_hp_ && current_armor == previous_armor_) return;
    // Both rows are passed even if only one value changed; the row whose value stayed the same has
    // nothing to loop over.
    animate_row(health, previous_hp_, current_hp);
    animate_row(armor, previous_armor_, current_armor);
    // Recorded after the animations, which need the old values. Otherwise the next call would play
    // the same change again.
    previous_hp_ = current_hp;
    previous_armor_ = current_armor;
}

// Creates cap icons whatever the maximum is, so that later calls only change states and never add
// pips. The grid holds the icons as children; the vector keeps plain pointers to them by index.
void HealthArmorDisplay::build_row(const PipRow& row, int current, int max) {
    for (int i = 0; i < row.cap; ++i) {
        // For 50 hearts, a maximum of 50 or more makes pip 49 the marker, while a maximum of 49
        // leaves it an ordinary placeholder.
        const bool marker = i == row.cap - 1 && max >= row.cap;
        const StatIconKind& kind =
            marker ? StatIcon::MORE : (row.cap == HEALTH_PIPS ? StatIcon::HEART : StatIcon::SHIELD);
        auto* icon = row.grid->add<StatIcon>(kind);
        // With 7 of 10 health, pips 0 to 6 keep their initial state, 7 to 9 are lost and the rest
        // are placeholders. The maximum is tested first, since a pip past it is also past the
        // current value.
        if (i >= max)
            icon->set_placeholder_state();
        else if (i >= current)
            icon->set_lost_state();
        row.pips->push_back(icon);
    }
}

// Sets the same two states as build_row, but leaves pips below the current value alone;
// animate_row plays the gain on those that come back.
void HealthArmorDisplay::rest_row(const PipRow& row, int current, int max) {
    for (int i = 0; i < row.cap; ++i) {
        // The overflow marker stands for everything beyond the row and takes no state of a single
        // point.
        if (i == row.cap - 1 && max >= row.cap) continue;
        StatIcon* icon = (*row.pips)[static_cast<std::size_t>(i)];
        if (i >= max)
            icon->set_placeholder_state();
        else if (i >= current)
            icon->set_lost_state();
    }
}

void HealthArmorDisplay::animate_row(const PipRow& row, int previous, int current) {
    // Values may exceed the row: with 55 health, indexes 50 to 54 have no pip, and null lets the
    // loops pass over them.
    const auto at = [&](int i) { return i >= 0 && i < row.cap ? (*row.pips)[static_cast<std::size_t>(i)] : nullptr; };
    // A loss runs from the highest pip down: 10 to 7 plays pips 9, 8 and 7. A gain from 7 to 9
    // plays 7 and then 8. At most one of the two loops has work.
    for (int i = previous - 1; i >= current; --i)
        if (StatIcon* icon = at(i)) icon->play_loss_animation();
    for (int i = previous; i < current; ++i)
        if (StatIcon* icon = at(i)) icon->play_gain_animation();
}

}  // namespace game
