#pragma once
// Stand-ins for the parts of the main game screen that the subsystems above it do not build yet.
// Each keeps the events flowing the way the real part will, drawn with the game's own art or not
// at all: the village answers its entry and its exit, the overlay canvas answers its dialogs, and the
// battle portraits answer the battle loop's wait.
#include <string>

#include "engine/control.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"
#include "hud/battle/battle_figures.hpp"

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

// The battle screen's portraits and floaters until they are drawn: a portrait shows nothing and
// answers its attack with attack_animation_finished after an attack's time at the battle speed,
// so the fights keep their pace; no floater is made.
class BattlePortraitStandIn final : public game::BattlePortrait {
public:
    static constexpr double ATTACK_SECONDS = 0.4;  // at the speed factor 1.0

    BattlePortraitStandIn(game::Game& game, bool is_hero);
    const char* type_name() const override { return "BattlePortraitStandIn"; }

    void set_character(std::shared_ptr<game::Character> character) override;
    void attack_animation(bool hero) override;
    void was_hit_animation(bool, const game::AttackResult&) override {}
    void enable_turn_indicator(bool) override {}

    const std::shared_ptr<game::Character>& character() const { return character_; }

private:
    eng::Task<> play_attack();

    game::Game& game_;
    bool is_hero_;
    std::shared_ptr<game::Character> character_;
};

class BattleFiguresStandIn final : public game::BattleFigures {
public:
    explicit BattleFiguresStandIn(game::Game& game) : game_(game) {}

    std::unique_ptr<game::BattlePortrait> make_portrait(bool is_hero) override;
    std::unique_ptr<eng::Control> make_attack_floater(const game::AttackResult&) override { return nullptr; }
    std::unique_ptr<eng::Control> make_effect_floater(const game::QueuedEffect&) override { return nullptr; }

private:
    game::Game& game_;
};

}  // namespace app
