// A chest on a standing floor of the main game screen opens the real loot window, and the item taken
// there is in the hero's bag once the map has the game again.
#include <gtest/gtest.h>

#include "core/item.hpp"
#include "core/reward_unlock_manager.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/object_world.hpp"
#include "dungeon/objects/usable_objects.hpp"
#include "engine/canvas.hpp"
#include "hud/loot/open_chest_window.hpp"

namespace {

TEST(ChestOnAFloor, OpensTheLootWindowAndTheTakenItemGoesToTheBag) {
    dungeon_test::ObjectWorld w;
    ASSERT_TRUE(w.start());
    w.game().reward_unlocks().unlock_item("Inventory/Items/Imported/iron_fan");
    constexpr eng::Vec2 SPOT{340, 340};
    auto* chest = w.place(
        std::make_unique<game::Chest>(w.game(), w.theme(), w.services.chest_window(), false, "pool", "rare"), SPOT);
    w.hero_to(SPOT);
    w.interact();
    ASSERT_TRUE(chest->interact_component()->used());
    game::OpenChestWindow* window = w.open_chest_window();
    ASSERT_NE(window, nullptr);
    // Drawn over the map window's layer, not under it.
    const eng::CanvasLayer* layer = nullptr;
    for (eng::Node* n = window->parent(); n && !layer; n = n->parent()) layer = dynamic_cast<eng::CanvasLayer*>(n);
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->layer(), 1);
    EXPECT_EQ(w.state(), game::GameState::State::LOOT);
    ASSERT_TRUE(window->offer_button(0)->has_focus());
    w.driver->run_for(w.game().c_pan().overlay_woosh_duration + 0.1);

    const std::size_t carried = w.manager().hero->inventory->items.size();
    w.interact();
    ASSERT_TRUE(w.driver->run_until([&] { return w.state() == game::GameState::State::EXPLORE; }, 5.0));
    EXPECT_EQ(w.manager().hero->inventory->items.size(), carried + 1);
    EXPECT_EQ(w.manager().hero->inventory->items.back()->info.name, "item_iron_fan_name");
    w.driver->step();
    EXPECT_EQ(w.open_chest_window(), nullptr);
}

}  // namespace
