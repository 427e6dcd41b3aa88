#pragma once
// The death summary's bag until the item bag of the side bar can be placed in it: one framed slot
// per bag slot, each showing the picture of the item the hero carries there. It rebuilds from the
// hero's bag on every rebuild_item_bag, as every item bag does.
#include "engine/containers.hpp"

namespace game {

class Game;

class CarriedItemsBag final : public eng::GridContainer {
public:
    static constexpr const char* SLOT_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float SLOT_SIDE = 96;
    static constexpr float SLOT_PATCH = 12;
    static constexpr int COLUMNS = 4;
    static constexpr int SLOTS = 8;

    // The Game must outlive the bag.
    explicit CarriedItemsBag(Game& game);
    const char* type_name() const override { return "CarriedItemsBag"; }

    void rebuild();

protected:
    void ready() override;

private:
    Game& game_;
};

}  // namespace game
