#pragma once
// A plain button that carries the name of what it sells; the shops give it its behaviour.
#include <string>

#include "engine/button.hpp"

namespace game {

class ShopButton : public eng::Button {
public:
    explicit ShopButton(std::string name = "ShopButton") : eng::Button(std::move(name)) {}
    const char* type_name() const override { return "ShopButton"; }

    std::string display_name;
};

}  // namespace game
