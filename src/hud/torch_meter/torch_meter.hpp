#pragma once
// The torch meter: the hero's torchlight as a row of 75 segments, lit yellow up to the light left
// and magenta past it, with dividers where the light tiers change (after 15 and 60 segments), and
// the icon of the light tier beside it. The meter lights up while a side window has the attention.
#include <array>
#include <memory>

#include "core/global_enums.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/containers.hpp"

namespace eng {
class AnimatedSprite;
class Material;
class TextureRect;
}  // namespace eng

namespace game {

class Game;

class TorchTierIcon : public eng::Control {
public:
    static constexpr const char* PICTURE = "UI/TorchLightMeter/torchlight_tier_icon.png";
    static constexpr eng::Vec2 SIZE{36, 36};

    explicit TorchTierIcon(Game& game);
    const char* type_name() const override { return "TorchTierIcon"; }
    eng::AnimatedSprite* sprite() const { return sprite_; }
    // "high", "mid", "low" or "none".
    static const char* animation_for(TorchlightTier tier);

private:
    eng::AnimatedSprite* sprite_ = nullptr;
};

class TorchMeter : public eng::HBoxContainer {
public:
    static constexpr int TOTAL_CROUTONS = 75;
    static constexpr std::array<int, 2> DIVIDER_POSITIONS{15, 60};
    static constexpr float DIVIDER_WIDTH = 28;
    static constexpr const char* SEGMENT_PICTURE = "UI/TorchLightMeter/assets/i3c-sprite-torch-sector.png";
    static constexpr const char* LEFT_DIVIDER_PICTURE = "UI/TorchLightMeter/assets/i3c-torch-divider-left.png";
    static constexpr const char* RIGHT_DIVIDER_PICTURE = "UI/TorchLightMeter/assets/i3c-torch-divider-right.png";
    static constexpr eng::Color LIT{1, 1, 0, 1};
    static constexpr eng::Color UNLIT{1, 0, 1, 1};

    // The Game must outlive the meter.
    explicit TorchMeter(Game& game);
    const char* type_name() const override { return "TorchMeter"; }

    eng::HBoxContainer* holder() const { return holder_; }
    TorchTierIcon* tier_icon() const { return tier_icon_; }
    const std::shared_ptr<eng::Material>& meter_material() const { return material_; }
    // How many segments of the row are lit.
    int lit_segments() const;
    void rebuild(double torchlight);

private:
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);

    eng::HBoxContainer* holder_ = nullptr;
    TorchTierIcon* tier_icon_ = nullptr;
    std::shared_ptr<eng::Material> material_;
};

}  // namespace game
