#pragma once
// Grids of tiles from an atlas picture, in layers, with per-tile custom data (walls, flags).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node2d.hpp"
#include "engine/sprite.hpp"

namespace eng {

struct Vec2iLess {
    bool operator()(const Vec2i& a, const Vec2i& b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

struct TileData {
    nlohmann::ordered_json custom;  // named values ("solid": true, "wall_flag": 3, ...)
    const nlohmann::ordered_json* get_custom_data(const std::string& name) const {
        auto it = custom.find(name);
        return it == custom.end() ? nullptr : &*it;
    }
};

// One atlas: a picture cut into tiles, and data per tile.
class TileSet {
public:
    TileSet(std::string texture_path, Vec2i tile_size) : texture_path_(std::move(texture_path)), tile_size_(tile_size) {}
    const std::string& texture_path() const { return texture_path_; }
    Vec2i tile_size() const { return tile_size_; }
    TileData& tile(Vec2i atlas) { return tiles_[atlas]; }
    const TileData* find_tile(Vec2i atlas) const {
        auto it = tiles_.find(atlas);
        return it == tiles_.end() ? nullptr : &it->second;
    }

private:
    std::string texture_path_;
    Vec2i tile_size_;
    std::map<Vec2i, TileData, Vec2iLess> tiles_;
};

// The cells of a grid (cells of `cell` local units, cell (0, 0) at the local origin) that meet
// `view` (target pixels) once `xf` places the grid: the first and the last column and row.
struct CellRange {
    Vec2i first;
    Vec2i last;
    bool empty() const { return last.x < first.x || last.y < first.y; }
    // The part of the range inside [first, last] too.
    CellRange clamped(Vec2i lo, Vec2i hi) const;
};
CellRange visible_cells(const Transform2& xf, Vec2 cell, const Rect2& view);

// Layers of cells drawn from one atlas. Only the cells inside what can show are drawn
// (Renderer::visible_rect), so a large map costs what the camera sees.
class TileMap : public Node2D {
public:
    using Node2D::Node2D;
    const char* type_name() const override { return "TileMap"; }

    void set_tile_set(std::shared_ptr<const TileSet> ts);
    const TileSet* tile_set() const { return tile_set_.get(); }

    int add_layer(std::string name = {});
    int layer_count() const { return static_cast<int>(layers_.size()); }
    void set_layer_visible(int layer, bool v);
    void set_layer_modulate(int layer, Color c);

    void set_cell(int layer, Vec2i coords, Vec2i atlas);
    void erase_cell(int layer, Vec2i coords);
    void clear_layer(int layer);
    std::optional<Vec2i> get_cell_atlas_coords(int layer, Vec2i coords) const;
    const TileData* get_cell_tile_data(int layer, Vec2i coords) const;
    std::vector<Vec2i> get_used_cells(int layer) const;

    // Cell <-> local position (a cell's local position is its centre).
    Vec2i local_to_map(Vec2 local) const;
    Vec2 map_to_local(Vec2i cell) const;

    void draw(Renderer& r, const Transform2& xf, Color m) override;
    std::string debug_properties() const override;

private:
    // Cells are kept in square blocks, so the cells in view are found a block row at a time.
    static constexpr int BLOCK = 16;
    static constexpr Vec2i NO_TILE{-1, -1};  // atlas coordinates are never negative
    struct Block {
        Block() { atlas.fill(NO_TILE); }
        std::array<Vec2i, BLOCK * BLOCK> atlas;  // row by row
        int used = 0;
    };
    struct Layer {
        std::string name;
        bool visible = true;
        Color modulate{};
        std::map<Vec2i, Block, Vec2iLess> blocks;  // by block coordinates, row by row
        std::size_t used = 0;
        // The cells ever set since the layer was last cleared lie within these.
        Vec2i lo{0, 0}, hi{-1, -1};
    };
    static Vec2i block_of(Vec2i cell);
    static int slot_of(Vec2i cell);
    Layer* layer(int i);
    const Layer* layer(int i) const;

    std::shared_ptr<const TileSet> tile_set_;
    TextureRef texture_;
    std::vector<Layer> layers_{Layer{}};
};

}  // namespace eng
