#pragma once
// Where a health-and-armor or stats display is placed: once in the side bar for the hero while
// exploring, and twice on the battle screen.
namespace game {

enum class ContainerRole { side_bar, battle_hero, battle_enemy };

}  // namespace game
