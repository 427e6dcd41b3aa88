/*
 * Builds the parts a pop-up is drawn with and starts its sheet loops. Both builders add a child to
 * the given parent, let the mouse pass through it and return it, so callers can go on adjusting
 * it.
 */
#include "ui/popups/popup_parts.hpp"

#include <memory>

#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace game {

eng::NinePatchRect* add_popup_window(eng::Node& parent, std::string name, eng::Rect2 rect, std::string_view picture,
                                     float margin) {
    auto* window = parent.add<eng::NinePatchRect>(std::move(name));
    window->set_material(std::make_shared<eng::Material>());
    window->set_texture(std::string(picture));
    // With the default margin of 12, the four 12 by 12 corners keep their size while the edges and
    // middle stretch to fill the rect.
    window->set_patch_margins({margin, margin, margin, margin});
    window->set_rect(rect);
    window->set_mouse_filter(eng::MouseFilter::IGNORE);
    return window;
}

eng::TextureRect* add_popup_picture(eng::Node& parent, std::string name, std::string_view picture, eng::Rect2 rect) {
    auto* p = parent.add<eng::TextureRect>(std::move(name));
    p->set_material(std::make_shared<eng::Material>());
    p->set_texture(std::string(picture));
    p->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    p->set_rect(rect);
    p->set_mouse_filter(eng::MouseFilter::IGNORE);
    return p;
}

void play_sheet_animation(eng::AnimatedSprite& sprite, const std::string& preferred) {
    const eng::SpriteFrames* frames = sprite.frames();
    if (!frames) return;
    if (frames->animation(preferred)) {
        sprite.play(preferred);
        return;
    }
    // A sheet without animations leaves the sprite as it was.
    const std::vector<std::string> names = frames->animation_names();
    if (!names.empty()) sprite.play(names.front());
}

}  // namespace game
