#pragma once
// Stand-ins for the parts of the main game screen that the subsystems above it do not build yet.
// Each keeps the events flowing the way the real part will, drawn with the game's own art or not
// at all: the village answers its entry and its exit, and the class select chooses at once.
#include <string>

#include "engine/control.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"

namespace game {
class Game;
class ThemeManager;
class VillageExit;
}  // namespace game

namespace app {

// The village at night with its exit; until the hero walks the village, "interact" anywhere uses
// the exit.
class VillageStandIn final : public eng::Node2D {
public:
    static constexpr const char* PICTURE = "Village/village_view.png";
    static constexpr eng::Vec2 PICTURE_CENTRE{696, 420};
    static constexpr eng::Vec2 HINT_POSITION{96, 780};
    static constexpr eng::Vec2 HINT_SIZE{1200, 96};
    static constexpr eng::Vec2 EXIT_POSITION{696, 680};

    // The exit's prompt takes its palette from `theme`, which must outlive the village.
    VillageStandIn(game::Game& game, game::ThemeManager& theme);
    const char* type_name() const override { return "VillageStandIn"; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    game::Game& game_;
    game::VillageExit* exit_ = nullptr;
    bool embarked_ = false;
};

// A framed panel with a title: the place of the village's panel until the real one exists.
class MinimapStandIn final : public eng::Control {
public:
    MinimapStandIn(std::string name, std::string title_key);
    const char* type_name() const override { return "MinimapStandIn"; }
};

// The class select screen until it exists: the class is chosen at once, which brings the side-bar
// panels' contents in, and the screen goes.
class ClassSelectStandIn final : public eng::Node {
public:
    explicit ClassSelectStandIn(game::Game& game) : eng::Node("ClassSelectStandIn"), game_(game) {}
    const char* type_name() const override { return "ClassSelectStandIn"; }

protected:
    void ready() override;

private:
    game::Game& game_;
};

}  // namespace app
