#pragma once
// A combatant's attack and speed, and during a battle a row of chips for its conditions and battle
// buffs (good ones and bad ones apart). The side-bar placement shows the hero's exploring values;
// from the start of a battle it shows the hero's battle values in its own layout, and back to the
// exploring values once the battle is over.
#include <memory>
#include <vector>

#include "core/fwd.hpp"
#include "engine/containers.hpp"
#include "hud/stats/container_role.hpp"

namespace eng {
class Label;
}

namespace game {

class BattleBuffChip;
class Character;
class Game;
class StatIcon;

class StatsDisplay : public eng::VBoxContainer {
public:
    static constexpr int CHIP_COLUMNS = 7;

    // `placement` is the role the scene gives it; the battle switches a side-bar one for a while.
    StatsDisplay(Game& game, ContainerRole placement);
    const char* type_name() const override { return "StatsDisplay"; }

    ContainerRole container_role() const { return role_; }
    eng::Label* label_min_attack() const { return min_attack_; }
    eng::Label* label_max_attack() const { return max_attack_; }
    eng::Label* label_speed() const { return speed_; }
    eng::GridContainer* good_grid() const { return good_grid_; }
    eng::GridContainer* bad_grid() const { return bad_grid_; }
    StatIcon* attack_icon() const { return attack_icon_; }
    StatIcon* speed_icon() const { return speed_icon_; }
    // The chips now in a grid, in order.
    std::vector<BattleBuffChip*> chips(const eng::GridContainer* grid) const;

    void rebuild(const Character& character);

protected:
    void ready() override;

private:
    void on_stats_changed(Character* character, const Dict& old_battle, const Dict& old_modified);
    void on_conditions_changed(Character* character);
    void on_battle_finished();
    void show_values(int min_attack, int max_attack, int speed);
    void clear_chips();
    void add_chip(eng::GridContainer* grid, int count, const char* icon, std::string text);
    Character* followed() const;

    Game& game_;
    ContainerRole role_;
    eng::Label* min_attack_ = nullptr;
    eng::Label* max_attack_ = nullptr;
    eng::Label* speed_ = nullptr;
    StatIcon* attack_icon_ = nullptr;
    StatIcon* speed_icon_ = nullptr;
    eng::GridContainer* good_grid_ = nullptr;
    eng::GridContainer* bad_grid_ = nullptr;
};

}  // namespace game
