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
}

namespace app {

// The village at night; "interact" embarks the way the village exit will.
class VillageStandIn final : public eng::Node2D {
public:
    static constexpr const char* PICTURE = "Village/village_view.png";
    static constexpr eng::Vec2 PICTURE_CENTRE{696, 420};
    static constexpr eng::Vec2 HINT_POSITION{96, 780};
    static constexpr eng::Vec2 HINT_SIZE{1200, 96};

    explicit VillageStandIn(game::Game& game);
    const char* type_name() const override { return "VillageStandIn"; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    eng::Task<> embark();

    game::Game& game_;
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
