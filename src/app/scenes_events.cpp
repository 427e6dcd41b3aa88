#include "app/scene_registry.hpp"

namespace app {

void register_event_scenes(SceneContext&) {}

}  // namespace app
