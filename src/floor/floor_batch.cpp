/*
 * Generates one floor synchronously and then judges it from its room paths alone. generate_floor
 * runs the real generator with the waits off, copies the layout out cell by cell and passes it to
 * check_floor, which works out exits from the path strings and flood-fills over them, so its
 * verdict does not lean on the generator's own exit grid.
 */
#include "floor/floor_batch.hpp"

#include "core/signal_bus.hpp"
#include "floor/chunk_exits.hpp"
#include "floor/dungeon_generator.hpp"

namespace game {

FloorCheck check_floor(const std::vector<std::vector<std::string>>& cells) {
    FloorCheck check;
    const int n = static_cast<int>(cells.size());
    auto occupied = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < static_cast<int>(cells[static_cast<std::size_t>(x)].size()) &&
               !cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].empty();
    };
    auto exits = [&](int x, int y) {
        return parse_chunk_exits(cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
    };

    eng::Vec2i first{-1, -1};
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < static_cast<int>(cells[static_cast<std::size_t>(x)].size()); ++y) {
            if (!occupied(x, y)) continue;
            if (check.rooms++ == 0) first = {x, y};
            if (cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].find(STAIR_SET_MARK) !=
                std::string::npos)
                check.stair_rooms.push_back({x, y});
        }
    }
    if (check.rooms == 0) return check;

    // Breadth-first search in which the queue doubles as the result: nothing is popped, so its
    // final size is the number of rooms reached. Cells are marked when queued, which keeps a room
    // with two open neighbours from being counted twice.
    std::vector<eng::Vec2i> queue{first};
    std::vector<bool> seen(static_cast<std::size_t>(n * n), false);
    seen[static_cast<std::size_t>(first.x * n + first.y)] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const eng::Vec2i c = queue[head];
        const ChunkExits e = exits(c.x, c.y);
        for (Direction d : DIRECTIONS) {
            const eng::Vec2i o = c + direction_offset(d);
            if (!e.has(d) || !occupied(o.x, o.y) || !exits(o.x, o.y).has(opposite(d))) continue;
            const auto i = static_cast<std::size_t>(o.x * n + o.y);
            if (seen[i]) continue;
            seen[i] = true;
            queue.push_back(o);
        }
    }
    check.reachable = static_cast<int>(queue.size());
    return check;
}

FloorReport generate_floor(int size, std::int64_t seed) {
    FloorReport report;
    SignalBus bus;
    // Connected before the run, which finishes inside the call below when the waits are off; a
    // later connection would miss the announcement.
    bus.dungeon_generate_complete.connect([&report] { report.announced = true; });

    DungeonGenerator generator;
    generator.map_version = "lit";
    generator.chunk_view = "lit";
    generator.set_signal_bus(&bus);
    generator.set_frame_waits(false);
    generator.load_chunks();
    auto run = generator.generate_dungeon_progressive(size, seed);
    report.result = run.is_done() && run.result() ? *run.result() : generator.last_result();

    // A refused run leaves n at 0, so the cell table is empty and the check reports zero rooms,
    // which counts as not connected.
    const int n = report.result.refused ? 0 : generator.grid_size();
    report.cells.assign(static_cast<std::size_t>(n), std::vector<std::string>(static_cast<std::size_t>(n)));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            report.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = generator.chunk_path_at(x, y);
    report.hallways = generator.hallways();
    report.layout_hash = generator.layout_hash();
    report.check = check_floor(report.cells);
    return report;
}

}  // namespace game
