#include "dungeon/interaction/hide_component.hpp"

#include "engine/area.hpp"
#include "engine/canvas_item.hpp"

namespace game {

namespace {
bool is_hero(const eng::Area2D* body) {
    return body && (body->is_in_group("hero") || (body->parent() && body->parent()->is_in_group("hero")));
}
}  // namespace

HideComponent::HideComponent(eng::CanvasItem* node, eng::Area2D* shape)
    : eng::Node("HideComponent"), node(node), shape(shape) {
    shape->area_entered.connect(
        [this](eng::Area2D* body) {
            if (is_hero(body)) this->node->hide();
        },
        this);
    shape->area_exited.connect(
        [this](eng::Area2D* body) {
            if (is_hero(body)) this->node->show();
        },
        this);
}

}  // namespace game
