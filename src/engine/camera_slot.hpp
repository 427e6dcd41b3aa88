#pragma once
// Where a view keeps the camera it shows its world through: each Viewport has one, and the tree
// has one for its root view. A freed camera leaves the slot empty.
#include <memory>

namespace eng {

class Camera2D;

class CameraSlot {
public:
    Camera2D* get() const { return life_.expired() ? nullptr : camera_; }
    void set(Camera2D* camera);  // null empties the slot

private:
    Camera2D* camera_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
