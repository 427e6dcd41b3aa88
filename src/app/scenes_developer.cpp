#include "app/scene_registry.hpp"

namespace app {

void register_developer_scenes(SceneContext&) {}

}  // namespace app
