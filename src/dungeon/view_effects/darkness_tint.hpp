#pragma once
// The darkness of the lit floor view: a canvas-wide tint that darkens everything the view draws as
// the torchlight falls, recomputed every frame from the meter. Square-rooting the light share keeps
// the view bright for most of the meter and darkens it fast near the end; it never goes below 0.73.
#include "engine/canvas.hpp"

namespace game {

class TorchlightManager;

class DarknessTint final : public eng::CanvasTint {
public:
    static constexpr double min_darkness = 0.7;          // what a light share of 0 would give
    static constexpr double min_torchlight_ratio = 0.1;  // floor of the square-rooted share

    // The meter must outlive the tint.
    explicit DarknessTint(const TorchlightManager& torchlight);
    const char* type_name() const override { return "DarknessTint"; }

    // The brightness of a torchlight value: 1.0 at full light, 0.73 at none.
    static double brightness_for(double torchlight);

protected:
    void ready() override;
    void process(double delta) override;

private:
    void refresh();

    const TorchlightManager& torchlight_;
};

}  // namespace game
