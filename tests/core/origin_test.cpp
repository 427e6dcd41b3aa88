/*
 * Checks the origins: what each gives the hero, how one is drawn, and what is reported when
 * records or the hero are missing. OriginWorld sets up a game whose manager knows a hero with
 * inventories. Drawing and giving are separate steps: roll_origin or a new run sets
 * current_origin, and apply_origin later hands over its gift. Tests that need a certain origin set
 * current_origin directly, while those about the draw queue numbers in a scripted generator.
 */
#include "core/origin_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/hero_fighter.hpp"
#include "core/inventory.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "game_fixture.hpp"
#include "temp_res.hpp"

using namespace game;
using GlobalEnums::ConsumableItem;

namespace {

// A game whose run holder holds a hero with its inventories.
struct OriginWorld {
    test::GameFixture f;
    std::shared_ptr<HeroFighter> hero;

    // The hero is handed to the game manager last, with its inventories in place. Gifts of
    // consumables end up in consumable_inventory, so it has to exist before apply_origin runs.
    OriginWorld() {
        hero = std::make_shared<HeroFighter>(f.game->resources());
        hero->inventory = std::make_shared<Inventory>();
        hero->class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        hero->consumable_inventory = std::make_shared<ConsumableInventory>();
        f.manager().hero = hero;
    }
    OriginManager& origins() { return f.game->origin_manager(); }
    // Finds an origin by its name key, so "banker" matches "origin_banker_name". A misspelt record
    // name adds a test failure and returns null.
    std::shared_ptr<const Origin> origin(std::string_view record) {
        for (const auto& o : origins().origins)
            if (o->name == "origin_" + std::string(record) + "_name") return o;
        ADD_FAILURE() << "no origin " << record;
        return nullptr;
    }
};

TEST(Origins, EachGivesItsGift) {
    struct Row {
        const char* record;
        int gold;  // added to what the purse held
        std::map<ConsumableItem, int> consumables;
        int max_hp_buff;                     // the baker's run-long buff
        std::vector<std::string> announced;  // bus events, in order
    };
    // Consumables are announced one by one, so two keys mean two events. The baker's buff triggers
    // neither of the events that are logged.
    const std::vector<Row> rows = {
        {"banker", 200, {}, 0, {"gold_gain"}},
        {"locksmith", 0, {{ConsumableItem::BASIC_KEY, 2}}, 0, {"use_consumable", "use_consumable"}},
        {"alchemist", 0, {{ConsumableItem::HEALING_POTION, 2}}, 0, {"use_consumable", "use_consumable"}},
        {"baker", 0, {}, 5, {}},
        {"lamplighter", 0, {{ConsumableItem::EXTRA_TORCH, 1}}, 0, {"use_consumable"}},
        {"portal_technition", 0, {{ConsumableItem::PORTAL, 1}}, 0, {"use_consumable"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        OriginWorld w;
        // A purse that is not empty tells adding from setting: the banker must end at 215, not
        // 200. It is filled before the observer is attached, so this change cannot enter the log.
        w.f.game->wallet().set_gold(15);
        w.hero->calc_modified_stats();
        const int max_hp = w.hero->modified_stats->max_hp;
        w.origins().current_origin = w.origin(row.record);
        std::vector<std::string> log;
        auto links = w.f.game->signal_bus().observe_all([&](std::string_view name) {
            if (name == "gold_gain" || name == "use_consumable") log.emplace_back(name);
        });

        w.origins().apply_origin();

        EXPECT_EQ(w.f.game->wallet().gold(), 15 + row.gold);
        for (ConsumableItem kind : {ConsumableItem::BASIC_KEY, ConsumableItem::HEALING_POTION,
                                    ConsumableItem::EXTRA_TORCH, ConsumableItem::PORTAL}) {
            // Kinds the row does not mention must stay at zero, so a gift of the wrong item is
            // caught too.
            const auto it = row.consumables.find(kind);
            EXPECT_EQ(w.hero->consumable_inventory->get_item_count(kind), it == row.consumables.end() ? 0 : it->second)
                << to_string(kind);
        }
        // The test does not recalculate the stats after the gift, so apply_origin has to leave
        // modified_stats up to date with the new buff.
        EXPECT_EQ(w.hero->modified_stats->max_hp, max_hp + row.max_hp_buff);
        if (row.max_hp_buff) {
            ASSERT_EQ(w.hero->buffs.size(), 1u);
            const Buff::Stats& b = w.hero->buffs.front().buff_stats;
            EXPECT_EQ(b.name, "Origin_hp_buff");
            EXPECT_EQ(b.display_name, "origin_baker_name");
            EXPECT_EQ(b.max_hp, 5);
            EXPECT_FALSE(b.unique);
            EXPECT_EQ(b.min_attack + b.max_attack + b.max_armor + b.speed, 0);
        } else {
            EXPECT_TRUE(w.hero->buffs.empty());
        }
        EXPECT_EQ(log, row.announced);
    }
}

// The limit holds for each potion, not for the gift as a whole: from 98, the first is added and
// the second dropped.
TEST(Origins, GiftsObeyTheStockLimitAndStack) {
    OriginWorld w;
    w.hero->consumable_inventory->set_item_count(ConsumableItem::HEALING_POTION, 98);
    w.origins().current_origin = w.origin("alchemist");
    w.origins().apply_origin();
    EXPECT_EQ(w.hero->consumable_inventory->get_item_count(ConsumableItem::HEALING_POTION), 99)
        << "the second potion is refused";

    // The baker's buff is not unique: applied twice (never in play), it counts twice.
    w.hero->calc_modified_stats();
    const int max_hp = w.hero->modified_stats->max_hp;
    w.origins().current_origin = w.origin("baker");
    w.origins().apply_origin();
    w.origins().apply_origin();
    EXPECT_EQ(w.hero->buffs.size(), 2u);
    EXPECT_EQ(w.hero->modified_stats->max_hp, max_hp + 10);
}

TEST(Origins, DrawnUniformlyInTheirOrderAndRolledByEachNewRun) {
    OriginWorld w;
    OriginManager& manager = w.origins();
    ASSERT_EQ(manager.origins.size(), OriginManager::ORIGIN_PATHS.size());
    const std::vector<std::string> order = {"origin_banker_name",      "origin_locksmith_name",
                                            "origin_alchemist_name",   "origin_baker_name",
                                            "origin_lamplighter_name", "origin_portal_technition_name"};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(manager.origins[i]->name, order[i]);
    EXPECT_EQ(manager.current_origin, nullptr) << "none until the first draw";

    // Index 5 comes twice in a row because a draw may repeat the current origin.
    for (int index : {3, 0, 5, 5}) {
        w.f.rng->queue_randi_range({index});
        // Clears the recorded calls so that the next check sees the roll alone: one request for a
        // number from 0 to 5, both included, for six origins.
        w.f.rng->clear_calls();
        manager.roll_origin();
        ASSERT_NE(manager.current_origin, nullptr);
        EXPECT_EQ(manager.current_origin->name, order[static_cast<std::size_t>(index)]) << "the same may come twice";
        ASSERT_EQ(w.f.rng->calls().size(), 1u);
        EXPECT_EQ(w.f.rng->calls()[0].a, 0);
        EXPECT_EQ(w.f.rng->calls()[0].b, 5);
    }

    // The run holder's new run draws one after emptying the purse; nothing is given yet.
    w.f.game->wallet().set_gold(70);
    w.f.rng->queue_randi_range({0});
    w.f.manager().new_run();
    EXPECT_EQ(manager.current_origin->name, "origin_banker_name");
    EXPECT_EQ(w.f.game->wallet().gold(), 0);
    manager.apply_origin();
    EXPECT_EQ(w.f.game->wallet().gold(), 200) << "handed over when the class is confirmed";
}

TEST(Origins, FaultsAreReportedAndGiveNothing) {
    // Two of the six records exist. The banker has an unknown class and an unknown field, the
    // baker is correct, and the rest are missing.
    test::TempRes res;
    res.write("Characters/Heroes/Origins/Resources/banker.json",
              R"({"record": "Origin", "class": "BankersOrigin", "name": "origin_banker_name", "colour": 3})");
    res.write("Characters/Heroes/Origins/Resources/baker.json",
              R"({"record": "Origin", "class": "BakerOrigin", "name": "origin_baker_name"})");
    test::GameFixture f;
    ResourceCache cache(res.root());
    eng::ScriptedRng rng(3);
    eng::ConsoleCapture console;
    // The records are read in the constructor, so the console capture has to exist before it. The
    // last argument supplies the hero and returns null here, which the later apply_origin call
    // depends on.
    OriginManager manager(cache, rng, f.game->wallet(), [] { return nullptr; });
    EXPECT_TRUE(console.contains("names no origin class (\"BankersOrigin\")"));
    EXPECT_TRUE(console.contains("\"colour\" is unknown"));
    EXPECT_TRUE(console.contains("Characters/Heroes/Origins/Resources/locksmith"));
    // An origin of unknown class keeps its place in the list: the banker is at index 0 and the
    // baker at 1, the number queued below.
    ASSERT_EQ(manager.origins.size(), 2u) << "the missing four are left out of the draw";

    console.clear();
    manager.apply_origin();
    EXPECT_TRUE(console.contains("no origin was drawn")) << console.text();

    rng.queue_randi_range({1});
    manager.roll_origin();
    console.clear();
    manager.apply_origin();
    EXPECT_TRUE(console.contains("no hero to give the origin_baker_name gift to")) << console.text();

    // An origin whose class is unknown gives nothing and says so.
    HeroFighter hero(f.game->resources());
    const std::int64_t gold = f.game->wallet().gold();
    console.clear();
    // Calls the origin directly with a real hero, since the manager's null hero would stop the
    // gift earlier.
    manager.origins.front()->apply(hero, f.game->wallet());
    EXPECT_TRUE(console.contains("Origin.apply() not overridden for origin_banker_name"));
    EXPECT_EQ(f.game->wallet().gold(), gold);

    // A root that does not exist leaves the list empty; rolling must then report it and keep
    // current_origin null instead of indexing into nothing.
    ResourceCache nothing_installed(res.outside() / "none");
    OriginManager empty(nothing_installed, rng, f.game->wallet(), [] { return nullptr; });
    console.clear();
    empty.roll_origin();
    EXPECT_EQ(empty.current_origin, nullptr);
    EXPECT_TRUE(console.contains("there is no origin to draw"));
}

}  // namespace
