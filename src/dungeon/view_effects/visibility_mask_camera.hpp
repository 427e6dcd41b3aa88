#pragma once
// A camera of the visibility-mask view that stays on the hero's tile every frame, without the step
// offset the floor cameras slide by.
#include "engine/canvas.hpp"

namespace game {

class GameManager;

class VisibilityMaskCamera final : public eng::Camera2D {
public:
    // The run holder must outlive the camera.
    explicit VisibilityMaskCamera(const GameManager& manager);
    const char* type_name() const override { return "VisibilityMaskCamera"; }

protected:
    void process(double delta) override;

private:
    const GameManager& manager_;
};

}  // namespace game
