/*
 * Looks a scene name up in a small fixed table by exact match and builds a new texture control
 * from the matching row, which the caller then owns.
 */
#include "ui/dialog/visual_scenes.hpp"

#include <array>
#include <string>

#include "engine/console.hpp"
#include "engine/texture_rect.hpp"

namespace game {

namespace {

struct VisualScene {
    std::string_view scene;
    const char* picture;
    eng::Vec2 size;
};

constexpr std::array<VisualScene, 3> SCENES{{
    {UNLOCK_QBOARD_SCENE, "UI/OverlayMessage/VisualScenes/unlock_qboard.png", {128, 96}},
    {MAP_WIGGLER_SCENE, "UI/OverlayMessage/VisualScenes/map_wiggler.png", {128, 96}},
    {MAP_EVENT_SCENE, "UI/OverlayMessage/VisualScenes/map_event.png", {128, 96}},
}};

}  // namespace

std::unique_ptr<eng::Control> make_visual_scene(std::string_view scene) {
    for (const VisualScene& row : SCENES) {
        if (row.scene != scene) continue;
        // The control is named after the last path segment:
        // "UI/OverlayMessage/VisualScenes/map_event" gives "map_event". Without a slash, npos + 1
        // wraps to 0 and the whole name is kept.
        auto picture = std::make_unique<eng::TextureRect>(std::string(scene.substr(scene.rfind('/') + 1)));
        picture->set_texture(row.picture);
        picture->set_custom_minimum_size(row.size);
        picture->set_mouse_filter(eng::MouseFilter::IGNORE);
        return picture;
    }
    eng::log_error("UI", "no dialog picture is drawn for the scene " + std::string(scene));
    return nullptr;
}

}  // namespace game
