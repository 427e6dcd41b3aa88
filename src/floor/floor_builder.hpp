#pragma once
// The floor view's side of the generator. The generator decides which room goes where; a builder
// turns those decisions into scene objects (and navigation rooms) for one view. Every call comes at
// the moment the generator decides, so a builder sees rooms come and go in the generator's order.
#include <optional>
#include <string>
#include <vector>

#include "core/floor_grids.hpp"

namespace game {

class FloorBuilder {
public:
    virtual ~FloorBuilder() = default;

    // Whether the room's scene can be made at all. Asked before a room is replaced, so that a
    // replacement whose scene is missing leaves the old room standing.
    virtual bool can_build(const std::string& path) {
        (void)path;
        return true;
    }
    // Adds the room of cell (x, y) at (680 x, 680 y), for the given view ("lit", "mask", "fog",
    // "minimap" or ""). False when its scene could not be loaded or made: the cell stays empty.
    virtual bool add_chunk(int x, int y, const std::string& path, const std::string& view) {
        (void)x, (void)y, (void)path, (void)view;
        return true;
    }
    // Takes the room of cell (x, y) out of the floor at once (it leaves the navigation grid before
    // a successor is added in its cell) and frees it at the end of the frame.
    virtual void remove_chunk(int x, int y) { (void)x, (void)y; }
    // Adds the hallway between (x, y) and its right neighbour (horizontal) or the one below.
    // False when the hallway scene is missing.
    virtual bool add_hallway(int x, int y, bool horizontal) {
        (void)x, (void)y, (void)horizontal;
        return true;
    }
    // Frees every room and hallway of the view at the end of the frame.
    virtual void clear_all() {}
    // The floor stands as it is now (called once per run, before the grids are handed over and the
    // points of interest collected). A builder may keep the rooms as a plan until here, so that the
    // rooms of attempts that fail are never made.
    virtual void finish_floor() {}
    // The room's points of interest (stairs, vendor, portal), or nullopt when the room does not
    // report any (its cell then stays null in the point-of-interest grid). Rooms of the views
    // other than the lit one report an empty list.
    virtual std::optional<std::vector<PoiEntry>> chunk_pois(int x, int y) {
        (void)x, (void)y;
        return std::vector<PoiEntry>{};
    }
};

}  // namespace game
