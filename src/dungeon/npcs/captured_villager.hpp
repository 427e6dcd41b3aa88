#pragma once
// A villager held in a jail cell. On the tutorial floor it is the captured bagman: its rescue hands
// the hero a key, completes the tutorial and sends him home. Later each villager is worth one
// reward (gold, a full heal or +1 on a stat for the run) and one more villager in the village.
#include <array>
#include <string>
#include <string_view>

#include "dungeon/interaction/interactable.hpp"
#include "engine/task.hpp"

namespace game {

class ThemeManager;

class CapturedVillager final : public Interactable {
public:
    static constexpr std::string_view SHEET = "captive";  // frame 0 waiting, frame 1 freed
    static constexpr std::string_view PROMPT = "interact_free_villager";
    static constexpr std::string_view RESCUED_LOG = "Rescued a [color=#C9D7E1]villager[/color]";
    static constexpr int RESCUE_LINES = 11;  // "rescue_line_1" ... "rescue_line_11"
    static constexpr std::string_view SEND_HOME_OPTION = "Send them home.";
    static constexpr std::array<int, 8> GOLD_AMOUNTS{1, 20, 50, 50, 50, 50, 50, 100};
    // Above this share of his maximum health the hero is never offered the heal.
    static constexpr double HEAL_RATIO = 0.75;
    static constexpr std::string_view BUFF_PREFIX = "Wiggler_Buff_";
    static constexpr std::array<std::string_view, 4> STAT_FIELDS{"max_hp", "max_armor", "max_attack", "speed"};

    enum class RewardKind { GOLD, HEAL, STAT };

    // Both must outlive the villager.
    CapturedVillager(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "CapturedVillager"; }

    // The label key of a stat field: the table's, else "stat_" and the field.
    static std::string stat_key(std::string_view field);

    void _interact() override;
    eng::Task<> reward();
    void rescue();
    eng::Task<> return_to_village();

private:
    void grant(RewardKind kind, int gold, std::string_view stat_field);

    ThemeManager& theme_;
};

}  // namespace game
