#pragma once
// The map chunks a seeded floor is built from, in five categories and a fixed order. Every random
// choice of the generator filters one of these lists in its stored order and takes entry
// (draw mod count), so adding, removing or reordering a row changes the floor of every seed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "floor/chunk_exits.hpp"

namespace game {

enum class ChunkCategory : std::uint8_t { NORMAL, VENDOR, JAIL, PORTAL, STAIR };

struct CatalogueCategory {
    ChunkCategory category;
    std::string_view key;  // "normal", "vendor", "jail", "portal", "stair"
    std::span<const std::string_view> paths;
};

// Keys in the order "normal", "vendor", "jail", "portal", "stair"; 123 paths in all. The folder
// decides the category: set1 to set4 normal, set5 vendor, set6 jail, set7 portal, set8 stair.
extern const std::array<CatalogueCategory, 5> CHUNK_PATHS;

inline constexpr std::size_t CATALOGUE_SIZE = 123;
inline constexpr std::string_view CHUNKS_FOLDER = "Dungeons/MapChunks/";
// A placed chunk is a stair room when its path contains this.
inline constexpr std::string_view STAIR_SET_MARK = "/set8/";

// Index of a chunk path in one catalogue's id table: 0 to 122 are the entries of
// available_chunks in order; paths outside the catalogue (tutorial rooms) get ids after them.
using ChunkId = int;
inline constexpr ChunkId NO_CHUNK = -1;

struct ChunkIdRange {
    ChunkId begin = 0;
    ChunkId end = 0;  // one past the last
    constexpr int size() const { return end - begin; }
};

// One generator's loaded catalogue: its lists, its exit cache and its id table.
class ChunkCatalogue {
public:
    // Empties the lists, the exit cache and the id table, then copies the five categories in
    // stored order and builds available_chunks as their concatenation (normal, vendor, jail,
    // portal, stair).
    void load_chunks();
    bool loaded() const { return !available_.empty(); }

    const std::vector<std::string>& available_chunks() const { return available_; }
    const std::vector<std::string>& chunks(ChunkCategory c) const { return lists_[static_cast<std::size_t>(c)]; }
    const std::vector<std::string>& normal_chunks() const { return chunks(ChunkCategory::NORMAL); }
    const std::vector<std::string>& vendor_chunks() const { return chunks(ChunkCategory::VENDOR); }
    const std::vector<std::string>& jail_chunks() const { return chunks(ChunkCategory::JAIL); }
    const std::vector<std::string>& portal_chunks() const { return chunks(ChunkCategory::PORTAL); }
    const std::vector<std::string>& stair_chunks() const { return chunks(ChunkCategory::STAIR); }
    // A category's entries are contiguous in available_chunks.
    ChunkIdRange ids(ChunkCategory c) const { return ranges_[static_cast<std::size_t>(c)]; }
    ChunkIdRange all_ids() const { return {0, static_cast<ChunkId>(available_.size())}; }

    // The exits of the chunk at a path, catalogue or not. The first call parses the name and
    // caches the record under the path exactly as given; later calls return the same record.
    const ChunkExits& get_chunk_connections(const std::string& path);
    std::size_t cached_connections() const { return cache_.size(); }

    // The id of a path; a path outside the catalogue is added to the id table.
    ChunkId id_of(std::string_view path);
    bool valid_id(ChunkId id) const { return id >= 0 && static_cast<std::size_t>(id) < paths_.size(); }
    const std::string& path_of(ChunkId id) const;
    std::uint8_t exit_mask(ChunkId id) const { return valid_id(id) ? masks_[static_cast<std::size_t>(id)] : 0; }
    bool is_stair_room(ChunkId id) const { return valid_id(id) && stair_[static_cast<std::size_t>(id)] != 0; }

private:
    std::array<std::vector<std::string>, 5> lists_;
    std::array<ChunkIdRange, 5> ranges_{};
    std::vector<std::string> available_;
    std::unordered_map<std::string, ChunkExits> cache_;

    std::vector<std::string> paths_;  // the id table
    std::vector<std::uint8_t> masks_;
    std::vector<std::uint8_t> stair_;
    std::unordered_map<std::string, ChunkId> ids_;
};

}  // namespace game
