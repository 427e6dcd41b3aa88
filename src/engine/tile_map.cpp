#include "engine/tile_map.hpp"

#include <cmath>

#include <fmt/format.h>

namespace eng {

void TileMap::set_tile_set(std::shared_ptr<const TileSet> ts) {
    tile_set_ = std::move(ts);
    texture_ = tile_set_ ? TextureRef(tile_set_->texture_path()) : TextureRef();
}

int TileMap::add_layer(std::string name) {
    layers_.push_back(Layer{std::move(name)});
    return static_cast<int>(layers_.size()) - 1;
}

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

void TileMap::set_cell(int i, Vec2i coords, Vec2i atlas) {
    if (Layer* l = layer(i)) l->cells[coords] = atlas;
}
void TileMap::erase_cell(int i, Vec2i coords) {
    if (Layer* l = layer(i)) l->cells.erase(coords);
}
void TileMap::clear_layer(int i) {
    if (Layer* l = layer(i)) l->cells.clear();
}

std::optional<Vec2i> TileMap::get_cell_atlas_coords(int i, Vec2i coords) const {
    const Layer* l = layer(i);
    if (!l) return std::nullopt;
    auto it = l->cells.find(coords);
    if (it == l->cells.end()) return std::nullopt;
    return it->second;
}

const TileData* TileMap::get_cell_tile_data(int i, Vec2i coords) const {
    auto atlas = get_cell_atlas_coords(i, coords);
    if (!atlas || !tile_set_) return nullptr;
    return tile_set_->find_tile(*atlas);
}

std::vector<Vec2i> TileMap::get_used_cells(int i) const {
    std::vector<Vec2i> out;
    if (const Layer* l = layer(i))
        for (const auto& [c, a] : l->cells) out.push_back(c);
    return out;
}

Vec2i TileMap::local_to_map(Vec2 p) const {
    Vec2i ts = tile_set_ ? tile_set_->tile_size() : Vec2i{1, 1};
    return {static_cast<int>(std::floor(p.x / static_cast<float>(ts.x))),
            static_cast<int>(std::floor(p.y / static_cast<float>(ts.y)))};
}

Vec2 TileMap::map_to_local(Vec2i c) const {
    Vec2i ts = tile_set_ ? tile_set_->tile_size() : Vec2i{1, 1};
    return {(static_cast<float>(c.x) + 0.5f) * static_cast<float>(ts.x),
            (static_cast<float>(c.y) + 0.5f) * static_cast<float>(ts.y)};
}

void TileMap::draw(Renderer& r, const Transform2& xf, Color m) {
    if (!tile_set_) return;
    TextureId t = texture_.get(r);
    if (t == NO_TEXTURE) return;
    const Vec2 ts{static_cast<float>(tile_set_->tile_size().x), static_cast<float>(tile_set_->tile_size().y)};
    for (const Layer& l : layers_) {
        if (!l.visible) continue;
        Color lm = m * l.modulate;
        for (const auto& [c, a] : l.cells) {
            Rect2 src{{static_cast<float>(a.x) * ts.x, static_cast<float>(a.y) * ts.y}, ts};
            Rect2 dst{{static_cast<float>(c.x) * ts.x, static_cast<float>(c.y) * ts.y}, ts};
            r.draw_texture(t, src, xf.apply(dst), lm);
        }
    }
}

std::string TileMap::debug_properties() const {
    std::size_t cells = 0;
    for (const Layer& l : layers_) cells += l.cells.size();
    return Node2D::debug_properties() + fmt::format(" layers={} cells={}", layers_.size(), cells);
}

}  // namespace eng
