// The minimap: built anew for each generated floor, the floor centred in the 7 x 7 grid, icons
// from the points of interest, the hero's marker following the hero's chunk.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/signal_bus.hpp"
#include "floor/floor_batch.hpp"
#include "hud_world.hpp"

using namespace game;
using hud_test::describe;
using hud_test::hero_cell;
using hud_test::HudWorld;

namespace {

// A room of a hand-made floor: its cell and its list of points of interest (nullopt: no list).
struct HandRoom {
    int x;
    int y;
    std::optional<std::vector<PoiEntry>> pois = std::vector<PoiEntry>{};
};

// Puts hand-made grids into the run holder as the generator would, the hero in `hero`; returns
// the hero grid, which the test rewrites as the generator does on each hero position report.
std::shared_ptr<PlayerGrid> put_floor(GameManager& manager, int size, const std::vector<HandRoom>& rooms,
                                      eng::Vec2i hero) {
    auto chunks = std::make_shared<ChunkGrid>(size);
    auto pois = std::make_shared<PoiGrid>(size);
    auto player = std::make_shared<PlayerGrid>(size);
    for (const HandRoom& r : rooms) {
        chunks->set(r.x, r.y, std::string("Dungeons/MapChunks/set1/chunk2ns_0"));
        pois->set(r.x, r.y, r.pois);
    }
    player->set(hero.x, hero.y, std::string(PLAYER_MARK));
    manager.floor_grids = {chunks, pois, player};
    return player;
}

}  // namespace

TEST(MinimapLayout, RealFloorsAreCentredAndEveryCellOutsideTheFloorOrWithoutARoomIsBlank) {
    struct Case {
        int seed;
        int size;
        int offset;
    };
    // The 5 x 5 floor has empty positions inside its square.
    for (const Case c : {Case{17, 3, 2}, Case{1, 5, 1}, Case{901, 7, 0}}) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " size " << c.size);
        HudWorld w;
        w.generate(c.seed, c.size);
        const FloorGrids& grids = w.manager().floor_grids;
        ASSERT_EQ(grids.floor_size(), c.size);
        ASSERT_EQ(w.grid().cells().size(), 49u);
        int empty_inside = 0;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column) {
                const MinimapCell* cell = w.grid().cell(column, row);
                const int x = column - c.offset;
                const int y = row - c.offset;
                const bool inside = x >= 0 && y >= 0 && x < c.size && y < c.size;
                if (inside && !grids.has_room(x, y)) ++empty_inside;
                EXPECT_EQ(cell->is_blank(), !grids.has_room(x, y)) << column << "," << row;
                if (!inside) {
                    EXPECT_TRUE(cell->is_blank()) << column << "," << row;
                }
            }
        if (c.size == 5) {
            EXPECT_GT(empty_inside, 0) << "choose a 5 x 5 seed with empty positions";
        }
    }
}

TEST(MinimapLayout, IconsComeFromThePointsOfInterestAndTheStairsTheHeroStartsOnHideAFrameLater) {
    HudWorld w;
    // A 5 x 5 floor (offset 1): the hero starts in (1, 1) on stairs beside a vendor and a portal;
    // other stairs, a room without a list and an unknown type show as they are.
    const auto hero_grid =
        put_floor(w.manager(), 5,
                  {
                      {.x = 1, .y = 1, .pois = std::vector<PoiEntry>{{"stairs", 1}, {"vendor", 1}, {"portal", 1}}},
                      {.x = 2, .y = 1, .pois = std::vector<PoiEntry>{{"stairs", 1}}},
                      {.x = 3, .y = 1},
                      {.x = 1, .y = 2, .pois = std::nullopt},
                      {.x = 4, .y = 4, .pois = std::vector<PoiEntry>{{"fountain", 1}, {"portal", 2}}},
                  },
                  {1, 1});
    w.bus().dungeon_generate_complete.emit();
    w.driver->step();  // the rebuild waits a frame, then fills
    EXPECT_EQ(describe(w.grid()), (std::vector<std::string>{"2,2 S V P H", "3,2 S", "4,2", "2,3", "5,5 P"}));
    w.driver->step();
    EXPECT_EQ(describe(w.grid()), (std::vector<std::string>{"2,2 V P H", "3,2 S", "4,2", "2,3", "5,5 P"}));

    // The stairs stay hidden for the rest of the floor, even once the hero leaves them.
    hero_grid->fill(std::nullopt);
    hero_grid->set(2, 1, std::string(PLAYER_MARK));
    w.bus().player_moved.emit();
    w.driver->step();
    EXPECT_EQ(describe(w.grid()), (std::vector<std::string>{"2,2 V P", "3,2 S H", "4,2", "2,3", "5,5 P"}));
}

TEST(MinimapLifecycle, SetupCompletesOneFrameAfterTheFloorWithOnlyTheNewCellsInTheGrid) {
    HudWorld w;
    const floor_test::FloorViews first = w.generate(17, 3);
    std::vector<MinimapCell*> old_cells = w.grid().cells();
    w.free_views(first);

    std::size_t children_at_setup = 0;
    bool old_cell_left = false;
    w.bus().dungeon_minimap_setup_complete.connect([&] {
        children_at_setup = w.grid().child_count();
        for (const auto& child : w.grid().children())
            for (MinimapCell* old : old_cells) old_cell_left |= child.get() == old;
    });
    w.seeded(4242, 5);
    w.driver->clear_events();
    w.add_views();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("dungeon_generate_complete"); }, 60.0));
    EXPECT_FALSE(w.driver->saw("dungeon_minimap_setup_complete")) << "not in the frame of the floor";
    w.driver->step();
    EXPECT_EQ(w.driver->count("dungeon_minimap_setup_complete"), 1u);
    EXPECT_EQ(children_at_setup, 49u);
    EXPECT_FALSE(old_cell_left);
    EXPECT_EQ(w.manager().floor_grids.floor_size(), 5);
    // The hero marker stands on the hero's chunk, alone, when the minimap reports ready.
    const eng::Vec2i hero = hero_cell(w.manager().floor_grids);
    ASSERT_NE(hero.x, -1);
    for (const MinimapCell* c : w.grid().cells())
        EXPECT_EQ(c->shows_player_marker(), c == w.grid().cell(hero.x + 1, hero.y + 1));
}

TEST(MinimapLifecycle, TheStartingRoomOfARealFloorShowsNoStairsWhileOtherStairRoomsDo) {
    HudWorld w;
    w.generate(901, 7);
    w.driver->step();
    const FloorGrids& grids = w.manager().floor_grids;
    const eng::Vec2i hero = hero_cell(grids);
    int other_stairs = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            const auto* pois = grids.pois(x, y);
            bool stairs = false;
            for (const PoiEntry& p : pois ? *pois : std::vector<PoiEntry>{}) stairs |= p.type == "stairs";
            const bool start = eng::Vec2i{x, y} == hero;
            if (start) {
                EXPECT_TRUE(stairs) << "the hero starts on stairs";
            }
            if (stairs && !start) ++other_stairs;
            EXPECT_EQ(w.grid().cell(x, y)->shows_stairs(), stairs && !start) << x << "," << y;
        }
    EXPECT_GT(other_stairs, 0);
}

TEST(MinimapHeroMarker, FollowsTheHerosChunkOnEachMoveAndIgnoresMovesInTheVillage) {
    HudWorld w;
    w.generate(4242, 5);
    const FloorGrids& grids = w.manager().floor_grids;
    std::vector<eng::Vec2i> rooms;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            if (grids.has_room(x, y) && eng::Vec2i{x, y} != hero_cell(grids)) rooms.push_back({x, y});
    ASSERT_GE(rooms.size(), 2u);
    const auto move_to = [&](eng::Vec2i room) {
        // The hero reports its position, then announces the move.
        w.bus().player_global_position.emit({room.x * 680.0f + 340, room.y * 680.0f + 340});
        w.bus().player_moved.emit();
    };
    const auto marked = [&] {
        std::vector<std::string> out;
        for (const std::string& cell : describe(w.grid()))
            if (cell.ends_with(" H")) out.push_back(cell.substr(0, cell.find(' ')));
        return out;
    };
    const auto name = [](eng::Vec2i room) { return std::to_string(room.x + 1) + "," + std::to_string(room.y + 1); };

    move_to(rooms[0]);
    EXPECT_EQ(marked(), std::vector<std::string>{name(rooms[0])});
    move_to(rooms[1]);
    EXPECT_EQ(marked(), std::vector<std::string>{name(rooms[1])});

    w.manager().set_current_screen(Screen::VILLAGE);
    move_to(rooms[0]);
    EXPECT_EQ(marked(), std::vector<std::string>{name(rooms[1])});
}
