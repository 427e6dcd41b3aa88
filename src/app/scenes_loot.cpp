#include "app/scene_registry.hpp"

namespace app {

void register_loot_scenes(SceneContext&) {}

}  // namespace app
