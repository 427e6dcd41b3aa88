#pragma once
// The floor grids the generator hands to the run holder for the minimap: which cells hold a room,
// which rooms hold stairs, a vendor or a portal, and which cell the hero stands in. Every grid is
// N columns of N cells, indexed [column][row]; reads and writes outside the grid do nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

template <class T>
class FloorGrid {
public:
    FloorGrid() = default;
    explicit FloorGrid(int size) : size_(size > 0 ? size : 0), cells_(static_cast<std::size_t>(size_ * size_)) {}

    // N; 0 for a grid that was never made.
    int size() const { return size_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }

    // The cell at column x, row y; nullptr outside the grid.
    const T* get(int x, int y) const { return contains(x, y) ? &cells_[index(x, y)] : nullptr; }
    T* get(int x, int y) { return contains(x, y) ? &cells_[index(x, y)] : nullptr; }
    bool set(int x, int y, T value) {
        if (!contains(x, y)) return false;
        cells_[index(x, y)] = std::move(value);
        return true;
    }
    void fill(const T& value) {
        for (auto& c : cells_) c = value;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(x * size_ + y); }
    int size_ = 0;
    std::vector<T> cells_;  // column-major: all of column 0, then column 1, ...
};

// One point of interest of a room: "stairs", "vendor" or "portal" with its count (at least 1).
struct PoiEntry {
    std::string type;
    int count = 0;
    bool operator==(const PoiEntry&) const = default;
};

inline constexpr const char* PLAYER_MARK = "player";

// The chunk path of each placed room, or null.
using ChunkGrid = FloorGrid<std::optional<std::string>>;
// Null for an empty cell; for an occupied cell its room's list, in the order stairs, vendor, portal.
using PoiGrid = FloorGrid<std::optional<std::vector<PoiEntry>>>;
// Null everywhere but "player" in the hero's cell.
using PlayerGrid = FloorGrid<std::optional<std::string>>;

// What the run holder keeps of the current floor. Each view's generator hands its own grids over
// at fixed points (the lit view last), so the player grid seen here is the one that generator
// keeps marking as the hero moves.
struct FloorGrids {
    std::shared_ptr<const ChunkGrid> chunk_grid;
    std::shared_ptr<const PoiGrid> poi_grid;
    std::shared_ptr<const PlayerGrid> player_grid;

    // The floor's side from the chunk grid; 0 before any floor.
    int floor_size() const { return chunk_grid ? chunk_grid->size() : 0; }
    bool has_room(int x, int y) const {
        const auto* c = chunk_grid ? chunk_grid->get(x, y) : nullptr;
        return c && c->has_value();
    }
    // The cell's points of interest; nullptr for an empty cell or one outside the floor.
    const std::vector<PoiEntry>* pois(int x, int y) const {
        const auto* c = poi_grid ? poi_grid->get(x, y) : nullptr;
        return c && c->has_value() ? &**c : nullptr;
    }
    bool has_player(int x, int y) const {
        const auto* c = player_grid ? player_grid->get(x, y) : nullptr;
        return c && c->has_value();
    }
};

}  // namespace game
