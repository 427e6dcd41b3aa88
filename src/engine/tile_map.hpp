#pragma once
// Grids of tiles from an atlas picture, in layers, with per-tile custom data (walls, flags).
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
    struct Layer {
        std::string name;
        bool visible = true;
        Color modulate{};
        std::map<Vec2i, Vec2i, Vec2iLess> cells;  // coords -> atlas coords, drawn row by row
    };
    Layer* layer(int i);
    const Layer* layer(int i) const;

    std::shared_ptr<const TileSet> tile_set_;
    TextureRef texture_;
    std::vector<Layer> layers_{Layer{}};
};

}  // namespace eng
