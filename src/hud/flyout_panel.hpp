#pragma once
// A fly-out: a framed panel beside the frame that opens it, with a column of contents (a footer
// with the key hint may be added last). It has its own material, so it keeps the "active"
// palette while its window is in the background.
#include "engine/containers.hpp"
#include "hud/framed_panel.hpp"

namespace game {

class FlyoutPanel : public FramedPanel {
public:
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float MARGIN = 16;
    static constexpr float WIDTH = 320;
    static constexpr int SEPARATION = 8;

    explicit FlyoutPanel(std::string name);
    const char* type_name() const override { return "FlyoutPanel"; }
    eng::VBoxContainer* body() const { return body_; }

private:
    eng::VBoxContainer* body_ = nullptr;
};

}  // namespace game
