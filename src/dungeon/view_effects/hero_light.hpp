#pragma once
// The light drawn around the hero: its size follows the torchlight, in steps of 4/1280 (four pixels
// of its 1280-pixel picture). It aims at a new scale only when the rounded target changes, and then
// grows or shrinks to it over 0.3 s from the scale already reached. It stands at the hero's place
// plus the camera's step offset, so it moves in the same frame as the view.
#include <memory>
#include <string_view>

#include "dungeon/hero/hero_light_follower.hpp"
#include "engine/node2d.hpp"

namespace eng {
class Sprite;
class Tween;
}  // namespace eng

namespace game {

class GameManager;
class TorchlightManager;

class HeroLight final : public eng::Node2D, public HeroLightFollower {
public:
    static constexpr std::string_view GROUP = "hero_torch_mask";
    static constexpr std::string_view PICTURE = "Dungeons/Utilities/hero_light.png";
    static constexpr double max_texture_scale = 0.8;   // at full torchlight
    static constexpr double min_texture_scale = 0.04;  // the low end of the range
    static constexpr double SCALE_SNAP = 4.0 / 1280.0;
    static constexpr double SCALE_DURATION = 0.3;

    // Both must outlive the light.
    HeroLight(const GameManager& manager, const TorchlightManager& torchlight);
    ~HeroLight() override;
    const char* type_name() const override { return "HeroLight"; }

    // Puts the light at the hero's place plus the camera's step offset; the hero calls it at each
    // frame of its step slide.
    void sync_position() override;

    // The scale last aimed at.
    double target_scale() const { return target_scale_; }
    // The rounded scale a torchlight value aims at: a started unit counts as a whole one, and the
    // light never shrinks below 0.078125.
    static double target_scale_for(double torchlight);

    std::string debug_properties() const override;

protected:
    void process(double delta) override;

private:
    void follow_torchlight();

    const GameManager& manager_;
    const TorchlightManager& torchlight_;
    eng::Sprite* picture_ = nullptr;
    std::shared_ptr<eng::Tween> move_tween_;
    double target_scale_ = max_texture_scale;
};

}  // namespace game
