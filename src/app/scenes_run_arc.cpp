#include "app/scene_registry.hpp"

namespace app {

void register_run_arc_scenes(SceneContext&) {}

}  // namespace app
