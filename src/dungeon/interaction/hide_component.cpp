/*
 * Connects the area's entered and exited signals to hiding and showing the canvas item, letting
 * through only bodies that InteractComponent::is_hero accepts.
 */
#include "dungeon/interaction/hide_component.hpp"

#include "dungeon/interaction/interact_component.hpp"
#include "engine/area.hpp"
#include "engine/canvas_item.hpp"

namespace game {

HideComponent::HideComponent(eng::CanvasItem* node, eng::Area2D* shape)
    : eng::Node("HideComponent"), node(node), shape(shape) {
    InteractComponent::watch_hero_body(*shape);
    shape->area_entered.connect(
        [this](eng::Area2D* body) {
            // `this->` reaches the member; the bare name would mean the constructor's parameter,
            // which the lambda does not capture.
            if (InteractComponent::is_hero(body)) this->node->hide();
        },
        this);
    shape->area_exited.connect(
        [this](eng::Area2D* body) {
            if (InteractComponent::is_hero(body)) this->node->show();
        },
        this);
}

}  // namespace game
