/*
 * Turns each finished dungeon into a new set of cells: the signal starts rebuild, which swaps the
 * cells, waits a frame, fills them from the floor grids, places the hero marker and then announces
 * that the minimap is set up. A player move only places the marker again. Grid positions become
 * floor positions by subtracting offset_for, in filling and marking alike, so both must use the
 * same offset.
 */
#include "hud/minimap_grid.hpp"

#include <string>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "hud/minimap_cell.hpp"

namespace game {

MinimapGrid::MinimapGrid(Game& game)
    : eng::GridContainer("MinimapGrid"), bus_(game.signal_bus()), manager_(game.game_manager()) {
    set_columns(COLUMNS);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    add_theme_constant_override("h_separation", 0);
    add_theme_constant_override("v_separation", 0);
    bus_.dungeon_generate_complete.connect([this] { on_dungeon_generate_complete(); }, this);
    bus_.player_moved.connect([this] { on_player_moved(); }, this);
}

MinimapCell* MinimapGrid::cell(int column, int row) const {
    // Columns are checked on their own because the index would wrap: column 7 of row 0 would give
    // 7, the first cell of row 1. Column 2 of row 3 gives 3 x 7 + 2 = 23.
    if (column < 0 || row < 0 || column >= COLUMNS || row >= COLUMNS) return nullptr;
    const auto index = static_cast<std::size_t>(row * COLUMNS + column);
    return index < cells_.size() ? cells_[index] : nullptr;
}

void MinimapGrid::on_dungeon_generate_complete() {
    auto task = rebuild();
    (void)task;  // owned by the grid
}

eng::Task<> MinimapGrid::rebuild() {
    // Each rebuild keeps its own number. If a second one starts during the first one's wait, the
    // counter reads 2 while the first holds 1, so only the second fills the cells and emits the
    // signal.
    const int mine = ++rebuilds_;
    replace_cells();
    // The old cells go at the end of this frame; the new ones are filled once they are alone.
    co_await eng::next_frame();
    if (mine != rebuilds_) co_return;
    // The marker has to follow in this same frame, because the cells filled here look for it one
    // frame later to decide about their stairs icon.
    fill_cells();
    place_player_marker();
    bus_.dungeon_minimap_setup_complete.emit();
}

void MinimapGrid::replace_cells() {
    for (MinimapCell* old : cells_) {
        old->clear_all();
        old->hide();  // out of the layout until it is freed
        old->queue_free();
    }
    cells_.clear();
    set_columns(COLUMNS);
    for (int i = 0; i < CELL_COUNT; ++i) {
        auto* cell = add<MinimapCell>("MinimapChunk" + std::to_string(i));
        cell->set_custom_minimum_size({CELL_SIDE, CELL_SIDE});
        cell->set_display_size(CELL_SIDE);
        cells_.push_back(cell);
    }
}

void MinimapGrid::fill_cells() {
    const FloorGrids& grids = manager_.floor_grids;
    const int offset = offset_for(grids.floor_size());
    for (int row = 0; row < COLUMNS; ++row)
        for (int column = 0; column < COLUMNS; ++column) {
            MinimapCell* c = cell(column, row);
            // A floor 5 cells a side has offset 1, so grid columns 0 and 6 ask for x = -1 and x =
            // 5, outside the floor. A side of 4 also gives 1, leaving one spare column on the left
            // and two on the right.
            const int x = column - offset;
            const int y = row - offset;
            if (!grids.has_room(x, y)) {
                c->set_blank();
                continue;
            }
            c->set_not_blank();
            c->set_chunk_data(grids.pois(x, y));
        }
}

void MinimapGrid::place_player_marker() {
    // Between floors the village's own map is shown and the hero grid still holds the last floor.
    if (manager_.current_screen() == Screen::VILLAGE) return;
    const FloorGrids& grids = manager_.floor_grids;
    const int offset = offset_for(grids.floor_size());
    // The markers are cleared first since nothing records which cell showed the hero before the
    // move.
    for (MinimapCell* c : cells_) c->hide_player_marker();
    for (int row = 0; row < COLUMNS; ++row)
        for (int column = 0; column < COLUMNS; ++column)
            if (grids.has_player(column - offset, row - offset)) cell(column, row)->show_player_marker();
}

}  // namespace game
