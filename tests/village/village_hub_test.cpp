// The village as the player meets it on the main game screen: what the population shows, the save
// and the clean-up of each arrival, the dimming, the walkers, the vendors' windows opened by path,
// and both ways back down.
#include <gtest/gtest.h>

#include "core/c_pan.hpp"
#include "core/game_progress.hpp"
#include "core/item.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "engine/area.hpp"
#include "engine/material.hpp"
#include "engine/random.hpp"
#include "engine/timer.hpp"
#include "village/hub/village_walker.hpp"
#include "village_world.hpp"

namespace {

using game::GameState;
using game::VillageActor;
using game::VillageScreen;
using State = GameState::State;
using village_test::VillageWorld;

// Counts the members of a group that can be drawn and are visible. Members that are not
// CanvasItems are skipped, and an unknown or empty group gives 0.
int visible_members(VillageWorld& w, std::string_view group) {
    int n = 0;
    for (eng::Node* node : w.driver->tree().get_nodes_in_group(std::string(group)))
        if (auto* item = dynamic_cast<eng::CanvasItem*>(node); item && item->is_visible()) ++n;
    return n;
}

// A vendor counts as present only if he exists, is active, is visible and his interaction area is
// watching for the hero. A vendor missing from the tree gives false, so callers need no null
// check.
bool present(VillageScreen& v, std::string_view vendor) {
    VillageActor* a = v.actor(vendor);
    return a && a->active() && a->is_visible() && a->interact_component()->area_2d()->is_monitoring();
}

TEST(VillageHub, ThePopulationShowsItsVendorsHousesAndWalkers) {
    struct Row {
        std::int64_t population;
        bool bonfire, upgrade, cultist;
        int lit, walkers;
    };
    // The bonfire comes at population 3, the upgrades at 4, the cultist at 6. Walkers are the
    // population less one; lit houses follow the same count but stop at 4, so population 6 gives 5
    // walkers and 4 lit houses.
    const Row rows[] = {
        {.population = 1, .bonfire = false, .upgrade = false, .cultist = false, .lit = 0, .walkers = 0},
        {.population = 2, .bonfire = false, .upgrade = false, .cultist = false, .lit = 1, .walkers = 1},
        {.population = 3, .bonfire = true, .upgrade = false, .cultist = false, .lit = 2, .walkers = 2},
        {.population = 4, .bonfire = true, .upgrade = true, .cultist = false, .lit = 3, .walkers = 3},
        {.population = 5, .bonfire = true, .upgrade = true, .cultist = false, .lit = 4, .walkers = 4},
        {.population = 6, .bonfire = true, .upgrade = true, .cultist = true, .lit = 4, .walkers = 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.population);
        VillageWorld w;
        ASSERT_TRUE(w.arrive(row.population));
        VillageScreen& v = *w.village();
        // The bagman does not depend on the population: he is there in each row.
        EXPECT_TRUE(present(v, "Bagman"));
        EXPECT_EQ(present(v, "Bonfire"), row.bonfire);
        EXPECT_EQ(present(v, "ItemUpgrade"), row.upgrade);
        EXPECT_EQ(present(v, "Cultist"), row.cultist);
        // Each of these houses shares its vendor's condition, so a house never stands without its
        // vendor or the other way round.
        EXPECT_EQ(v.building("VillageABuildingShop5")->is_visible(), row.bonfire);
        EXPECT_EQ(v.building("VillageABuildingShop4")->is_visible(), row.upgrade);
        EXPECT_EQ(v.building("VillageABuildingShop3")->is_visible(), row.cultist);
        EXPECT_EQ(visible_members(w, VillageScreen::LIT_GROUP), row.lit);
        EXPECT_EQ(visible_members(w, VillageScreen::WALKER_GROUP), row.walkers);
        // A rescue told to the village shows at once.
        w.progress().v1_population = 6;
        // The village takes up the new population on this signal. In the last row it is 6 already,
        // which also checks that a repeated update changes nothing.
        w.bus().pop_update.emit();
        EXPECT_TRUE(present(v, "Cultist"));
        EXPECT_EQ(visible_members(w, VillageScreen::WALKER_GROUP), 5);
    }
}

TEST(VillageHub, AFirstVisitBeforeTheTutorialShowsTheIntroductionAlone) {
    VillageWorld w;
    // The second argument leaves the tutorial unfinished, which selects the introduction.
    ASSERT_TRUE(w.arrive(1, false));
    w.driver->step();
    VillageScreen& v = *w.village();
    ASSERT_NE(v.intro_overlay(), nullptr);
    EXPECT_TRUE(v.intro_overlay()->is_visible());
    // The regular village part is absent from the tree, not just hidden, so lookups of its vendors
    // and houses give null. Code that runs on this visit has to expect that.
    EXPECT_EQ(v.after_intro(), nullptr);
    EXPECT_EQ(v.actor("QuestBoard"), nullptr);
    EXPECT_EQ(v.actor("Bagman"), nullptr);
    // With the shop absent its tiles must not stay solid either, or the hero would meet an
    // invisible wall; the grid check below tests one of them.
    EXPECT_EQ(v.building("VillageABuildingShop1Bagman"), nullptr);
    // Where the bagman's shop stood the hero may walk.
    EXPECT_FALSE(v.grid().master_astar_grid()->is_point_solid({10, 1}));
}

TEST(VillageHub, EveryArrivalSavesLeavesTheSpecialRoomAndClearsTheUpgradeOffer) {
    VillageWorld w;
    w.driver->step();
    w.manager().in_special_room = true;
    w.manager().vendor_upgrade_item = std::make_shared<game::Item>();
    // Both halves of the offer, the item and the purchased mark, are set before the arrival so
    // that their clearing can be seen.
    w.manager().vendor_upgrade_item_purchased = true;
    ASSERT_TRUE(w.arrive(1));
    // The save comes after the bag has been rebuilt, so the order is checked and not only that the
    // three happened.
    EXPECT_TRUE(w.driver->saw_in_order({"village_screen_loaded", "rebuild_item_bag", "save_game_started"}));
    EXPECT_FALSE(w.manager().in_special_room);
    EXPECT_EQ(w.manager().vendor_upgrade_item, nullptr);
    EXPECT_FALSE(w.manager().vendor_upgrade_item_purchased);
    EXPECT_EQ(w.manager().current_screen(), game::Screen::VILLAGE);
    VillageScreen& v = *w.village();
    EXPECT_TRUE(v.after_intro()->is_visible());
    EXPECT_TRUE(v.actor("QuestBoard")->is_visible());
    // Exactly one of the two village parts exists: here the regular one, on the first visit the
    // introduction.
    EXPECT_EQ(v.intro_overlay(), nullptr);
}

TEST(VillageHub, AnArrivalAfterADeathSavesHidesThePanelsClearsTheLogAndDims) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(1));
    w.manager().state.set_current_state(State::DEAD);
    // The first arrival has already saved and sent its own events; without this the checks below
    // could pass on those.
    w.driver->clear_events();
    w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::DEATH);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 5.0));
    EXPECT_TRUE(w.driver->saw_in_order({"village_screen_loaded", "set_character_panel_info_visible", "clear_log"}));
    // Checked apart from the sequence above, as its place among those events is not part of the
    // rule.
    EXPECT_TRUE(w.driver->saw("save_game_started"));
    // The dimming is gradual, so the full value is read only after its duration and a small
    // margin.
    w.driver->run_for(w.game().c_pan().ui_dim_duration + 0.1);
    EXPECT_FLOAT_EQ(w.village()->dim_progress(), 1.0f);
}

TEST(VillageHub, AfterTheLastRunsSummaryTheBoardAndTheUpgradeOfferWaitForTheWipeToOpen) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(1));
    w.progress().lastrun_displayed_stats = true;
    w.progress().steps_taken_this_run = 0;
    w.manager().vendor_upgrade_item_purchased = true;
    w.driver->clear_events();
    // Emitted after the progress fields are set, since the arrival reads them to decide whether
    // the last run's summary comes first.
    w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::STORY);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 5.0));
    // An ordinary arrival clears this mark at once. Here it must survive the loading and go only
    // when the wipe has opened.
    EXPECT_TRUE(w.manager().vendor_upgrade_item_purchased);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("circle_wipe_out_finished"); }, 10.0));
    EXPECT_FALSE(w.manager().vendor_upgrade_item_purchased);
    // The next dialog's close rebuilds the bag, once.
    w.driver->clear_events();
    w.bus().overlay_message_closed.emit();
    // The second close must find nothing left to do: the rebuild waits for one dialog only, so two
    // closes give one rebuild_item_bag.
    w.bus().overlay_message_closed.emit();
    EXPECT_EQ(w.driver->count("rebuild_item_bag"), 1u);
}

TEST(VillageHub, TheVillageDimsWhilePlayOrTheAttentionIsElsewhere) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(1));
    VillageScreen& v = *w.village();
    // Taken from the game's own setting, so the waits below follow if the duration is changed.
    const double dim = w.game().c_pan().ui_dim_duration;
    EXPECT_FLOAT_EQ(v.dim_progress(), 0.0f);
    w.manager().state.set_current_state(State::VENDOR);
    w.driver->run_for(dim / 2);
    // Halfway through, the value lies strictly between 0 and 1, which shows a gradual change and
    // not a jump.
    EXPECT_GT(v.dim_progress(), 0.0f);
    EXPECT_LT(v.dim_progress(), 1.0f);
    // The two waits add up to the full duration plus 0.05 s, so rounding to whole frames cannot
    // leave the fade just short of 1.
    w.driver->run_for(dim / 2 + 0.05);
    EXPECT_FLOAT_EQ(v.dim_progress(), 1.0f);
    w.manager().state.set_current_state(State::EXPLORE);
    w.driver->run_for(dim + 0.05);
    EXPECT_FLOAT_EQ(v.dim_progress(), 0.0f);
    // A side window takes the attention at once, and the map takes it back at once.
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::EQUIPMENT);
    // No frame runs between the signal and this check, so the value must be set within the signal
    // itself, unlike the fade that follows a change of state.
    EXPECT_FLOAT_EQ(v.dim_progress(), 1.0f);
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::DUNGEON);
    EXPECT_FLOAT_EQ(v.dim_progress(), 0.0f);
}

TEST(VillageHub, TheBoardShowsOneNotePerQuestToTake) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(1));
    const auto available = w.game().quest_manager().get_available_quests();
    // At least two, so that a note is still showing after one quest is taken.
    ASSERT_GE(available.size(), 2u);
    EXPECT_EQ(visible_members(w, VillageScreen::QBOARD_GROUP), static_cast<int>(available.size()));
    ASSERT_TRUE(w.game().quest_manager().accept_quest(available.front()));
    // The quest was taken from the manager and not through the board's window, so the test sends
    // the signal on which the village recounts its notes.
    w.bus().qboard_update.emit();
    EXPECT_EQ(visible_members(w, VillageScreen::QBOARD_GROUP), static_cast<int>(available.size()) - 1);
}

TEST(VillageHub, AWalkerStepsAtMostOneTileAndNeverIntoAWallOrABody) {
    VillageWorld w;
    // Population 6 gives five walkers, so there is a second one to serve as an obstacle below.
    ASSERT_TRUE(w.arrive(6));
    auto walkers = w.driver->tree().get_nodes_in_group(std::string(VillageScreen::WALKER_GROUP));
    ASSERT_FALSE(walkers.empty());
    auto* walker = dynamic_cast<game::VillageWalker*>(walkers.front());
    ASSERT_NE(walker, nullptr);
    // With its timer stopped the walker moves only when the test moves it; a wander of its own
    // would spoil the positions compared below.
    walker->timer()->stop();
    const float tile = VillageScreen::TILE;
    // Next to the hedge: the step into it is refused.
    walker->set_position(VillageScreen::tile_centre({1, 5}));
    // blocked() takes the position of the target tile, not a direction. From (1, 5) the tile to
    // the left is (0, 5), the hedge; the one to the right is free.
    EXPECT_TRUE(walker->blocked(walker->position() + eng::Vec2{-tile, 0}));
    EXPECT_FALSE(walker->blocked(walker->position() + eng::Vec2{tile, 0}));
    // Into a house, or into another villager.
    walker->set_position(VillageScreen::tile_centre({2, 3}));
    EXPECT_TRUE(walker->blocked(walker->position() + eng::Vec2{0, -tile}));
    auto* other = dynamic_cast<game::VillageWalker*>(walkers[1]);
    // The other villager has to stand still on (3, 3) as well, or the tile could be free again by
    // the time it is tested.
    other->timer()->stop();
    other->set_position(VillageScreen::tile_centre({3, 3}));
    // Houses are known from the grid, but a moved body is noticed only after a tick, so one has to
    // pass first.
    w.driver->step();
    EXPECT_TRUE(walker->blocked(walker->position() + eng::Vec2{tile, 0}));
    // Each wander is one tile or nothing, and its picture slides in from where it stood.
    for (int i = 0; i < 40; ++i) {
        const eng::Vec2 before = walker->position();
        walker->random_wander();
        const eng::Vec2 d = walker->position() - before;
        // The sum of both distances must equal one tile, which rules out a diagonal step: that
        // would give two tiles. No movement is also valid, as a wander towards a blocked tile is
        // refused.
        EXPECT_TRUE((d.x == 0 && d.y == 0) || (std::abs(d.x) + std::abs(d.y) == tile)) << d.x << "," << d.y;
        w.driver->run_for(0.6);
    }
}

TEST(VillageHub, TheCharactersOpenTheirWindowsByPathAndAnUnbuiltOneOnlyLogs) {
    VillageWorld w;
    // Population 6 brings in all the vendors, so none of the lookups below gives null.
    ASSERT_TRUE(w.arrive(6));
    VillageScreen& v = *w.village();
    struct Row {
        std::string_view vendor;
        std::string_view path;
    };
    const Row rows[] = {
        {.vendor = "Bagman", .path = "UI/VendorOverlays/bagman_overlay"},
        {.vendor = "Bonfire", .path = "UI/VendorOverlays/shop_bonfire"},
        {.vendor = "ItemUpgrade", .path = "UI/VendorOverlays/shop_upgrades"},
        {.vendor = "Cultist", .path = "UI/VendorOverlays/cultist_overlay"},
        {.vendor = "QuestBoard", .path = "UI/VendorOverlays/quest_board_overlay"},
    };
    for (const Row& row : rows) EXPECT_EQ(v.actor(row.vendor)->vendor_overlay_scene(), row.path);
    // The bagman lets the exits appear and remembers the talk, whatever his window.
    w.driver->clear_events();
    v.actor("Bagman")->_interact();
    // These effects must not depend on the window being opened, so they are checked before asking
    // whether the window exists.
    EXPECT_TRUE(w.progress().spoke_to_bagman_first_time_in_village);
    EXPECT_TRUE(w.driver->saw("enable_embark"));
    // Only while the scene catalogue lacks this window is the console line expected; once it is
    // there, the branch is skipped and the rest of the test still holds.
    if (!w.services.scenes().has("UI/VendorOverlays/bagman_overlay")) {
        EXPECT_TRUE(w.driver->console().contains("bagman_overlay"));
    }
    // Nothing answers outside exploration.
    w.manager().state.set_current_state(State::MESSAGE);
    // The first talk already sent enable_embark, so the events are cleared before checking that
    // the second talk sends none.
    w.driver->clear_events();
    v.actor("Bagman")->_interact();
    EXPECT_FALSE(w.driver->saw("enable_embark"));
}

TEST(VillageHub, TheHeroWalksToTheGateAndTakesTheWayDown) {
    VillageWorld w;
    ASSERT_TRUE(w.arrive(1));
    // The hero cannot walk into a house.
    w.walk("up", 6);
    // Six steps were asked for, but the hero stops at the first blocked tile and the remaining
    // ones have no effect.
    EXPECT_EQ(w.hero_tile(), (eng::Vec2i{10, 4}));  // the bagman stands in his way on tile (10, 3)
    w.walk("down", 8);
    EXPECT_EQ(w.hero_tile(), VillageScreen::EMBARK_TILE);
    w.driver->clear_events();
    w.driver->tap("interact");
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("load_dungeon_screen"); }, 5.0));
    EXPECT_TRUE(w.driver->saw("save_game_started"));
    // lit_floor() is null until the floor exists, so it is tested before floor_complete() is
    // called. Building a floor can take long, hence the wide limit.
    ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
    ASSERT_TRUE(w.until_explore());
    EXPECT_EQ(w.village(), nullptr);
}

TEST(VillageHub, APortalTripArrivesOnTheReturnExitWhichLeadsBackToTheKeptFloor) {
    VillageWorld w;
    ASSERT_TRUE(w.into_dungeon());
    EXPECT_EQ(w.village(), nullptr);
    // Kept to be compared at the end: getting the same object back shows that the floor was kept
    // during the trip and not built again.
    game::FloorRoot* floor = w.lit_floor();
    w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::PORTAL);
    ASSERT_TRUE(w.driver->run_until([&] { return w.village() != nullptr; }, 5.0));
    ASSERT_TRUE(w.until_explore());
    game::VillageExit* back = w.village()->return_exit();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w.hero_tile(), VillageScreen::HERO_ARRIVAL);
    // The hero arrives standing on the exit. The protection keeps it from taking him straight back
    // until he has stepped off.
    EXPECT_TRUE(back->spawn_protected());
    // The kept floor's things share the village's coordinates in a view of their own: the village's
    // hero standing where one of them is does not reach it.
    game::InteractComponent* floor_thing = nullptr;
    // Walks the floor's nodes with a stack of its own and stops at the first interaction that has
    // not been used. A used one would prove nothing below, as it might stay out of range for that
    // reason alone.
    std::vector<eng::Node*> stack{floor};
    while (!stack.empty() && !floor_thing) {
        eng::Node* n = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<game::InteractComponent*>(n); c && !c->used()) floor_thing = c;
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
    ASSERT_NE(floor_thing, nullptr);
    // Remembered so that the hero can be put back on the exit after the detour; the walk below
    // counts its tiles from there.
    const eng::Vec2 arrival = w.hero()->position();
    w.hero()->set_global_position(floor_thing->global_position());
    // Several ticks, so that an overlap would have had time to be noticed before the check says
    // there is none.
    w.driver->step(3);
    EXPECT_FALSE(floor_thing->in_range());
    w.hero()->set_position(arrival);
    w.driver->step(3);
    // Off it and back on: the way opens.
    w.driver->step(2);  // the hero's body is seen on it from the next tick
    w.walk("left", 1);
    EXPECT_EQ(w.hero_tile(), (eng::Vec2i{VillageScreen::HERO_ARRIVAL.x - 1, VillageScreen::HERO_ARRIVAL.y}));
    w.walk("right", 1);
    // One step off and one back end the protection; standing on the exit since the arrival did
    // not.
    EXPECT_FALSE(back->spawn_protected());
    w.driver->tap("interact");
    ASSERT_TRUE(w.driver->run_until([&] { return w.village() == nullptr; }, 10.0));
    ASSERT_TRUE(w.until_explore());
    // The same floor object as before the trip, now lit again.
    EXPECT_EQ(w.lit_floor(), floor);
}

}  // namespace
