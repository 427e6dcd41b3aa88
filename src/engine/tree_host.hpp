#pragma once
// Tree-level timers and tweens live on after their handles are dropped: the tree's host keeps them
// and advances them in the timers phase until they end. One host per tree, gone with the tree.
#include <memory>

#include "engine/scene_tree.hpp"

namespace eng::detail {

// Frame times are sums of 1/60 steps; without a little slack a 0.5 s timer would miss frame 30.
constexpr double TIME_EPSILON = 1e-9;

class Hosted {
public:
    virtual ~Hosted() = default;
    // One frame of the timers phase; returns false once the item has ended and may be let go.
    virtual bool host_advance(double delta, bool paused) = 0;
    // The tree is going away: end without firing anything.
    virtual void host_detach() = 0;
};

// Hands `item` to `tree`. It is first advanced by the frame after the one running now, so time
// counts from the moment it was made. False (and nothing kept) when the tree is shutting down.
bool host_in_tree(SceneTree& tree, std::shared_ptr<Hosted> item);

}  // namespace eng::detail
