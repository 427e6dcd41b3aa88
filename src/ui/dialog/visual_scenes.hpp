#pragma once
// The pictures a dialog may show between its text and its options (OverlayMessage::set_slot_scene),
// by the scene names callers use.
#include <memory>
#include <string_view>

#include "engine/control.hpp"

namespace game {

// "UI/OverlayMessage/VisualScenes/unlock_qboard": the quest board the tutorial's end unlocks.
inline constexpr std::string_view UNLOCK_QBOARD_SCENE = "UI/OverlayMessage/VisualScenes/unlock_qboard";
// "UI/OverlayMessage/VisualScenes/map_wiggler": a freed villager waving from its cell.
inline constexpr std::string_view MAP_WIGGLER_SCENE = "UI/OverlayMessage/VisualScenes/map_wiggler";

// "UI/OverlayMessage/VisualScenes/map_event": the creature of a random event on the map.
inline constexpr std::string_view MAP_EVENT_SCENE = "UI/OverlayMessage/VisualScenes/map_event";

// A new picture of the named scene; null, with a console error, for a scene that is not drawn.
std::unique_ptr<eng::Control> make_visual_scene(std::string_view scene);

}  // namespace game
