// A floor the generator refuses never leaves the player under a closed wipe: a size it does not
// take is rebuilt as the fallback floor of the nearest size, and a floor that cannot stand at all
// (here: every room refused) returns the player to the village with the wipe open.
#include <gtest/gtest.h>

#include "dungeon/dungeon_map_scene.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;

// A floor root whose rooms can never be built.
class RefusingFloorRoot final : public game::FloorRoot {
public:
    using game::FloorRoot::FloorRoot;
    bool can_build(const std::string&) override { return false; }
    bool add_chunk(int, int, const std::string&, const std::string&) override { return false; }
};

class RefusingDungeonMap final : public game::DungeonMapScene {
public:
    RefusingDungeonMap(game::Game& game, game::FloorServices& floor) : game_(game), floor_(floor) {}
    std::unique_ptr<game::FloorRoot> instantiate() override {
        return std::make_unique<RefusingFloorRoot>(game_, floor_);
    }

private:
    game::Game& game_;
    game::FloorServices& floor_;
};

TEST(RefusedFloor, ASizeTheGeneratorRefusesIsBuiltAsTheFallbackFloorOfTheNearestSize) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.driver->clear_events();
    w.driver->console().clear();
    w.bus().circle_wipe_in.emit();
    w.screen()->load_dungeon_map_with_seed(77, 9);
    ASSERT_TRUE(w.until_explore()) << w.driver->console().text();
    EXPECT_TRUE(w.driver->console().contains("refused a floor of size 9"));
    EXPECT_EQ(w.manager().current_map_size, 7);
    ASSERT_NE(w.lit_floor(), nullptr);
    EXPECT_TRUE(w.lit_floor()->floor_complete());
    EXPECT_TRUE(w.driver->saw_in_order({"dungeon_generate_complete", "circle_wipe_out_finished"}));
}

TEST(RefusedFloor, AFloorThatCannotStandReturnsThePlayerToTheVillageWithTheWipeOpen) {
    ScreenWorld w;
    w.progress().tutorial_floor_complete = true;
    w.progress().tutorial_npc_intro_dialogue_finished = true;
    w.progress().v1_current_floor = 3;
    w.manager().set_hero();
    RefusingDungeonMap refusing(w.game(), w.services.floor());
    auto made = std::make_unique<game::MainGameScreen>(w.game(), *w.services.parts(), refusing, *w.services.theme(),
                                                       *w.services.floor_events());
    game::MainGameScreen* screen = static_cast<game::MainGameScreen*>(w.driver->root()->add_child(std::move(made)));
    // Neither flag: straight into a new floor, behind a closed wipe.
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 60.0))
        << w.driver->console().text();
    ASSERT_TRUE(w.until_explore());
    EXPECT_TRUE(w.driver->console().contains("returning to the village"));
    EXPECT_FALSE(w.driver->saw("dungeon_generate_complete"));
    EXPECT_TRUE(w.driver->saw_in_order({"circle_wipe_in", "circle_wipe_in_finished", "load_village_screen",
                                        "village_screen_loaded", "circle_wipe_out", "circle_wipe_out_finished"}));
    EXPECT_EQ(w.manager().current_screen(), game::Screen::VILLAGE);
    w.driver->step();
    EXPECT_FALSE(screen->has_floor());
}

}  // namespace
