#include "app/scene_registry.hpp"

namespace app {

void register_vendor_scenes(SceneContext&) {}

}  // namespace app
