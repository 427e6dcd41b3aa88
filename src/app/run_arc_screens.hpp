#pragma once
// The run's own screens: their scene paths, and the service through which the reward queue makes
// its reveals from the scene catalogue.
#include <memory>
#include <string_view>

namespace game {
class Game;
class RunScreensService;
class SceneCatalogue;
}  // namespace game

namespace app {

inline constexpr std::string_view CLASS_DESCRIPTION_SCENE = "UI/ClassSelect/class_description";
inline constexpr std::string_view REWARD_REVEAL_SCENE = "Quests/overlay_quest_reward";

// Reveals from the catalogue's "Quests/overlay_quest_reward", or the headless reveal without one.
// The catalogue must outlive the service.
std::unique_ptr<game::RunScreensService> make_run_screens(game::Game& game, const game::SceneCatalogue& scenes);

}  // namespace app
