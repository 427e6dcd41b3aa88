#pragma once
// The ability fly-out: the name and description of the item ability under the pointer, shown while
// an item widget reports the hover.
#include <string>

#include "engine/label.hpp"
#include "engine/math.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Game;

class AbilityFlyOut final : public FramePanel {
public:
    // ---- layout: where the main game screen places it, at the map's top-left corner ---------------
    static constexpr eng::Vec2 POSITION{504, 48};
    static constexpr float WIDTH = 400;
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 16;
    static constexpr int SEPARATION = 8;
    static constexpr int TITLE_FONT_SIZE = 24;
    static constexpr int DESCRIPTION_FONT_SIZE = 16;

    explicit AbilityFlyOut(Game& game);
    const char* type_name() const override { return "AbilityFlyOut"; }

    eng::Label* title() const { return title_; }
    eng::Label* description() const { return description_; }

protected:
    void ready() override;

private:
    void on_item_ability_hover(const std::string& ability_name, const std::string& description);

    eng::Label* title_ = nullptr;
    eng::Label* description_ = nullptr;
};

}  // namespace game
