/*
 * Stores a room's walkable cells in a dense box that grows to take in each newly painted cell.
 * Cells lie column by column, so a cell's index is its x offset times the box height plus its y
 * offset, both counted from the box corner. Painting and erasing end by recomputing the used
 * rectangle, which may be smaller than the box. Lookups treat a cell outside the box as unpainted.
 */
#include "floor/nav_layer.hpp"

#include <algorithm>
#include <cmath>

namespace game {

// Rows may differ in length. A character outside the listed ones, '0' and capital letters
// included, leaves its cell unpainted.
NavLayer NavLayer::from_rows(eng::Vec2 origin, const std::vector<std::string>& rows) {
    NavLayer layer(origin);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            int walls = -1;
            if (c == '.') walls = 0;
            if (c >= '1' && c <= '9') walls = c - '0';
            if (c >= 'a' && c <= 'f') walls = c - 'a' + 10;
            if (walls >= 0) layer.paint({static_cast<int>(x), static_cast<int>(y)}, static_cast<std::uint8_t>(walls));
        }
    }
    return layer;
}

// Painting a cell again replaces its wall flags rather than adding to them.
void NavLayer::paint(eng::Vec2i cell, std::uint8_t walls) {
    const auto inside = [&](eng::Vec2i c) {
        return c.x >= box_pos_.x && c.y >= box_pos_.y && c.x < box_pos_.x + box_size_.x &&
               c.y < box_pos_.y + box_size_.y;
    };
    if (cells_.empty() || !inside(cell)) {
        eng::Vec2i lo = cell, hi = cell;
        if (!cells_.empty()) {
            lo = {std::min(lo.x, box_pos_.x), std::min(lo.y, box_pos_.y)};
            hi = {std::max(hi.x, box_pos_.x + box_size_.x - 1), std::max(hi.y, box_pos_.y + box_size_.y - 1)};
        }
        // With a one-cell box at (2, 2), painting (0, 3) gives lo (0, 2), hi (2, 3) and size 3 x
        // 2; the old cell moves from index 0 to 4.
        const eng::Vec2i size{hi.x - lo.x + 1, hi.y - lo.y + 1};
        std::vector<std::int8_t> grown(static_cast<std::size_t>(size.x * size.y), -1);
        // A new height or corner shifts the indices, so cells are copied one by one. On the first
        // paint the old size is 0 and nothing is copied.
        for (int x = 0; x < box_size_.x; ++x)
            for (int y = 0; y < box_size_.y; ++y)
                grown[static_cast<std::size_t>((box_pos_.x + x - lo.x) * size.y + (box_pos_.y + y - lo.y))] =
                    cells_[static_cast<std::size_t>(x * box_size_.y + y)];
        cells_ = std::move(grown);
        box_pos_ = lo;
        box_size_ = size;
    }
    // The mask keeps the value within 0 to 15, so it can't be mistaken for the negative unpainted
    // mark.
    cells_[static_cast<std::size_t>((cell.x - box_pos_.x) * box_size_.y + (cell.y - box_pos_.y))] =
        static_cast<std::int8_t>(walls & 0x0F);
    recompute_used();
}

// The box keeps its size; only the used rectangle can shrink.
void NavLayer::erase(eng::Vec2i cell) {
    if (!is_painted(cell)) return;
    cells_[static_cast<std::size_t>((cell.x - box_pos_.x) * box_size_.y + (cell.y - box_pos_.y))] = -1;
    recompute_used();
}

std::optional<std::uint8_t> NavLayer::walls_at(eng::Vec2i cell) const {
    const int x = cell.x - box_pos_.x, y = cell.y - box_pos_.y;
    if (x < 0 || y < 0 || x >= box_size_.x || y >= box_size_.y) return std::nullopt;
    const std::int8_t v = cells_[static_cast<std::size_t>(x * box_size_.y + y)];
    if (v < 0) return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

int NavLayer::painted_count() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(), [](std::int8_t v) { return v >= 0; }));
}

namespace {
// Far outside any layer for positions that are not numbers or do not fit a whole number.
int to_cell(double v) {
    constexpr int NOWHERE = -(1 << 30);
    // Tested before the cast, because converting a NaN or an out-of-range double to int is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > 1.0e9) return NOWHERE;
    return static_cast<int>(std::floor(v));
}
}  // namespace

// Flooring matters left of or above the origin: 10 units left gives -0.15 and cell -1, where
// truncation would give cell 0.
eng::Vec2i NavLayer::world_to_cell(eng::Vec2 world) const {
    return {to_cell((static_cast<double>(world.x) - origin_.x) / CELL_SIZE),
            to_cell((static_cast<double>(world.y) - origin_.y) / CELL_SIZE)};
}

// Scans the whole box, since erasing an edge cell can pull the rectangle in by more than one cell.
void NavLayer::recompute_used() {
    eng::Vec2i lo{0, 0}, hi{-1, -1};
    bool any = false;
    for (int x = 0; x < box_size_.x; ++x) {
        for (int y = 0; y < box_size_.y; ++y) {
            if (cells_[static_cast<std::size_t>(x * box_size_.y + y)] < 0) continue;
            const eng::Vec2i c{box_pos_.x + x, box_pos_.y + y};
            if (!any) {
                lo = hi = c;
                any = true;
            } else {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
            }
        }
    }
    used_pos_ = any ? lo : eng::Vec2i{0, 0};
    used_size_ = any ? eng::Vec2i{hi.x - lo.x + 1, hi.y - lo.y + 1} : eng::Vec2i{0, 0};
}

}  // namespace game
