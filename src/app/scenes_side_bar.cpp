#include "app/scene_registry.hpp"

namespace app {

void register_side_bar_scenes(SceneContext&) {}

}  // namespace app
