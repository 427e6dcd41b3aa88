#pragma once
// The removal draw that thins out a floor's objects as it is built: a real number uniform in
// [1, 100]; at most `remove_chance` (percent) frees `root` at the end of the frame. A chance below 1
// never removes, 100 always does.
#include "engine/node.hpp"

namespace eng {
class Rng;
}

namespace game {

class ObjectRandomizer final : public eng::Node {
public:
    static constexpr double DEFAULT_CHANCE = 25.0;

    ObjectRandomizer(eng::Rng& rng, eng::Node* root) : eng::Node("ObjectRandomizer"), root(root), rng_(rng) {}
    const char* type_name() const override { return "ObjectRandomizer"; }

    eng::Node* root;
    double remove_chance = DEFAULT_CHANCE;

    // True when the draw frees the root.
    bool maybe_remove_object();
    // The draw itself, in [1, 100].
    static double removal_draw(eng::Rng& rng);

private:
    eng::Rng& rng_;
};

}  // namespace game
