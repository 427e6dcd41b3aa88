#include "app/scene_registry.hpp"

namespace app {

void register_title_and_menu_scenes(SceneContext&) {}

}  // namespace app
