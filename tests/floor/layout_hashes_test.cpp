#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "floor/floor_batch.hpp"

// The floors of a seed must never change by accident: a catalogue row moved, a draw added or a
// filter reordered all change them. tests/floor/layout_hashes.txt holds the layout hash of seeds
// 1 to 20 at sizes 3, 5 and 7; `floorgen --hashes` prints it anew after a deliberate change.
TEST(LayoutHashes, SeedsKeepTheirFloors) {
    // Not __FILE__: a compiler cache with a base folder makes it relative to the build folder.
    const auto file = std::filesystem::path(EMBER_TESTS_DIR) / "floor" / "layout_hashes.txt";
    std::ifstream in(file);
    ASSERT_TRUE(in) << "missing " << file;
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        int size = 0;
        long long seed = 0;
        std::string hash;
        ASSERT_TRUE(row >> size >> seed >> hash) << "bad line: " << line;
        EXPECT_EQ(fmt::format("{:016x}", game::generate_floor(size, seed).layout_hash), hash)
            << "size " << size << " seed " << seed;
        ++rows;
    }
    EXPECT_EQ(rows, 60) << "the catalogue covers 20 seeds of each of the three sizes";
}
