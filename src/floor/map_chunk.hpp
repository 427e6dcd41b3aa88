#pragma once
// One room of a floor view (or a hallway piece), built from its chunk file: the map chunk root with
// its tile layer, its navigation part, and, in the lit view only, the room's objects under
// Decals, Interactables, Blockers and Spawners. The other views never hold the objects: they carry
// the room's tiles and navigation alone, so no search of the scene by group finds anything of theirs.
#include <memory>
#include <string>
#include <vector>

#include "core/floor_grids.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"
#include "engine/tile_map.hpp"
#include "floor/chunk_layout.hpp"
#include "floor/master_grid_manager.hpp"

namespace game {

class ActorMaker;
class ChunkLibrary;
class FloorServices;
class MapObjectFactory;
class SignalBus;

// A room's tile layer: its chunk layout's tiles drawn with the view's atlas, thin walls as dark edges.
// Part of the room's own node (a floor view holds a few hundred rooms; one node each is enough).
class ChunkTileLayer {
public:
    explicit ChunkTileLayer(std::shared_ptr<const ChunkLayout> layout) : layout_(std::move(layout)) {}

    void set_tileset(std::shared_ptr<const eng::TileSet> tileset);
    const std::shared_ptr<const eng::TileSet>& tileset() const { return tileset_; }
    const ChunkLayout& layout() const { return *layout_; }

    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m);

private:
    std::shared_ptr<const ChunkLayout> layout_;
    std::shared_ptr<const eng::TileSet> tileset_;
    eng::TextureRef texture_;
};

// A room's navigation part: it registers the room's walkable tiles with the world navigation grid
// once the frame the room entered in has ended (after that frame's frees, so a room of the floor
// being replaced has left before this one opens its tiles), and unregisters as the room leaves.
class ChunkManager : public eng::Object {
public:
    ChunkManager(FloorServices& services, std::shared_ptr<NavLayer> navigation_tilemap);

    // The id it registers under; "" becomes "chunk_" and a number of its own as the room enters.
    std::string chunk_id;

    void register_with_master_grid();
    std::shared_ptr<const NavLayer> get_navigation_tilemap() const { return layer_; }
    bool is_registered() const { return registered_; }

    // Called by the room as it enters and leaves the tree.
    void entered(const eng::Node2D& room);
    void exited();

private:
    eng::Task<> register_after_frame();

    MasterGridManager* grid_;
    std::weak_ptr<void> grid_life_;  // the services may go before a room left over in a dying tree
    std::shared_ptr<NavLayer> layer_;
    const eng::Node2D* room_ = nullptr;
    bool registered_ = false;
    bool pending_ = false;
};

class MapChunk : public eng::Node2D {
public:
    // The room at `layout` for a view ("lit", "mask", "fog", "minimap" or ""), with its top-left
    // corner at `origin` in its holder: its tile layer with `tileset`, its navigation child and, for
    // "lit" only, its objects: those `objects` makes, its actor spawners from `actors` when given,
    // stand-in markers for the rest.
    MapChunk(std::shared_ptr<const ChunkLayout> layout, std::string map_version, eng::Vec2 origin,
             FloorServices& services, SignalBus& bus, std::shared_ptr<const eng::TileSet> tileset,
             ActorMaker* actors = nullptr, MapObjectFactory* objects = nullptr);
    const char* type_name() const override { return "MapChunk"; }

    const std::string map_version;

    const ChunkLayout& layout() const { return *layout_; }
    const std::string& resource_path() const { return layout_->resource_path; }
    ChunkTileLayer* tile_map_layer() { return &tiles_; }
    ChunkManager* chunk_manager() { return &nav_; }
    // The holders of the lit view's objects; null in the other views.
    eng::Node2D* decals() const { return decals_; }
    eng::Node2D* interactables() const { return interactables_; }
    eng::Node2D* blockers() const { return blockers_; }
    eng::Node2D* spawners() const { return spawners_; }

    // Stairs, vendors and portals among the direct children of Interactables, in that order, one
    // entry per kind present; empty without Interactables.
    std::vector<PoiEntry> get_pois() const;
    void set_tileset(std::shared_ptr<const eng::TileSet> tileset) { tiles_.set_tileset(std::move(tileset)); }

    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override { tiles_.draw(r, xf, m); }
    std::string debug_properties() const override;

protected:
    void enter_tree() override { nav_.entered(*this); }
    void exit_tree() override { nav_.exited(); }

private:
    void add_objects(SignalBus& bus, ActorMaker* actors, MapObjectFactory* objects);

    std::shared_ptr<const ChunkLayout> layout_;
    ChunkTileLayer tiles_;
    ChunkManager nav_;
    eng::Node2D* decals_ = nullptr;
    eng::Node2D* interactables_ = nullptr;
    eng::Node2D* blockers_ = nullptr;
    eng::Node2D* spawners_ = nullptr;
};

}  // namespace game
