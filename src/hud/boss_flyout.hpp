#pragma once
// The boss fly-out beside the floor track: the current boss's name, its map picture playing and its
// description. It reads the boss again whenever a boss is rolled, a window takes the focus or the
// floor track's frame reports a hover.
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "hud/flyout_panel.hpp"
#include "ui/q_control.hpp"

namespace game {

class Game;
class GameManager;
class SignalBus;

class BossFlyout : public FlyoutPanel {
public:
    static constexpr eng::Vec2 PICTURE_AREA{WIDTH - 2 * MARGIN, 80};

    explicit BossFlyout(Game& game);
    const char* type_name() const override { return "BossFlyout"; }

    QLabel* title() const { return title_; }
    eng::Label* description() const { return description_; }
    eng::AnimatedSprite* map_idle() const { return map_idle_; }

    // The boss's name and description keys and map sprite frames; nothing changes without a boss.
    void refresh();

protected:
    void ready() override;

private:
    void play_map_idle();

    GameManager& manager_;
    QLabel* title_ = nullptr;
    eng::AnimatedSprite* map_idle_ = nullptr;
    eng::Label* description_ = nullptr;
    bool playing_ = false;  // set on entering the tree
};

}  // namespace game
