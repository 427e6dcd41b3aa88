// The villagers' shops reached the way a player reaches them: from their characters in the village.
#include <gtest/gtest.h>

#include "core/c_pan.hpp"
#include "core/wallet.hpp"
#include "village/shops/bonfire_shop.hpp"
#include "village/shops/consumable_shop.hpp"
#include "village/shops/upgrade_shop.hpp"
#include "village_world.hpp"

namespace {

using village_test::VillageWorld;
using State = game::GameState::State;

// `Shop` must be the class this vendor opens, as the overlay is looked up by that type. A failed
// ASSERT leaves only this call, and the test goes on to the next vendor.
template <class Shop>
void open_and_leave(VillageWorld& w, std::string_view vendor) {
    SCOPED_TRACE(std::string(vendor));
    w.village()->actor(vendor)->_interact();
    w.driver->run_for(w.game().c_pan().overlay_woosh_duration + 0.05);
    Shop* shop = w.overlay<Shop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(w.state(), State::VENDOR);
    shop->close();
    ASSERT_TRUE(w.driver->run_until([&] { return w.state() == State::EXPLORE; }, 5.0));
    // The state can be EXPLORE while the overlay is still in the tree, so one more frame passes
    // before the check that it is gone.
    w.driver->step();
    EXPECT_EQ(w.overlay<Shop>(), nullptr);
}

TEST(ShopsInTheVillage, TheVillagersOpenTheirShopsAndThePlayIsBackAfter) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(6));
    w.game().wallet().set_gold(500);
    // The three visits share one world, so each starts from the play the one before handed back.
    open_and_leave<game::ConsumableShop>(w, "Bagman");
    open_and_leave<game::BonfireShop>(w, "Bonfire");
    open_and_leave<game::UpgradeShop>(w, "ItemUpgrade");
}

}  // namespace
