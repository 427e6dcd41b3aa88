#pragma once
// Stand-ins for the parts of the main game screen that the subsystems above it do not build yet.
// Each keeps the events flowing the way the real part will, drawn with the game's own art or not
// at all: the village answers its entry and its exit, and the overlay canvas answers its dialogs.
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

// The overlay canvas until its dialogs and screens exist: what the player would choose in them
// happens at once. The dungeon introduction, once the wipe has opened on the first floor, and the
// class selection both bring the side-bar panels' contents in.
class OverlayCanvasStandIn final : public eng::Node {
public:
    explicit OverlayCanvasStandIn(game::Game& game);
    const char* type_name() const override { return "OverlayCanvasStandIn"; }

protected:
    void ready() override;

private:
    eng::Task<> show_message_dungeon_intro();

    game::Game& game_;
    bool dungeon_intro_displayed_ = false;
};

}  // namespace app
