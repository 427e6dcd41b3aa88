// The map's characters as the hero meets them on a standing floor: the captive villagers and their
// rewards, the tutorial's captured bagman, the captured researcher, and the vendor's stock.
#include <gtest/gtest.h>

#include <memory>

#include "core/character_stats.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/npcs/captured_researcher.hpp"
#include "dungeon/npcs/captured_villager.hpp"
#include "dungeon/npcs/dungeon_vendor.hpp"
#include "dungeon/npcs/npc_object_factory.hpp"
#include "engine/translation.hpp"
#include "npc_world.hpp"
#include "village/shops/consumable_shop.hpp"

namespace {

using dungeon_test::NpcWorld;
using Consumable = game::GlobalEnums::ConsumableItem;
using game::CapturedVillager;

constexpr eng::Vec2 SPOT{340, 340};

// The rooms' character markers become the characters; every other object goes on down the chain.
TEST(Npcs, TheFactoryMakesACharacterForEachCharacterMarker) {
    NpcWorld w;
    ASSERT_TRUE(w.start_quiet());
    game::NpcObjectFactory factory(w.game(), w.theme(), w.services.scenes());
    struct Case {
        game::ChunkObjectKind kind;
        const char* type;  // null: left to the next factory
    };
    const std::vector<Case> cases{{game::ChunkObjectKind::VENDOR, "DungeonVendor"},
                                  {game::ChunkObjectKind::CAPTIVE, "CapturedVillager"},
                                  {game::ChunkObjectKind::RESEARCHER, "CapturedResearcher"},
                                  {game::ChunkObjectKind::CHEST, nullptr}};
    for (const Case& c : cases) {
        game::ChunkObject marker;
        marker.kind = c.kind;
        std::unique_ptr<eng::Node2D> made = factory.make_object(marker, SPOT);
        if (!c.type) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr) << c.type;
        EXPECT_STREQ(made->type_name(), c.type);
    }
}

// A deeper floor's vendor room and jail cells hold the real characters, the vendor with his stock.
TEST(Npcs, ADeeperFloorsVendorAndCaptivesAreTheRealCharacters) {
    NpcWorld w;
    w.enter(true);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
    ASSERT_TRUE(w.until_explore());
    w.bus().load_dungeon_screen.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
    // A deeper floor's size, which has room for the special rooms.
    w.screen()->load_dungeon_map_with_seed(1234, 7);
    w.driver->step();
    ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
    const std::string tree = w.driver->dump_tree();
    for (const char* kind : {"kind=VENDOR", "kind=CAPTIVE", "kind=RESEARCHER"})
        EXPECT_EQ(tree.find(kind), std::string::npos) << kind << " left as a stand-in";
    std::vector<eng::Node*> vendors = w.driver->tree().get_nodes_in_group("vendor");
    ASSERT_FALSE(vendors.empty());
    for (eng::Node* n : vendors) {
        auto* vendor = dynamic_cast<game::DungeonVendor*>(n);
        ASSERT_NE(vendor, nullptr) << n->get_path();
        EXPECT_EQ(vendor->stock.pocket_portal_stock, 2);
    }
    EXPECT_NE(tree.find("(CapturedVillager)"), std::string::npos);
}

// The reward follows the hero's health: above 0.75 of his maximum only gold or a stat, at 0.75 the
// heal too. Each is granted as the reward dialog slides out, and the villager goes home after.
TEST(Npcs, ARescueRewardsByTheHerosHealth) {
    struct Case {
        const char* name;
        double hp_share;
        std::vector<int> draws;  // rescue line, reward kind, then the kind's own pick
        CapturedVillager::RewardKind expect;
        const char* stat_field = "";  // the stat reward's field
    };
    const std::vector<Case> cases{
        {.name = "above: gold", .hp_share = 0.8, .draws = {3, 0, 7}, .expect = CapturedVillager::RewardKind::GOLD},
        {.name = "above: the second of two is the stat, never the heal",
         .hp_share = 0.8,
         .draws = {3, 1, 3},
         .expect = CapturedVillager::RewardKind::STAT,
         .stat_field = "speed"},
        {.name = "at 0.75: the heal", .hp_share = 0.75, .draws = {3, 1}, .expect = CapturedVillager::RewardKind::HEAL},
        {.name = "at 0.75: the stat",
         .hp_share = 0.75,
         .draws = {3, 2, 0},
         .expect = CapturedVillager::RewardKind::STAT,
         .stat_field = "max_hp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.start_quiet());
        w.progress().tutorial_floor_complete = true;
        game::Character& hero = w.hero();
        // A maximum that 0.75 divides exactly.
        hero.modified_stats->max_hp = 20;
        hero.stats->current_hp = static_cast<int>(20 * c.hp_share);
        const auto population = w.progress().v1_population;
        const auto gold = w.game().wallet().gold();

        auto* villager = w.place(std::make_unique<CapturedVillager>(w.game(), w.theme()), SPOT);
        // The rescued villager may be freed by the frames below; read him only while he lives.
        const std::weak_ptr<void> villager_alive = villager->life_token();
        for (int d : c.draws) w.driver->rng().queue_randi_range({d});
        w.hero_to(SPOT);
        w.interact();
        ASSERT_NE(w.dialog(), nullptr);
        EXPECT_EQ(w.dialog()->message_array().front(), "rescue_line_3");
        ASSERT_TRUE(w.answer_dialog());  // "Send them home."
        ASSERT_NE(w.dialog(), nullptr);
        const std::string page = w.dialog()->message_array().front();
        const std::string expect_page =
            c.expect == CapturedVillager::RewardKind::GOLD ? eng::tr("reward_gold", {{"amount", "100"}})
            : c.expect == CapturedVillager::RewardKind::HEAL
                ? eng::tr("reward_heal")
                : eng::tr("reward_stat", {{"stat", eng::tr(CapturedVillager::stat_key(c.stat_field))}});
        EXPECT_EQ(page, expect_page);
        EXPECT_EQ(w.driver->count("villager_rescued"), 1u);
        ASSERT_EQ(w.analytics().calls_of("write_villager_rescue").size(), 1u);
        EXPECT_EQ(w.analytics().calls_of("write_villager_rescue")[0].args, page);
        // Nothing is given while the reward dialog stands.
        EXPECT_EQ(w.game().wallet().gold(), gold);
        EXPECT_EQ(w.driver->count("health_gain"), 0u);

        ASSERT_TRUE(w.answer_dialog());
        w.driver->step();
        switch (c.expect) {
            case CapturedVillager::RewardKind::GOLD:
                EXPECT_EQ(w.game().wallet().gold(), gold + 100);
                break;
            case CapturedVillager::RewardKind::HEAL:
                EXPECT_EQ(w.driver->count("health_gain"), 1u);
                EXPECT_EQ(hero.stats->current_hp, hero.modified_stats->max_hp);
                break;
            case CapturedVillager::RewardKind::STAT: {
                ASSERT_EQ(hero.buffs.size(), 1u);
                EXPECT_EQ(hero.buffs[0].buff_stats.name, std::string("Wiggler_Buff_") + c.stat_field);
                EXPECT_EQ(hero.buffs[0].buff_stats.display_name, "text_villager_rescued");
                break;
            }
        }
        EXPECT_EQ(w.progress().v1_population, population + 1);
        EXPECT_EQ(w.progress().total_rescues_this_run, 1);
        EXPECT_TRUE(villager_alive.expired() || villager->is_queued_for_deletion());
    }
}

TEST(Npcs, TheStatLabelsFollowTheirTableAndFallBackToTheFieldName) {
    EXPECT_EQ(CapturedVillager::stat_key("max_hp"), "stat_maximum_hp");
    EXPECT_EQ(CapturedVillager::stat_key("max_attack"), "stat_maximum_attack");
    EXPECT_EQ(CapturedVillager::stat_key("torch"), "stat_torch");
    EXPECT_EQ(CapturedVillager::stat_key("max_armor"), "stat_max_armor");
}

// The tutorial's captive gives the key and completes the tutorial before the player picks the
// option; the wipe closes only after the dialog has slid out, and the village loads behind it.
TEST(Npcs, TheTutorialBagmanGivesTheKeyAndWaitsForHisDialogBeforeTheWipe) {
    NpcWorld w;
    ASSERT_TRUE(w.start_quiet());
    w.progress().tutorial_floor_complete = false;
    w.place(std::make_unique<CapturedVillager>(w.game(), w.theme()), SPOT);
    w.hero_to(SPOT);
    w.driver->clear_events();
    w.interact();
    ASSERT_NE(w.dialog(), nullptr);
    EXPECT_EQ(w.dialog()->message_array().front(), "rescue_tutorial_body");
    EXPECT_TRUE(w.progress().tutorial_floor_complete);
    EXPECT_EQ(w.consumables().get_item_count(Consumable::BASIC_KEY), 1);
    EXPECT_TRUE(w.driver->saw("rescued_tutorial_villager"));
    EXPECT_FALSE(w.driver->saw("circle_wipe_in"));

    ASSERT_TRUE(w.answer_dialog());
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("load_village_screen"); }, 10.0));
    EXPECT_TRUE(w.driver->saw_in_order(
        {"overlay_message_closed", "circle_wipe_in", "circle_wipe_in_finished", "load_village_screen"}));
    // The dialog's close set EXPLORE before the wipe began, never over the loading.
    for (const std::string& e : w.driver->events()) {
        if (e == "circle_wipe_in") break;
        EXPECT_NE(e, "load_village_screen");
    }
}

TEST(Npcs, TheResearcherTellsHisFourPagesAndGoesHomeOnce) {
    NpcWorld w;
    ASSERT_TRUE(w.start_quiet());
    const auto population = w.progress().v1_population;
    auto* researcher = w.place(std::make_unique<game::CapturedResearcher>(w.game(), w.theme()), SPOT);
    const std::weak_ptr<void> researcher_alive = researcher->life_token();
    w.hero_to(SPOT);
    w.driver->clear_events();
    w.interact();
    ASSERT_NE(w.dialog(), nullptr);
    const std::vector<std::string>& pages = w.dialog()->message_array();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages.front(), "\"You won't believe what I found down here! Powerful artifacts and forgotten magics.\"");
    EXPECT_TRUE(w.dialog()->message_title_label()->text().empty());
    // Each page read to its end and turned, the last one closing the dialog.
    for (int tries = 0; w.dialog() && !w.dialog()->closing() && tries < 20; ++tries) {
        ASSERT_TRUE(w.driver->run_until([&] { return w.dialog()->page_complete() && w.dialog_waiting(); }, 10.0));
        w.driver->tap("interact");
    }
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("load_village_screen"); }, 10.0));
    EXPECT_FALSE(w.driver->saw("circle_wipe_in"));
    EXPECT_TRUE(w.progress().saved_researcher);
    EXPECT_EQ(w.progress().v1_population, population + 1);
    EXPECT_TRUE(researcher_alive.expired() || researcher->is_queued_for_deletion());

    // Once saved, a researcher of a later floor leaves as he enters.
    NpcWorld later;
    ASSERT_TRUE(later.start_quiet());
    later.progress().saved_researcher = true;
    later.place(std::make_unique<game::CapturedResearcher>(later.game(), later.theme()), SPOT);
    later.driver->step();
    EXPECT_EQ(later.driver->dump_tree().find("CapturedResearcher"), std::string::npos);
}

// The vendor's stock falls only by his own shop's sales: two portals empty it for later visits, and
// a purchase at another shop leaves it alone.
TEST(Npcs, TheVendorsStockFallsByHisOwnShopsSalesOnly) {
    NpcWorld w;
    ASSERT_TRUE(w.start_quiet());
    auto* vendor = w.place(std::make_unique<game::DungeonVendor>(w.game(), w.theme(), w.services.scenes()), SPOT);
    EXPECT_TRUE(vendor->is_in_group("vendor"));
    w.game().wallet().set_gold(1000);
    auto open_shop = [&] {
        w.hero_to(SPOT);
        w.interact();
        w.driver->run_for(w.game().c_pan().overlay_woosh_duration + 0.05);
        return dynamic_cast<game::ConsumableShop*>(w.screen()->find_child("VendorOverlay", false));
    };
    game::ConsumableShop* shop = open_shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(w.state(), game::GameState::State::VENDOR);
    EXPECT_EQ(w.analytics().calls_of("write_vendor_visit").size(), 1u);
    EXPECT_EQ(shop->stock(0), 2);
    EXPECT_EQ(shop->stock(2), 5);
    for (int i = 0; i < 3; ++i) {
        shop->consumable_buttons()[0]->grab_focus();
        w.driver->tap("interact");
    }
    // Two portals sold; the third press is refused by the stock.
    EXPECT_EQ(w.consumables().get_item_count(Consumable::PORTAL), 2);
    EXPECT_EQ(w.game().wallet().gold(), 800);
    EXPECT_EQ(vendor->stock.pocket_portal_stock, 0);
    EXPECT_EQ(w.sfx_count("hero_move_fail"), 1u);
    // From the next frame the portal's button shows its sold-out label instead of its picture.
    w.driver->step();
    eng::Button* portals = shop->consumable_buttons()[0];
    EXPECT_TRUE(static_cast<eng::CanvasItem*>(portals->child(0))->is_visible());
    EXPECT_FALSE(static_cast<eng::CanvasItem*>(portals->find_child("Icon"))->is_visible());

    // Once his shop has closed, a sale anywhere else leaves his stock alone; nothing takes it below 0.
    shop->exit_button()->grab_focus();
    w.driver->tap("interact");
    ASSERT_TRUE(w.driver->run_until([&] { return w.state() == game::GameState::State::EXPLORE; }, 5.0));
    w.bus().purchased_consumable.emit(Consumable::BASIC_KEY);
    EXPECT_EQ(vendor->stock.basic_key_stock, 5);
    vendor->update_stock(Consumable::PORTAL);
    EXPECT_EQ(vendor->stock.pocket_portal_stock, 0);

    w.hero_to(dungeon_test::ObjectWorld::FAR_AWAY);
    w.driver->step(2);
    game::ConsumableShop* again = open_shop();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stock(0), 0);
    EXPECT_EQ(again->stock(1), 5);
}

}  // namespace
