#include <gtest/gtest.h>

#include "engine/null_renderer.hpp"
#include "engine/tile_map.hpp"

using namespace eng;

TEST(TileMap, CellsLayersAndCustomData) {
    auto ts = std::make_shared<TileSet>("Dungeons/Tiles/wall.png", Vec2i{68, 68});
    ts->tile({1, 0}).custom["solid"] = true;
    TileMap map("Map");
    map.set_tile_set(ts);
    int deco = map.add_layer("decals");
    map.set_cell(0, {2, 3}, {1, 0});
    map.set_cell(0, {0, 0}, {0, 0});
    map.set_cell(deco, {2, 3}, {0, 0});
    ASSERT_NE(map.get_cell_tile_data(0, {2, 3}), nullptr);
    EXPECT_TRUE(map.get_cell_tile_data(0, {2, 3})->get_custom_data("solid")->get<bool>());
    EXPECT_EQ(map.get_cell_tile_data(0, {0, 0}), nullptr);  // a tile with no data
    EXPECT_EQ(map.get_cell_tile_data(0, {9, 9}), nullptr);  // an empty cell
    EXPECT_EQ(map.get_used_cells(0), (std::vector<Vec2i>{{0, 0}, {2, 3}}));  // row by row
    map.erase_cell(0, {2, 3});
    EXPECT_FALSE(map.get_cell_atlas_coords(0, {2, 3}));
    EXPECT_TRUE(map.get_cell_atlas_coords(deco, {2, 3}));
    EXPECT_FALSE(map.get_cell_atlas_coords(7, {2, 3}));  // no such layer: nothing, no crash

    // Cells and positions: a cell's position is its centre; negative positions floor.
    EXPECT_EQ(map.map_to_local({1, 2}), (Vec2{102, 170}));
    EXPECT_EQ(map.local_to_map({135.9f, 68.0f}), (Vec2i{1, 1}));
    EXPECT_EQ(map.local_to_map({-1, -70}), (Vec2i{-1, -2}));

    NullRenderer r;
    map.draw(r, Transform2{}, Color{});
    EXPECT_EQ(r.draw_calls(), 2u);  // one per cell left in the visible layers
    map.set_layer_visible(deco, false);
    map.draw(r, Transform2{}, Color{});
    EXPECT_EQ(r.draw_calls(), 3u);
}
