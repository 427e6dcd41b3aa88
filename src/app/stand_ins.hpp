#pragma once
// Stand-ins for the parts of the main game screen that the subsystems above it do not build yet.
// Each keeps the events flowing the way the real part will, drawn with the game's own art or not
// at all: the village answers its entry and its exit, the transitions cover, uncover and report, and a battle hands the
// map back.
#include <string>

#include "engine/canvas.hpp"
#include "engine/canvas_item.hpp"
#include "engine/control.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"

namespace game {
class Game;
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

    explicit VillageStandIn(game::Game& game);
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

// The circle wipe and the full-screen fade by their events, drawn as a plain cover: a wipe in
// covers in WIPE_SECONDS (the state becomes LOADING); it opens WIPE_HOLD after the minimap of a new
// floor is ready or a wipe out is asked for, and then sets EXPLORE unless the state is MESSAGE or
// DEAD. A fade request replaces the one running, which then never reports.
class TransitionsStandIn final : public eng::CanvasItem {
public:
    static constexpr double WIPE_SECONDS = 0.5;
    static constexpr double WIPE_HOLD = 1.0;

    explicit TransitionsStandIn(game::Game& game);
    const char* type_name() const override { return "TransitionsStandIn"; }
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

    double wipe_cover() const { return wipe_cover_; }
    double fade_cover() const { return fade_cover_; }

protected:
    void ready() override;

private:
    eng::Task<> wipe_in();
    eng::Task<> wipe_out();
    eng::Task<> fade(double to, double duration, int serial);

    game::Game& game_;
    double wipe_cover_ = 0;
    double fade_cover_ = 0;
    int fade_serial_ = 0;
    int wipe_serial_ = 0;
};

// A battle screen that is not built yet: hands the map back at once.
class BattleStandIn final : public eng::Node {
public:
    explicit BattleStandIn(game::Game& game) : eng::Node("BattleStandIn"), game_(game) {}

protected:
    void ready() override;

private:
    game::Game& game_;
};

}  // namespace app
