#pragma once
// The map's scenery: blockers (solid, in the group "blocker" the step search avoids), the invisible
// pathing obstacle, the breakable blocker that may pay a little gold, decals, and the torch ring
// that glows while the dungeon view is not dimmed.
#include <array>

#include "engine/node2d.hpp"

namespace eng {
class Area2D;
class CanvasItem;
class Sprite;
}  // namespace eng

namespace game {

class Game;
class InteractComponent;
class ObjectRandomizer;
class ThemeManager;

class BaseBlocker : public eng::Node2D {
public:
    // `picture` null: an invisible obstacle.
    BaseBlocker(std::string name, std::unique_ptr<eng::Node2D> picture);
    const char* type_name() const override { return "BaseBlocker"; }
    eng::Area2D* body() const { return body_; }

protected:
    void enter_tree() override { add_to_group("blocker"); }

private:
    eng::Area2D* body_ = nullptr;
};

class PathingObstacle final : public BaseBlocker {
public:
    PathingObstacle() : BaseBlocker("PathingObstacle", nullptr) {}
    const char* type_name() const override { return "PathingObstacle"; }
};

// Breaks a blocker on its component's use: at the latest on the second use, paying 0, 1, 2 or 5 gold
// by `gold_weights`.
class BlockerChangeComponent final : public eng::Node {
public:
    static constexpr std::array<int, 4> GOLD_AMOUNTS{0, 1, 2, 5};

    BlockerChangeComponent(Game& game, eng::CanvasItem* original_sprite, eng::CanvasItem* new_sprite,
                           InteractComponent* interact_component);
    const char* type_name() const override { return "BlockerChangeComponent"; }

    eng::CanvasItem* const original_sprite;
    eng::CanvasItem* const new_sprite;
    InteractComponent* const interact_component;
    std::array<int, 4> gold_weights{40, 40, 15, 5};
    bool cracked() const { return _cracked; }

    void _on_interacted();
    // The amount a draw in 1..sum(weights) gives: the first index whose running sum reaches it.
    static int gold_for_draw(const std::array<int, 4>& weights, int draw);

private:
    Game& game_;
    bool _cracked = false;
};

class BreakableBlocker final : public BaseBlocker {
public:
    BreakableBlocker(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "BreakableBlocker"; }
    InteractComponent* interact_component() const { return interact_component_; }
    BlockerChangeComponent* change() const { return change_; }

private:
    InteractComponent* interact_component_ = nullptr;
    BlockerChangeComponent* change_ = nullptr;
};

class BaseDecal final : public eng::Node2D {
public:
    BaseDecal(Game& game, int variant);
    const char* type_name() const override { return "BaseDecal"; }
    static constexpr int VARIANTS = 4;
    double base_removal_chance = 25.0;

protected:
    void ready() override;

private:
    ObjectRandomizer* object_randomizer_ = nullptr;
};

class TorchRing final : public eng::Node2D {
public:
    explicit TorchRing(Game& game);
    const char* type_name() const override { return "TorchRing"; }

protected:
    void ready() override;

private:
    Game& game_;
};

}  // namespace game
