#pragma once
// The content of the stats panel's fly-out: the hero's run-long buffs, summed per stat and per
// name, one list a stat ("none" where nothing adds to it).
#include <array>

#include "engine/containers.hpp"

namespace game {

class Game;

class StatFlyOut : public eng::VBoxContainer {
public:
    static constexpr const char* NONE_TEXT = "text_none";
    static constexpr eng::Color MAGENTA{1, 0, 1, 1};

    // The Game must outlive the fly-out.
    explicit StatFlyOut(Game& game);
    const char* type_name() const override { return "StatFlyOut"; }

    // "Buffs_HP", "Buffs_Armor", "Buffs_MinAttack", "Buffs_MaxAttack", "Buffs_Speed".
    eng::VBoxContainer* list(std::size_t i) const { return lists_[i]; }
    void refresh();

private:
    Game& game_;
    std::array<eng::VBoxContainer*, 5> lists_{};
};

}  // namespace game
