#pragma once
// Network answers come in real time, so tests that wait for them step the frame loop against the wall
// clock rather than the virtual one.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/scene_tree.hpp"

namespace testing_support {

// Steps 1/60 s frames (with a short sleep between them) until `done` holds or `wall_seconds` pass;
// true when it held.
inline bool pump_frames_until(eng::SceneTree& tree, const std::function<bool()>& done, double wall_seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        tree.step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
