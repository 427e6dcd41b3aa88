#pragma once
// A combatant's health and armor as numbers and as rows of pips: 50 hearts and 20 shields, the
// last of a row an overflow marker when the maximum reaches the row's length. The side-bar
// placement shows the hero while exploring and stays frozen through a battle; the battle
// placements follow the hero or the enemy every frame. Changes play on the pips that changed.
#include <memory>
#include <vector>

#include "engine/containers.hpp"
#include "hud/stats/container_role.hpp"

namespace eng {
class Label;
}

namespace game {

class ChangeLabel;
class Character;
class Game;
class StatIcon;

class HealthArmorDisplay : public eng::VBoxContainer {
public:
    static constexpr int HEALTH_PIPS = 50;
    static constexpr int ARMOR_PIPS = 20;
    static constexpr int PIP_COLUMNS = 25;
    static constexpr int PIP_SEPARATION = 0;

    // The Game must outlive the display.
    HealthArmorDisplay(Game& game, ContainerRole role);
    ~HealthArmorDisplay() override;
    const char* type_name() const override { return "HealthArmorDisplay"; }

    ContainerRole container_role() const { return role_; }
    bool follows_character() const { return battle_character_ != nullptr; }
    const std::vector<StatIcon*>& heart_pips() const { return hearts_; }
    const std::vector<StatIcon*>& shield_pips() const { return shields_; }
    eng::Label* current_health() const { return current_health_; }
    eng::Label* max_health() const { return max_health_; }
    eng::Label* current_armor() const { return current_armor_; }
    eng::Label* max_armor() const { return max_armor_; }
    eng::Label* combat_armor() const { return combat_armor_; }
    ChangeLabel* health_change() const { return health_change_; }

    void update(int current_hp, int max_hp, int current_armor, int max_armor);

protected:
    void ready() override;
    void process(double delta) override;

private:
    struct PipRow {
        std::vector<StatIcon*>* pips;
        eng::GridContainer* grid;
        int cap;
    };
    void show_exploration_values();
    void show_battle_values();
    void on_battle_started();
    void on_battle_finished();
    bool in_battle_state() const;
    static void build_row(const PipRow& row, int current, int max);
    static void rest_row(const PipRow& row, int current, int max);
    static void animate_row(const PipRow& row, int previous, int current);

    Game& game_;
    ContainerRole role_;
    std::shared_ptr<Character> battle_character_;
    int previous_hp_ = 0;
    int previous_armor_ = 0;
    bool icons_initialized_ = false;

    eng::Label* current_health_ = nullptr;
    eng::Label* max_health_ = nullptr;
    eng::Label* current_armor_ = nullptr;
    eng::Label* max_armor_ = nullptr;
    eng::Label* combat_armor_ = nullptr;
    ChangeLabel* health_change_ = nullptr;
    eng::GridContainer* heart_grid_ = nullptr;
    eng::GridContainer* armor_grid_ = nullptr;
    std::vector<StatIcon*> hearts_;
    std::vector<StatIcon*> shields_;
};

}  // namespace game
