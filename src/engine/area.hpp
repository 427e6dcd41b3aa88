#pragma once
// PLACEHOLDER: the overlap-area system replaces this file.
namespace eng {
class SceneTree;
class AreaWorld {
public:
    explicit AreaWorld(SceneTree& tree) : tree_(tree) {}
    // Called by the frame loop once per physics tick, after the nodes' physics_process.
    void physics_tick() {}
private:
    SceneTree& tree_;
};
}  // namespace eng
