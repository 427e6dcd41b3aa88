#pragma once
// The scenes built by the layers above the map (the side bar, the run's screens, the shop windows,
// the quest board, the menus), made by their path. A lower layer (a village actor, the main game
// screen) opens one it cannot include; the composition root fills the catalogue.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {
class Node;
}

namespace game {

class SceneCatalogue {
public:
    using Maker = std::function<std::unique_ptr<eng::Node>()>;

    // A later maker for the same path replaces the earlier one.
    void add(std::string path, Maker maker);
    bool has(std::string_view path) const;
    // A new scene, not yet in the tree; null, with a console error, for a path nobody added.
    std::unique_ptr<eng::Node> instantiate(std::string_view path) const;

private:
    std::map<std::string, Maker, std::less<>> makers_;
};

}  // namespace game
