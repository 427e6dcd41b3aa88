/*
 * Fills the catalogue with the side bar and the panels around it: health and armor, torch meter,
 * the two logs, the level-up screen and a single stat node. Displays without a frame of their own
 * go through a helper that wraps them in a bordered panel, while the rest are constructed
 * directly. The factories hold references to the game, the theme and the catalogue, so those must
 * outlive the registered entries.
 */
#include <memory>

#include "app/scene_registry.hpp"
#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "hud/framed_panel.hpp"
#include "hud/level/level_up_screen.hpp"
#include "hud/logs/event_log.hpp"
#include "hud/logs/quest_log.hpp"
#include "hud/side_bar/side_bar.hpp"
#include "hud/stats/health_armor_display.hpp"
#include "hud/stats/stat_node.hpp"
#include "hud/torch_meter/torch_meter.hpp"
#include "ui/scene_catalogue.hpp"

namespace app {

namespace {

constexpr const char* PANEL_PICTURE = "UI/Assets/panel_frame.png";
constexpr float PANEL_MARGIN = 10;

// A display in a frame of its own, for the panels that stand beside the side bar.
template <class T, class... A>
std::unique_ptr<eng::Node> framed(const char* name, A&... args) {
    auto panel = std::make_unique<game::FramedPanel>(name, PANEL_PICTURE, PANEL_MARGIN);
    // Each call makes a new material, so no two panels built here share one.
    panel->set_material(std::make_shared<eng::Material>());
    panel->set_content<T>(args...);
    return panel;
}

}  // namespace

void register_side_bar_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    // This const view is what the side bar receives; adding entries goes through context.scenes
    // instead.
    const game::SceneCatalogue& scenes = context.scenes;
    context.scenes.add(game::SideBar::SCENE,
                       [&game, &theme, &scenes] { return std::make_unique<game::SideBar>(game, theme, scenes); });
    context.scenes.add("UI/SideBar/health_armor", [&game] {
        // The role needs a named variable because framed() takes its arguments as non-const lvalue
        // references, to which a bare enumerator cannot bind.
        game::ContainerRole role = game::ContainerRole::side_bar;
        return framed<game::HealthArmorDisplay>("HealthArmorPanel", game, role);
    });
    context.scenes.add("UI/TorchLightMeter/torch_light_meter",
                       [&game] { return framed<game::TorchMeter>("TorchMeterPanel", game); });
    context.scenes.add("UI/LogPanel/log_panel",
                       [&game, &theme] { return std::make_unique<game::QuestLog>(game, theme); });
    context.scenes.add("UI/Log/log_test_label",
                       [&game] { return std::make_unique<game::EventLog>(game.signal_bus()); });
    context.scenes.add(game::LevelUpScreen::SCENE,
                       [&game, &theme] { return std::make_unique<game::LevelUpScreen>(game, theme); });
    context.scenes.add("StatNode/stat_node", [&game] {
        // The factory takes no arguments, so the stat shown by a node made from this path is fixed
        // here.
        return std::make_unique<game::StatNode>(game.signal_bus(), game::GlobalEnums::StatType::COMBINED_HEALTH);
    });
}

}  // namespace app
