// The dungeon objects as the hero uses them on a standing floor: each object's use, the floor's
// removal chances, and the rooms' chunk objects built as real objects. Doors and gold piles are used
// by the hero's own actor in objects_hero_test.
#include <gtest/gtest.h>

#include "app/chest_window_scene.hpp"
#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/objects/door.hpp"
#include "dungeon/objects/scenery.hpp"
#include "dungeon/objects/usable_objects.hpp"
#include "engine/scene_tree.hpp"
#include "floor/map_chunk.hpp"
#include "floor/map_markers.hpp"
#include "hud/loot/open_chest_window.hpp"
#include "object_world.hpp"

namespace {

using dungeon_test::ObjectWorld;
using Consumable = game::GlobalEnums::ConsumableItem;
using Rarity = game::GlobalEnums::ItemRarity;

// Most tests put both the object and the hero here, or offset one from the other, so moving this
// point moves them together. The torch's id is derived from it as well.
constexpr eng::Vec2 SPOT{340, 340};

TEST(DungeonObjects, TheRoomsHoldRealObjectsForTheirChunkObjects) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // One counter runs across the three groups because the loops pass without a check when a group
    // is empty. A floor may lack one kind, but with no object of the three kinds at all the final
    // check fails.
    int real = 0;
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("door")) {
        EXPECT_NE(dynamic_cast<game::Door*>(n), nullptr) << n->get_path();
        ++real;
    }
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("chest")) {
        EXPECT_NE(dynamic_cast<game::Chest*>(n), nullptr) << n->get_path();
        ++real;
    }
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("blocker")) {
        EXPECT_NE(dynamic_cast<game::BaseBlocker*>(n), nullptr) << n->get_path();
        ++real;
    }
    EXPECT_GT(real, 0);
    // No stand-in is left for a kind the objects cover.
    EXPECT_EQ(w.driver->dump_tree().find("WallTorchMarker"), std::string::npos);
    EXPECT_EQ(w.driver->dump_tree().find("kind=CHEST"), std::string::npos);
}

// Follows the switch in its two stages: using it sends the pan to the door's position, and the
// door stays shut until the arrival signal comes. No key is held at the end, so the opening does
// not depend on one.
TEST(DungeonObjects, ASwitchPansToALockedDoorAndOpensItWithoutAKey) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // Done before the test's door is placed, so the pan can have just that one door as its target.
    w.forget_floor_doors();
    auto door = std::make_unique<game::Door>(w.game(), w.theme(), false);
    // The trigger id is what ties the door to the switch. It is set while this pointer still owns
    // the door, since the move below leaves the pointer null and later checks go through `locked`.
    door->trigger_id = game::Switch::SWITCH_TRIGGER;
    auto* locked = w.place(std::move(door), {900, 900});
    auto* lever = w.place(std::make_unique<game::Switch>(w.game(), w.theme()), SPOT);
    EXPECT_TRUE(lever->is_in_group("switch"));
    eng::Vec2 panned_to{};
    w.bus().pan_to_poi.connect([&](eng::Vec2 at) { panned_to = at; }, w.holder);
    w.hero_to(SPOT);
    w.interact();
    EXPECT_EQ(panned_to, locked->global_position());
    EXPECT_EQ(w.sfx_count("interact_switch"), 1u);
    EXPECT_FALSE(locked->is_open());
    // The arrival is emitted by hand, so the opening is tied to the signal itself and not to
    // elapsed time or a camera's travel.
    w.bus().pan_to_poi_arrived_to_destination.emit();
    EXPECT_TRUE(locked->is_open());
    EXPECT_EQ(w.consumables().get_item_count(Consumable::BASIC_KEY), 0);

    // With no closed door of the trigger left, a second switch opens nothing and pans nowhere.
    auto* second = w.place(std::make_unique<game::Switch>(w.game(), w.theme()), SPOT + eng::Vec2{0, 204});
    w.hero_to(second->global_position());
    // Forgets what the first switch sent; otherwise its trigger and its pan would be counted with
    // those of the second.
    w.driver->clear_events();
    w.interact();
    EXPECT_TRUE(second->interact_component()->used());
    EXPECT_EQ(w.driver->count("trigger_activated"), 1u);
    EXPECT_EQ(w.driver->count("pan_to_poi"), 0u);
}

// The payout draw runs from 1 to 100 and is compared with running sums 40, 80, 95 and 100, which
// pay 0, 1, 2 and 5 gold. A draw of 81 is past 80 but within 95, so it pays 2. The rows sit on
// both sides of every boundary, where a comparison off by one would show.
TEST(DungeonObjects, BlockerWeightsPayByTheirRunningSums) {
    struct Row {
        int draw;
        int expect_gold;
    };
    const Row rows[] = {{.draw = 1, .expect_gold = 0},  {.draw = 40, .expect_gold = 0}, {.draw = 41, .expect_gold = 1},
                        {.draw = 80, .expect_gold = 1}, {.draw = 81, .expect_gold = 2}, {.draw = 95, .expect_gold = 2},
                        {.draw = 96, .expect_gold = 5}, {.draw = 100, .expect_gold = 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        ObjectWorld w;
        ASSERT_TRUE(w.start());
        auto* blocker = w.place(std::make_unique<game::BreakableBlocker>(w.game(), w.theme()), SPOT, 0);
        EXPECT_TRUE(blocker->is_in_group("blocker"));
        // The blocker is used from beside it, 68 units below, not from its own position as with
        // the chest or the fountain.
        w.hero_to(SPOT + eng::Vec2{0, 68});
        // The payout is measured as a difference, so gold the run already holds does not matter.
        const auto gold = w.game().wallet().gold();
        // First use: the even-odds draw says no, the blocker cracks; the second breaks it.
        w.driver->rng().queue_randi_range({1, row.draw});
        // Queued values are taken in order: the 1 goes to this use and the row's draw to the next.
        // A further integer draw in between would shift the queue and give the payout a wrong
        // number.
        w.interact();
        EXPECT_TRUE(blocker->change()->cracked());
        EXPECT_FALSE(blocker->interact_component()->used());
        w.interact();
        EXPECT_TRUE(blocker->interact_component()->used());
        EXPECT_FALSE(blocker->change()->original_sprite->is_visible());
        EXPECT_TRUE(blocker->change()->new_sprite->is_visible());
        EXPECT_EQ(w.game().wallet().gold() - gold, row.expect_gold);
        // A broken blocker keeps its group, so code that looks blockers up by group still finds it
        // and has to ask whether it is used.
        EXPECT_TRUE(blocker->is_in_group("blocker"));
    }
}

// A chest with a pool is spent on opening and passes its rarity to the window. One without a pool
// stays unused, opens no window and leaves a message in the console.
TEST(DungeonObjects, ChestsOpenTheChestWindowWithTheirRarity) {
    struct Row {
        bool rare;
        bool pool;
        bool expect_open;
        Rarity expect_rarity;
    };
    // The last row's rarity is not compared, since that check runs just for chests that open.
    const Row rows[] = {{.rare = false, .pool = true, .expect_open = true, .expect_rarity = Rarity::COMMON},
                        {.rare = true, .pool = true, .expect_open = true, .expect_rarity = Rarity::RARE},
                        {.rare = false, .pool = false, .expect_open = false, .expect_rarity = Rarity::COMMON}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "rare " << row.rare << " pool " << row.pool);
        ObjectWorld w;
        ASSERT_TRUE(w.start());
        w.game().reward_unlocks().unlock_item("Inventory/Items/Imported/iron_fan");
        auto* chest = w.place(std::make_unique<game::Chest>(w.game(), w.theme(), w.services.chest_window(), row.rare,
                                                            row.pool ? "pool" : "", row.pool ? "rare_pool" : ""),
                              SPOT);
        EXPECT_EQ(chest->rare_sprite()->is_visible(), row.rare);
        w.hero_to(SPOT);
        EXPECT_TRUE(chest->sprite()->is_visible());  // a chest does not hide on step
        w.driver->clear_events();
        w.interact();
        EXPECT_EQ(chest->interact_component()->used(), row.expect_open);
        if (row.expect_open) {
            // The real chest window, with the offers of the chest's rarity.
            game::OpenChestWindow* window = w.open_chest_window();
            // The window is dereferenced right after this, so a null must end the test here. That
            // also skips the rows still to come.
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->chest_rarity(), row.expect_rarity);
            EXPECT_EQ(window->items().size(), 3u);
            EXPECT_EQ(w.state(), game::GameState::State::LOOT);
            EXPECT_TRUE(w.driver->saw("log_event"));
            EXPECT_EQ(w.sfx_count("interact_chest"), 1u);
            EXPECT_FALSE(chest->rare_sprite()->is_visible());
            EXPECT_TRUE(chest->used_sprite()->is_visible());
        } else {
            EXPECT_EQ(w.open_chest_window(), nullptr);
            EXPECT_TRUE(w.driver->console().contains(game::Chest::EMPTY_CHEST));
        }
    }
}

TEST(DungeonObjects, ATorchGivesLightAndItsMaskLeavesTheVisibilityView) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // The id is computed from the same point the torch is placed at; change one and the other has
    // to follow. The mask is later matched to its torch by this id.
    auto* torch = w.place(
        std::make_unique<game::DungeonTorch>(w.game(), w.theme(), w.overrides(), game::torch_id_for(SPOT)), SPOT, 2);
    // The floor root moves the masks of standing torches into the visibility view.
    w.lit_floor()->reparent_torch_light_masks();
    w.driver->step();
    game::LightMask* mask = torch->light_mask();
    EXPECT_EQ(mask->id, torch->id);
    EXPECT_TRUE(w.screen()->visibility_container()->parent()->is_ancestor_of(mask));
    // Using the torch destroys the mask, so the raw pointer must not be read afterwards. The weak
    // token, taken while the mask still lives, can be asked safely whether it is gone.
    const std::weak_ptr<void> mask_life = mask->life_token();
    // Sets a known start, so the expected total is 10 plus the configured gain. Reading that gain
    // from the settings keeps the test valid when the value is tuned.
    w.game().torchlight().set_current_torchlight(10);
    w.hero_to(SPOT);
    w.interact();
    EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), 10 + w.game().c_pan().torchlight_given_by_torch);
    EXPECT_EQ(w.sfx_count("interact_torch"), 1u);
    // The mask's removal gets one frame to complete before its token is checked.
    w.driver->step();
    EXPECT_TRUE(mask_life.expired());
}

TEST(DungeonObjects, AFountainHealsTheHeroToFull) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    game::Character& hero = *w.manager().hero;
    const int max_hp = hero.modified_stats->max_hp;
    // Lowered before the listener is connected, so this change cannot be taken for the fountain's.
    // With a maximum of 50, say, the hero stands at 43 and the fountain must report 7, the amount
    // missing and not the maximum.
    hero.set_current_hp(max_hp - 7);
    // Starts at -1, which tells a signal that never came from a reported gain of 0.
    int gained = -1;
    w.bus().health_gain.connect([&](int amount) { gained = amount; }, w.holder);
    auto* fountain = w.place(std::make_unique<game::HealingFountain>(w.game(), w.theme()), SPOT);
    w.hero_to(SPOT);
    w.interact();
    EXPECT_EQ(gained, 7);
    EXPECT_EQ(hero.stats->current_hp, max_hp);
    EXPECT_TRUE(fountain->interact_component()->used());
    EXPECT_EQ(w.sfx_count("interact_heal_fountain"), 1u);
}

// A pile adds one item while fewer than 99 are held: 98 becomes 99, and 99 stays as it is with no
// event and no notification. An extra torch is taken without a notification, so that depends on
// the kind as well as on the taking.
TEST(DungeonObjects, ConsumablePilesGiveUpToNinetyNine) {
    struct Row {
        Consumable kind;
        int held;
        int expect_after;
        const char* expect_notification;  // "" for none
    };
    const Row rows[] = {
        {.kind = Consumable::BASIC_KEY,
         .held = 0,
         .expect_after = 1,
         .expect_notification = "notif_tutorial_key_found"},
        {.kind = Consumable::HEALING_POTION,
         .held = 98,
         .expect_after = 99,
         .expect_notification = "notif_tutorial_potion_found"},
        {.kind = Consumable::HEALING_POTION, .held = 99, .expect_after = 99, .expect_notification = ""},
        {.kind = Consumable::EXTRA_TORCH, .held = 3, .expect_after = 4, .expect_notification = ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << game::to_string(row.kind) << " held " << row.held);
        ObjectWorld w;
        ASSERT_TRUE(w.start());
        // Whatever the run's origin gave when its class was chosen goes first.
        w.consumables().clear_items();
        for (int i = 0; i < row.held; ++i) w.consumables().try_add_item(row.kind);
        std::vector<std::string> notes, lines;
        // Both listeners are connected after the held items were added, so the notes and lines
        // gathered here come from the pile and not from the setup.
        w.bus().show_notification.connect([&](const std::string& n) { notes.push_back(n); }, w.holder);
        w.bus().log_event.connect([&](const std::string& l) { lines.push_back(l); }, w.holder);
        auto* pile = w.place(std::make_unique<game::RandomPile>(w.game(), w.theme(), row.kind), SPOT);
        w.hero_to(SPOT);
        // Drops the events of the setup, so `add_consumable` is counted for the pile alone.
        w.driver->clear_events();
        w.interact();
        EXPECT_EQ(w.consumables().get_item_count(row.kind), row.expect_after);
        // Taken or not, the pile is spent.
        EXPECT_TRUE(pile->interact_component()->used());
        EXPECT_TRUE(pile->used_sprite()->is_visible());
        // Derived from the counts: 98 to 99 is taken, 99 to 99 is not.
        const bool taken = row.expect_after > row.held;
        EXPECT_EQ(w.driver->count("add_consumable"), taken ? 1u : 0u);
        if (taken) {
            // Stops before the first line is read when none was logged.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "Found [color=#C9D7E1]" + game::RandomPile::item_words(row.kind) + "[/color].");
        }
        if (*row.expect_notification)
            EXPECT_EQ(notes, std::vector<std::string>{row.expect_notification});
        else
            EXPECT_TRUE(notes.empty());
    }
    // The expected log line above is built with `item_words` itself, so a wrong wording would
    // match on both sides. This fixed text pins the wording down.
    EXPECT_EQ(game::RandomPile::item_words(Consumable::HEALING_POTION), "Healing Potion");
}

TEST(DungeonObjects, TheFloorsChancesDecideGoldPilesAndTorchesKeepTheirFirstDraw) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // A gold pile on a floor whose chance is 0 stays, even at a base chance of 100 and the lowest draw.
    w.overrides().overrides.gold_pile_remove_chance = 0;
    auto pile = std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides());
    // Removal is decided as the pile enters the tree, so its chance and the queued draw must both
    // be set before `add_child`.
    pile->base_removal_chance = 100;
    w.driver->rng().queue_randf({0.0});
    auto* kept = static_cast<game::GoldPile*>(w.holder->add_child(std::move(pile)));
    EXPECT_FALSE(kept->is_queued_for_deletion());
    // ... and one that ignores the floor uses its own.
    auto own = std::make_unique<game::GoldPile>(w.game(), w.theme(), w.overrides());
    // Its base chance is left at the default. The lowest draw then removes it, which the floor's
    // chance of 0, still in force, would have prevented.
    own->ignore_floor_override = true;
    w.driver->rng().queue_randf({0.0});
    // Deletion is only queued at this point, so the returned pointer can still be read within the
    // frame.
    EXPECT_TRUE(w.holder->add_child(std::move(own))->is_queued_for_deletion());

    // A torch on a floor whose torch chance is 0 can still go by its first draw.
    w.overrides().overrides.torch_remove_chance = 0;
    // Clears the record of earlier draws, so the count below covers this torch alone.
    w.driver->rng().clear_calls();
    w.driver->rng().queue_randf({0.0, 0.0});
    auto* torch = w.holder->add_child(std::make_unique<game::DungeonTorch>(w.game(), w.theme(), w.overrides(), 1));
    EXPECT_TRUE(torch->is_queued_for_deletion());
    int draws = 0;
    for (const auto& c : w.driver->rng().calls())
        if (c.kind == eng::ScriptedRng::Kind::RANDF) ++draws;
    // Both draws are made even though the first has already decided the removal. A test that
    // queues values for a torch must therefore supply two, or later draws get out of step.
    EXPECT_EQ(draws, 2);
    // The first draw now spares the torch, and the second, though the lowest possible, cannot
    // remove it because the floor's chance is 0. Together with the torch above, this shows that
    // the floor's chance governs just the second draw.
    w.driver->rng().queue_randf({0.9999, 0.0});
    auto* second = w.holder->add_child(std::make_unique<game::DungeonTorch>(w.game(), w.theme(), w.overrides(), 2));
    EXPECT_FALSE(second->is_queued_for_deletion());
}

TEST(DungeonObjects, ATorchRingShowsWhileTheViewIsNotDimmed) {
    ObjectWorld w;
    ASSERT_TRUE(w.start());
    // The ring starts hidden and waits for the signal: true shows it and false hides it, both
    // within the emit, with no frame step needed.
    auto* ring = w.holder->add<game::TorchRing>(w.game());
    EXPECT_FALSE(ring->is_visible());
    w.bus().toggle_dungeon_dim.emit(true);
    EXPECT_TRUE(ring->is_visible());
    w.bus().toggle_dungeon_dim.emit(false);
    EXPECT_FALSE(ring->is_visible());
}

}  // namespace
