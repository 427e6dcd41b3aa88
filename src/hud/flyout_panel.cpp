/*
 * Builds a framed panel at least WIDTH wide whose height follows its column, and has both the
 * panel and the column ignore the mouse.
 */
#include "hud/flyout_panel.hpp"

#include <memory>

namespace game {

FlyoutPanel::FlyoutPanel(std::string name) : FramedPanel(std::move(name), PICTURE, MARGIN) {
    set_custom_minimum_size({WIDTH, 0});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_material(std::make_shared<eng::Material>());
    body_ = set_content<eng::VBoxContainer>("Body");
    body_->add_theme_constant_override("separation", SEPARATION);
    body_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

}  // namespace game
