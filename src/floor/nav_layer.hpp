#pragma once
// A room's navigation layer: the cells of 68 units where enemies may walk (painted cells) and the
// thin walls painted on them. Cell (0, 0) lies at `origin`, the navigation child's world position.
// The chunk scenes provide these; the world navigation grid is built from them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "floor/wall_flags.hpp"

namespace game {

class NavLayer {
public:
    static constexpr float CELL_SIZE = 68.0f;

    NavLayer() = default;
    explicit NavLayer(eng::Vec2 origin) : origin_(origin) {}

    // Rows of text, one character per cell from cell (0, 0): '#' or ' ' an unpainted cell, '.' a
    // painted cell without walls, a hexadecimal digit 1-9 a-f a painted cell with those wall flags.
    static NavLayer from_rows(eng::Vec2 origin, const std::vector<std::string>& rows);

    eng::Vec2 origin() const { return origin_; }
    void set_origin(eng::Vec2 origin) { origin_ = origin; }

    void paint(eng::Vec2i cell, std::uint8_t walls = 0);
    void erase(eng::Vec2i cell);
    bool is_painted(eng::Vec2i cell) const { return walls_at(cell).has_value(); }
    // The wall flags of a painted cell; nullopt for an unpainted one.
    std::optional<std::uint8_t> walls_at(eng::Vec2i cell) const;

    // The bounding rectangle of the painted cells, in layer cells; size 0 when nothing is painted.
    eng::Vec2i used_position() const { return used_pos_; }
    eng::Vec2i used_size() const { return used_size_; }
    int painted_count() const;

    // The layer cell under a world position (floor division by the cell size, from the origin).
    eng::Vec2i world_to_cell(eng::Vec2 world) const;

private:
    void recompute_used();

    eng::Vec2 origin_{};
    // Dense storage over `box_pos_`/`box_size_`: -1 unpainted, else the wall flags.
    eng::Vec2i box_pos_{};
    eng::Vec2i box_size_{};
    std::vector<std::int8_t> cells_;
    eng::Vec2i used_pos_{};
    eng::Vec2i used_size_{};
};

}  // namespace game
