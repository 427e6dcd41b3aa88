#pragma once
// Small fixtures for the floor tests: a generator with hand-placed rooms, and a builder that
// records what the generator asks of a floor view and can refuse rooms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "floor/dungeon_generator.hpp"
#include "floor/floor_builder.hpp"

namespace floor_test {

// "set1/chunk2ns_0" -> "Dungeons/MapChunks/set1/chunk2ns_0"
inline std::string chunk(std::string_view short_path) {
    return "Dungeons/MapChunks/" + std::string(short_path);
}

struct Room {
    int x;
    int y;
    const char* path;  // short form, "set1/chunk2ns_0"
};

// A generator of size n with the rooms put straight into their cells (no rules applied).
struct HandFloor {
    game::DungeonGenerator gen;

    explicit HandFloor(int n, std::initializer_list<Room> rooms = {}) {
        gen.load_chunks();
        gen.set_frame_waits(false);
        gen.set_grid_size(n);
        gen.init_grids();
        for (const Room& r : rooms) put(r.x, r.y, r.path);
    }
    void put(int x, int y, std::string_view short_path) {
        ASSERT_TRUE(gen.place_chunk(x, y, chunk(short_path))) << short_path;
    }
    std::vector<std::string> paths(const std::vector<game::ChunkId>& ids) const {
        std::vector<std::string> out;
        for (game::ChunkId id : ids) out.push_back(gen.catalogue().path_of(id));
        return out;
    }
};

// Records the builder calls in order; refuses any room `refuse` says no to.
class RecordingBuilder : public game::FloorBuilder {
public:
    std::vector<std::string> calls;
    std::function<bool(const std::string& path)> refuse = [](const std::string&) { return false; };
    int clears = 0;
    // Points of interest each room reports (a stair room one "stairs", a vendor room one "vendor",
    // a portal room one "portal") when `lit`; an empty list otherwise.
    bool lit = true;
    std::vector<std::vector<std::string>> placed;  // [x][y] of the current rooms, sized on first use

    bool can_build(const std::string& path) override { return !refuse(path); }
    bool add_chunk(int x, int y, const std::string& path, const std::string& view) override {
        calls.push_back("add " + std::to_string(x) + "," + std::to_string(y) + " " + path + " " + view);
        if (refuse(path)) return false;
        cell(x, y) = path;
        return true;
    }
    void remove_chunk(int x, int y) override {
        calls.push_back("remove " + std::to_string(x) + "," + std::to_string(y));
        cell(x, y).clear();
    }
    bool add_hallway(int x, int y, bool horizontal) override {
        calls.push_back(std::string(horizontal ? "hallway_h " : "hallway_v ") + std::to_string(x) + "," +
                        std::to_string(y));
        return true;
    }
    void clear_all() override {
        ++clears;
        calls.push_back("clear");
        for (auto& column : placed)
            for (auto& c : column) c.clear();
    }
    std::optional<std::vector<game::PoiEntry>> chunk_pois(int x, int y) override {
        std::vector<game::PoiEntry> out;
        if (!lit) return out;
        const std::string& p = cell(x, y);
        if (p.find("/set8/") != std::string::npos) out.push_back({"stairs", 1});
        if (p.find("/set5/") != std::string::npos) out.push_back({"vendor", 1});
        if (p.find("/set7/") != std::string::npos) out.push_back({"portal", 1});
        return out;
    }

    std::string& cell(int x, int y) {
        if (placed.size() < 8) placed.assign(8, std::vector<std::string>(8));
        return placed[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

}  // namespace floor_test
