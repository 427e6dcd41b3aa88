#pragma once
// Scenery the hero walks behind: while his body is inside `shape`, `node` is hidden.
#include "engine/node.hpp"

namespace eng {
class Area2D;
class CanvasItem;
}  // namespace eng

namespace game {

class HideComponent final : public eng::Node {
public:
    // Both must outlive the component (as a rule they are its siblings or its parent); `shape` is set
    // to watch the hero's body.
    HideComponent(eng::CanvasItem* node, eng::Area2D* shape);
    const char* type_name() const override { return "HideComponent"; }

    eng::CanvasItem* const node;
    eng::Area2D* const shape;
};

}  // namespace game
