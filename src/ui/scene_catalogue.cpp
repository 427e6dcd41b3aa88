/*
 * Keeps scene makers by path and runs one on request.
 */
#include "ui/scene_catalogue.hpp"

#include "engine/console.hpp"
#include "engine/node.hpp"

namespace game {

void SceneCatalogue::add(std::string path, Maker maker) {
    makers_[std::move(path)] = std::move(maker);
}

bool SceneCatalogue::has(std::string_view path) const {
    // The map's transparent comparison looks the view up without building a string.
    return makers_.find(path) != makers_.end();
}

std::unique_ptr<eng::Node> SceneCatalogue::instantiate(std::string_view path) const {
    auto it = makers_.find(path);
    if (it == makers_.end()) {
        eng::log_error("Scenes", "no scene at " + std::string(path));
        return nullptr;
    }
    // The maker runs anew each time; nothing is cached here.
    return it->second();
}

}  // namespace game
