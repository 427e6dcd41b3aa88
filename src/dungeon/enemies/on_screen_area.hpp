#pragma once
// The on-screen region of the lit floor view: an area the size of the map view, carried by the
// view's camera, in the group "on_screen_area". Enemies wander only while their chase range meets it.
#include "engine/area.hpp"

namespace game {

class OnScreenArea final : public eng::Area2D {
public:
    // The map view's size (the main game screen's lit view).
    static constexpr eng::Vec2 SIZE{912, 1008};

    OnScreenArea();
    const char* type_name() const override { return "OnScreenArea"; }

protected:
    void enter_tree() override;
};

}  // namespace game
