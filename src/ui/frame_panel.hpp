#pragma once
// A margin container that draws a nine-sliced frame picture behind its children: the window of the
// dialog and the small framed panels of the main game screen. It has a material of its own, so a
// palette state given to it reaches everything inside.
#include <string>

#include "engine/containers.hpp"
#include "engine/style_box.hpp"

namespace game {

class FramePanel : public eng::MarginContainer {
public:
    // `patch` is the picture's corner size on screen; `margin` how far the children sit inside.
    FramePanel(std::string name, std::string picture, float patch, float margin);
    const char* type_name() const override { return "FramePanel"; }

    const std::string& picture() const { return style_.texture; }
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

private:
    eng::StyleBox style_;
};

}  // namespace game
