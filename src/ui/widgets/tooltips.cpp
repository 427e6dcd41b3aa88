/*
 * Holds a tooltip and its layer by pointer plus life token, so a node freed elsewhere reads as
 * null.
 */
#include "ui/widgets/tooltips.hpp"

#include "engine/console.hpp"

namespace game {

void Tooltips::display_item_desc_tooltip(const Item*, eng::Vec2) {
    eng::log_info("Tooltips", NOTE);
}

void Tooltips::set_current(eng::Node* tooltip, eng::Node* layer) {
    tooltip_ = {tooltip, tooltip ? tooltip->life_token() : std::weak_ptr<void>()};
    layer_ = {layer, layer ? layer->life_token() : std::weak_ptr<void>()};
}

eng::Node* Tooltips::current_tooltip() const {
    return tooltip_.get();
}

eng::Node* Tooltips::current_layer() const {
    return layer_.get();
}

void Tooltips::remove_current_tooltip() {
    eng::Node* tooltip = tooltip_.get();
    eng::Node* layer = layer_.get();
    // Both must still be alive; otherwise neither is freed here.
    if (!tooltip || !layer) return;
    tooltip->queue_free();
    layer->queue_free();
    // Forgotten at once, because queue_free() only schedules the freeing.
    tooltip_ = {};
    layer_ = {};
}

}  // namespace game
