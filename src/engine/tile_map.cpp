/*
 * Keeps each layer's cells in sparse square blocks and draws the ones in view. Setting and erasing
 * cells maintain three things together: the blocks, the counts of used cells per block and per
 * layer, and the layer's bounds. Drawing turns the visible rectangle into a cell range, clips it
 * to each layer's bounds and walks the blocks inside it; listing the used cells takes the same
 * walk over the whole bounds. Positions and atlas rectangles both scale with the tile size of the
 * current tile set.
 */
#include "engine/tile_map.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace eng {

// The cells stay as they are, since they hold only atlas coordinates; these now pick tiles from
// the new picture.
void TileMap::set_tile_set(std::shared_ptr<const TileSet> ts) {
    tile_set_ = std::move(ts);
    texture_ = tile_set_ ? TextureRef(tile_set_->texture_path()) : TextureRef();
}

// A map starts with one layer, so the first call returns 1.
int TileMap::add_layer(std::string name) {
    layers_.push_back(Layer{std::move(name)});
    return static_cast<int>(layers_.size()) - 1;
}

// Null for an index out of range, which callers treat as nothing to do. The pointer is good only
// until a layer is added, as the vector may move its elements.
TileMap::Layer* TileMap::layer(int i) {
    return i >= 0 && i < static_cast<int>(layers_.size()) ? &layers_[static_cast<std::size_t>(i)] : nullptr;
}
const TileMap::Layer* TileMap::layer(int i) const {
    return i >= 0 && i < static_cast<int>(layers_.size()) ? &layers_[static_cast<std::size_t>(i)] : nullptr;
}

void TileMap::set_layer_visible(int i, bool v) {
    if (Layer* l = layer(i)) l->visible = v;
}
void TileMap::set_layer_modulate(int i, Color c) {
    if (Layer* l = layer(i)) l->modulate = c;
}

Vec2i TileMap::block_of(Vec2i c) {
    // Division that rounds down, where plain integer division would round toward zero and put
    // cells -1 and 1 in the same block. With blocks of 16, -1 and -16 give -1, and -17 gives -2.
    const auto div = [](int v) { return v >= 0 ? v / BLOCK : -((-v + BLOCK - 1) / BLOCK); };
    return {div(c.x), div(c.y)};
}

// The index within the block, 0 to 255 for negative cells too: cell (18, 35) lies in block (1, 2)
// at 3 * 16 + 2 = 50, and cell (-1, 0) in block (-1, 0) at 15.
int TileMap::slot_of(Vec2i c) {
    const Vec2i b = block_of(c);
    return (c.y - b.y * BLOCK) * BLOCK + (c.x - b.x * BLOCK);
}

void TileMap::set_cell(int i, Vec2i coords, Vec2i atlas) {
    Layer* l = layer(i);
    if (!l) return;
    if (atlas.x < 0 || atlas.y < 0) {
        erase_cell(i, coords);  // no tile there
        return;
    }
    Block& b = l->blocks[block_of(coords)];
    Vec2i& slot = b.atlas[static_cast<std::size_t>(slot_of(coords))];
    // Replacing a tile leaves the counts alone; only a slot that was empty adds to them.
    if (slot == NO_TILE) {
        ++b.used;
        ++l->used;
    }
    slot = atlas;
    // Inverted bounds mean nothing was set since the last clear, so the first cell becomes both
    // corners.
    if (l->hi.x < l->lo.x) {
        l->lo = l->hi = coords;
    } else {
        l->lo = {std::min(l->lo.x, coords.x), std::min(l->lo.y, coords.y)};
        l->hi = {std::max(l->hi.x, coords.x), std::max(l->hi.y, coords.y)};
    }
}

// The bounds are not shrunk, so they may be wider than the cells that remain.
void TileMap::erase_cell(int i, Vec2i coords) {
    Layer* l = layer(i);
    if (!l) return;
    auto it = l->blocks.find(block_of(coords));
    if (it == l->blocks.end()) return;
    Vec2i& slot = it->second.atlas[static_cast<std::size_t>(slot_of(coords))];
    if (slot == NO_TILE) return;
    slot = NO_TILE;
    --l->used;
    // An empty block is dropped, so a stored block has at least one used cell. The slot reference
    // is dead after this.
    if (--it->second.used == 0) l->blocks.erase(it);
}

void TileMap::clear_layer(int i) {
    // Name, visibility and tint carry over; blocks, count and bounds return to their defaults.
    if (Layer* l = layer(i)) *l = Layer{std::move(l->name), l->visible, l->modulate};
}

std::optional<Vec2i> TileMap::get_cell_atlas_coords(int i, Vec2i coords) const {
    const Layer* l = layer(i);
    if (!l) return std::nullopt;
    auto it = l->blocks.find(block_of(coords));
    if (it == l->blocks.end()) return std::nullopt;
    const Vec2i a = it->second.atlas[static_cast<std::size_t>(slot_of(coords))];
    if (a == NO_TILE) return std::nullopt;
    return a;
}

// Null for an empty cell, and also for a set cell whose tile has no data in the tile set.
const TileData* TileMap::get_cell_tile_data(int i, Vec2i coords) const {
    auto atlas = get_cell_atlas_coords(i, coords);
    if (!atlas || !tile_set_) return nullptr;
    return tile_set_->find_tile(*atlas);
}

namespace {

// Visits the set cells of `blocks` within `range`, row by row within each block row.
template <class Blocks, class Visit>
void for_cells_in(const Blocks& blocks, Vec2i first_block, Vec2i last_block, const CellRange& range, int block,
                  Vec2i no_tile, const Visit& visit) {
    for (int by = first_block.y; by <= last_block.y; ++by) {
        // The map sorts by y and then x, so the blocks of one row within the range stand next to
        // each other, and missing blocks cost nothing.
        auto row_begin = blocks.lower_bound(Vec2i{first_block.x, by});
        auto row_end = row_begin;
        while (row_end != blocks.end() && row_end->first.y == by && row_end->first.x <= last_block.x) ++row_end;
        if (row_begin == row_end) continue;
        const int y0 = std::max(range.first.y, by * block), y1 = std::min(range.last.y, by * block + block - 1);
        for (int y = y0; y <= y1; ++y) {
            // Each cell row crosses all the blocks before the next row starts, so cells come out
            // by y, then by x.
            for (auto it = row_begin; it != row_end; ++it) {
                const int bx = it->first.x;
                // Columns 10 to 40 are split into 10 to 15, 16 to 31 and 32 to 40 over blocks 0, 1
                // and 2.
                const int x0 = std::max(range.first.x, bx * block), x1 = std::min(range.last.x, bx * block + block - 1);
                const Vec2i* row = &it->second.atlas[static_cast<std::size_t>((y - by * block) * block)];
                for (int x = x0; x <= x1; ++x) {
                    const Vec2i a = row[x - bx * block];
                    if (a != no_tile) visit(Vec2i{x, y}, a);
                }
            }
        }
    }
}

}  // namespace

// Ranges that do not overlap give an inverted result, so callers check empty() before using it.
CellRange CellRange::clamped(Vec2i lo, Vec2i hi) const {
    return {{std::max(first.x, lo.x), std::max(first.y, lo.y)}, {std::min(last.x, hi.x), std::min(last.y, hi.y)}};
}

CellRange visible_cells(const Transform2& xf, Vec2 cell, const Rect2& view) {
    constexpr CellRange NONE{{0, 0}, {-1, -1}};
    // A zero scale or cell size would be divided by below.
    if (xf.scale.x == 0 || xf.scale.y == 0 || cell.x <= 0 || cell.y <= 0 || view.is_empty()) return NONE;
    // The view in the grid's own units.
    const Rect2 local = Rect2{{(view.position.x - xf.origin.x) / xf.scale.x, (view.position.y - xf.origin.y) / xf.scale.y},
                              {view.size.x / xf.scale.x, view.size.y / xf.scale.y}}
                            .abs();
    // Far beyond any map: kept inside what an int holds.
    constexpr float LIMIT = 1e9f;
    // The clamp comes before the cast, because converting a float that an int cannot hold is
    // undefined.
    const auto cell_at = [&](float v, float side) {
        return static_cast<int>(std::clamp(std::floor(v / side), -LIMIT, LIMIT));
    };
    // A cell that only touches the view's far edge does not show.
    const auto last_at = [&](float v, float side) {
        return static_cast<int>(std::clamp(std::ceil(v / side) - 1, -LIMIT, LIMIT));
    };
    // At scale 2 with the origin at x = -40, a view from 0 to 320 covers local 20 to 180, which
    // with cells 16 wide is columns 1 to 11.
    return {{cell_at(local.position.x, cell.x), cell_at(local.position.y, cell.y)},
            {last_at(local.end().x, cell.x), last_at(local.end().y, cell.y)}};
}

std::vector<Vec2i> TileMap::get_used_cells(int i) const {
    std::vector<Vec2i> out;
    const Layer* l = layer(i);
    if (!l || l->used == 0) return out;
    out.reserve(l->used);
    for_cells_in(l->blocks, block_of(l->lo), block_of(l->hi), CellRange{l->lo, l->hi}, BLOCK, NO_TILE,
                 [&](Vec2i c, Vec2i) { out.push_back(c); });
    return out;
}

// Rounds down, so with tiles of 16 a position of -0.5 is in cell -1, not 0. Without a tile set a
// cell is one unit wide and high.
Vec2i TileMap::local_to_map(Vec2 p) const {
    Vec2i ts = tile_set_ ? tile_set_->tile_size() : Vec2i{1, 1};
    return {static_cast<int>(std::floor(p.x / static_cast<float>(ts.x))),
            static_cast<int>(std::floor(p.y / static_cast<float>(ts.y)))};
}

// Cell 2 with tiles of 16 gives 40, which local_to_map turns back into 2.
Vec2 TileMap::map_to_local(Vec2i c) const {
    Vec2i ts = tile_set_ ? tile_set_->tile_size() : Vec2i{1, 1};
    return {(static_cast<float>(c.x) + 0.5f) * static_cast<float>(ts.x),
            (static_cast<float>(c.y) + 0.5f) * static_cast<float>(ts.y)};
}

void TileMap::draw(Renderer& r, const Transform2& xf, Color m) {
    if (!tile_set_) return;
    const Vec2 ts{static_cast<float>(tile_set_->tile_size().x), static_cast<float>(tile_set_->tile_size().y)};
    const CellRange in_view = visible_cells(xf, ts, r.visible_rect());
    if (in_view.empty()) return;
    TextureId t = NO_TEXTURE;
    for (const Layer& l : layers_) {
        if (!l.visible || l.used == 0) continue;
        const CellRange range = in_view.clamped(l.lo, l.hi);
        if (range.empty()) continue;
        // The texture is fetched only once some layer has cells to show, and all layers share it,
        // so failing to get it ends the whole draw.
        if (t == NO_TEXTURE) t = texture_.get(r);
        if (t == NO_TEXTURE) return;
        const Color lm = m * l.modulate;
        for_cells_in(l.blocks, block_of(range.first), block_of(range.last), range, BLOCK, NO_TILE,
                     [&](Vec2i c, Vec2i a) {
                         const Rect2 src{{static_cast<float>(a.x) * ts.x, static_cast<float>(a.y) * ts.y}, ts};
                         const Rect2 dst{{static_cast<float>(c.x) * ts.x, static_cast<float>(c.y) * ts.y}, ts};
                         r.draw_texture(t, src, xf.apply(dst), lm);
                     });
    }
}

std::string TileMap::debug_properties() const {
    std::size_t cells = 0;
    for (const Layer& l : layers_) cells += l.used;
    return Node2D::debug_properties() + fmt::format(" layers={} cells={}", layers_.size(), cells);
}

}  // namespace eng
