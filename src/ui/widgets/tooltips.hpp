#pragma once
// The tooltip service, kept as an empty building block: nothing calls it yet. Showing an item's
// tooltip only leaves a console line; removing frees the tooltip shown and its layer, when set.
#include <memory>
#include <string_view>

#include "engine/math.hpp"
#include "engine/node.hpp"

namespace game {

class Item;

class Tooltips final : public eng::Node {
public:
    static constexpr std::string_view NOTE = "delete me probably";

    Tooltips() : eng::Node("Tooltips") {}
    const char* type_name() const override { return "Tooltips"; }

    void display_item_desc_tooltip(const Item* item, eng::Vec2 position);
    void remove_current_tooltip();

    // The tooltip shown and the layer it sits in; freed ones read as none.
    void set_current(eng::Node* tooltip, eng::Node* layer);
    eng::Node* current_tooltip() const;
    eng::Node* current_layer() const;

private:
    struct Held {
        eng::Node* node = nullptr;
        std::weak_ptr<void> life;
        eng::Node* get() const { return life.expired() ? nullptr : node; }
    };
    Held tooltip_;
    Held layer_;
};

}  // namespace game
