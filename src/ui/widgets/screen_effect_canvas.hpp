#pragma once
// The retro display filter (scanlines and darkened corners) over the whole screen, switched on and
// off as a whole by crt_toggle. It starts off.
#include "engine/canvas.hpp"

namespace eng {
class CrtOverlay;
}

namespace game {

class SignalBus;

class ScreenEffectCanvas final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 100;  // over every screen, under the mouse pointer

    explicit ScreenEffectCanvas(SignalBus& bus);
    const char* type_name() const override { return "ScreenEffectCanvas"; }

    eng::CrtOverlay* filter() const { return filter_; }

protected:
    void ready() override;

private:
    SignalBus& bus_;
    eng::CrtOverlay* filter_ = nullptr;
};

}  // namespace game
