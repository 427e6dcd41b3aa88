#include "app/scene_registry.hpp"

namespace app {

void register_village_scenes(SceneContext&) {}

}  // namespace app
