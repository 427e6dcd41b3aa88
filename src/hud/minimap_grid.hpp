#pragma once
// The minimap: a 7 x 7 grid of cells, one per room position, with the current floor centred in it.
// It reads the floor grids the generator keeps in the run holder (no copy, no fog) and is built
// anew for every floor; dungeon_minimap_setup_complete tells the circle wipe that it is ready.
#include <vector>

#include "engine/containers.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"

namespace game {

class Game;
class GameManager;
class MinimapCell;
class SignalBus;

// Cell sides in pixels by how many cells a grid row holds.
enum class MinimapCellSize : int {
    THREE = 84,
    FOUR = 63,
    FIVE = 52,
    SIX = 42,
    SEVEN = 36,
    EIGHT = 31,
    NINE = 28,
    TEN = 25,
};

class MinimapGrid : public eng::GridContainer {
public:
    static constexpr int COLUMNS = 7;
    static constexpr int CELL_COUNT = COLUMNS * COLUMNS;
    static constexpr float CELL_SIDE = static_cast<float>(MinimapCellSize::SEVEN);

    explicit MinimapGrid(Game& game);
    const char* type_name() const override { return "MinimapGrid"; }

    // The live cells, row by row (index = row x 7 + column); empty before the first floor.
    const std::vector<MinimapCell*>& cells() const { return cells_; }
    MinimapCell* cell(int column, int row) const;

    // The column (and row) of the grid where the floor's cell 0 lands: (7 - n) / 2 for a floor n
    // cells a side.
    static int offset_for(int floor_size) { return (COLUMNS - floor_size) / 2; }

private:
    void on_dungeon_generate_complete();
    void on_player_moved() { place_player_marker(); }

    void replace_cells();
    eng::Task<> rebuild();
    void fill_cells();
    void place_player_marker();

    SignalBus& bus_;
    GameManager& manager_;
    std::vector<MinimapCell*> cells_;
    int rebuilds_ = 0;  // a rebuild that a newer one overtook stops before it fills
};

}  // namespace game
