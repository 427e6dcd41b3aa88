/*
 * Sets one patch size and one margin on all four sides at construction, then draws the frame over
 * the panel's full size, margins included.
 */
#include "ui/frame_panel.hpp"

#include <memory>

#include "engine/material.hpp"

namespace game {

FramePanel::FramePanel(std::string name, std::string picture, float patch, float margin)
    : eng::MarginContainer(std::move(name)) {
    style_.texture = std::move(picture);
    style_.margins = {patch, patch, patch, patch};
    // Theme constants are whole numbers here, so a margin of 12.5 becomes 12.
    for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
        add_theme_constant_override(side, static_cast<int>(margin));
    set_material(std::make_shared<eng::Material>());
}

void FramePanel::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    style_.draw(r, xf, {{0, 0}, size()}, m);
}

}  // namespace game
