#pragma once
// PLACEHOLDER: the full input system replaces this file.
#include <string>

namespace eng {
class SceneTree;
class Input {
public:
    explicit Input(SceneTree& tree) : tree_(tree) {}
    // Called by the frame loop first thing each frame: updates just-pressed state and
    // dispatches queued events.
    void begin_frame() {}
private:
    SceneTree& tree_;
};
}  // namespace eng
