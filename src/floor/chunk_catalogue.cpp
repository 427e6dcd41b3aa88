/*
 * Holds the fixed table of chunk paths and gives each path a small integer id, under which its
 * exit mask and stair flag are stored. load_chunks walks the table category by category and fills
 * the per-category lists, one flat list and the id tables together. A path outside the table gets
 * an id the first time id_of sees it. Exits can also be asked for by path, through a separate
 * cache filled on demand.
 */
#include "floor/chunk_catalogue.hpp"

namespace game {

namespace {

// clang-format off
constexpr std::array<std::string_view, 59> NORMAL_PATHS{
    "Dungeons/MapChunks/set1/chunk1n_0",
    "Dungeons/MapChunks/set1/chunk1s_0",
    "Dungeons/MapChunks/set1/chunk1w_0",
    "Dungeons/MapChunks/set1/chunk2ew_0",
    "Dungeons/MapChunks/set1/chunk2ne_0",
    "Dungeons/MapChunks/set1/chunk2ns_0",
    "Dungeons/MapChunks/set1/chunk2nw_0",
    "Dungeons/MapChunks/set1/chunk2se_0",
    "Dungeons/MapChunks/set1/chunk2sw_0",
    "Dungeons/MapChunks/set1/chunk3nes_0",
    "Dungeons/MapChunks/set1/chunk3new_0",
    "Dungeons/MapChunks/set1/chunk3nws_0",
    "Dungeons/MapChunks/set1/chunk3sew_0",
    "Dungeons/MapChunks/set1/chunk4nsew_0",
    "Dungeons/MapChunks/set2/chunk1e_0",
    "Dungeons/MapChunks/set2/chunk1n_0",
    "Dungeons/MapChunks/set2/chunk1s_0",
    "Dungeons/MapChunks/set2/chunk1w_0",
    "Dungeons/MapChunks/set2/chunk2ew_0",
    "Dungeons/MapChunks/set2/chunk2ne_0",
    "Dungeons/MapChunks/set2/chunk2ns_0",
    "Dungeons/MapChunks/set2/chunk2nw_0",
    "Dungeons/MapChunks/set2/chunk2se_0",
    "Dungeons/MapChunks/set2/chunk2sw_0",
    "Dungeons/MapChunks/set2/chunk3nes_0",
    "Dungeons/MapChunks/set2/chunk3new_0",
    "Dungeons/MapChunks/set2/chunk3nws_0",
    "Dungeons/MapChunks/set2/chunk3sew_0",
    "Dungeons/MapChunks/set2/chunk4nsew_0",
    "Dungeons/MapChunks/set3/chunk1e_0",
    "Dungeons/MapChunks/set3/chunk1n_0",
    "Dungeons/MapChunks/set3/chunk1s_0",
    "Dungeons/MapChunks/set3/chunk1w_0",
    "Dungeons/MapChunks/set3/chunk2ew_0",
    "Dungeons/MapChunks/set3/chunk2ne_0",
    "Dungeons/MapChunks/set3/chunk2ns_0",
    "Dungeons/MapChunks/set3/chunk2nw_0",
    "Dungeons/MapChunks/set3/chunk2se_0",
    "Dungeons/MapChunks/set3/chunk2sw_0",
    "Dungeons/MapChunks/set3/chunk3nes_0",
    "Dungeons/MapChunks/set3/chunk3new_0",
    "Dungeons/MapChunks/set3/chunk3nws_0",
    "Dungeons/MapChunks/set3/chunk3sew_0",
    "Dungeons/MapChunks/set3/chunk4nsew_0",
    "Dungeons/MapChunks/set4/chunk1e_0",
    "Dungeons/MapChunks/set4/chunk1n_0",
    "Dungeons/MapChunks/set4/chunk1s_0",
    "Dungeons/MapChunks/set4/chunk1w_0",
    "Dungeons/MapChunks/set4/chunk2ew_0",
    "Dungeons/MapChunks/set4/chunk2ne_0",
    "Dungeons/MapChunks/set4/chunk2ns_0",
    "Dungeons/MapChunks/set4/chunk2nw_0",
    "Dungeons/MapChunks/set4/chunk2se_0",
    "Dungeons/MapChunks/set4/chunk2sw_0",
    "Dungeons/MapChunks/set4/chunk3nes_0",
    "Dungeons/MapChunks/set4/chunk3new_0",
    "Dungeons/MapChunks/set4/chunk3nws_0",
    "Dungeons/MapChunks/set4/chunk3sew_0",
    "Dungeons/MapChunks/set4/chunk4nsew_0",
};

// The array length is written by hand and has to match the entries. One entry too many does not
// compile, but one too few leaves an empty path at the end, which load_chunks would register like
// a real one.
constexpr std::array<std::string_view, 8> VENDOR_PATHS{
    "Dungeons/MapChunks/set5/chunk1e_0",
    "Dungeons/MapChunks/set5/chunk1n_0",
    "Dungeons/MapChunks/set5/chunk1s_0",
    "Dungeons/MapChunks/set5/chunk1w_0",
    "Dungeons/MapChunks/set5/chunk2ne_0",
    "Dungeons/MapChunks/set5/chunk2nw_0",
    "Dungeons/MapChunks/set5/chunk2se_0",
    "Dungeons/MapChunks/set5/chunk2sw_0",
};

// Each name comes as _0 and _1, and chunk4nsew also as _2: 15 + 15 + 1 = 31.
constexpr std::array<std::string_view, 31> JAIL_PATHS{
    "Dungeons/MapChunks/set6/chunk1e_0",
    "Dungeons/MapChunks/set6/chunk1n_0",
    "Dungeons/MapChunks/set6/chunk1s_0",
    "Dungeons/MapChunks/set6/chunk1w_0",
    "Dungeons/MapChunks/set6/chunk2ew_0",
    "Dungeons/MapChunks/set6/chunk2ne_0",
    "Dungeons/MapChunks/set6/chunk2ns_0",
    "Dungeons/MapChunks/set6/chunk2nw_0",
    "Dungeons/MapChunks/set6/chunk2se_0",
    "Dungeons/MapChunks/set6/chunk2sw_0",
    "Dungeons/MapChunks/set6/chunk3nes_0",
    "Dungeons/MapChunks/set6/chunk3new_0",
    "Dungeons/MapChunks/set6/chunk3nws_0",
    "Dungeons/MapChunks/set6/chunk3sew_0",
    "Dungeons/MapChunks/set6/chunk4nsew_0",
    "Dungeons/MapChunks/set6/chunk1e_1",
    "Dungeons/MapChunks/set6/chunk1n_1",
    "Dungeons/MapChunks/set6/chunk1s_1",
    "Dungeons/MapChunks/set6/chunk1w_1",
    "Dungeons/MapChunks/set6/chunk2ew_1",
    "Dungeons/MapChunks/set6/chunk2ne_1",
    "Dungeons/MapChunks/set6/chunk2ns_1",
    "Dungeons/MapChunks/set6/chunk2nw_1",
    "Dungeons/MapChunks/set6/chunk2se_1",
    "Dungeons/MapChunks/set6/chunk2sw_1",
    "Dungeons/MapChunks/set6/chunk3nes_1",
    "Dungeons/MapChunks/set6/chunk3new_1",
    "Dungeons/MapChunks/set6/chunk3nws_1",
    "Dungeons/MapChunks/set6/chunk3sew_1",
    "Dungeons/MapChunks/set6/chunk4nsew_1",
    "Dungeons/MapChunks/set6/chunk4nsew_2",
};

constexpr std::array<std::string_view, 15> PORTAL_PATHS{
    "Dungeons/MapChunks/set7/chunk1e_0",
    "Dungeons/MapChunks/set7/chunk1n_0",
    "Dungeons/MapChunks/set7/chunk1s_0",
    "Dungeons/MapChunks/set7/chunk1w_0",
    "Dungeons/MapChunks/set7/chunk2ew_0",
    "Dungeons/MapChunks/set7/chunk2ne_0",
    "Dungeons/MapChunks/set7/chunk2ns_0",
    "Dungeons/MapChunks/set7/chunk2nw_0",
    "Dungeons/MapChunks/set7/chunk2se_0",
    "Dungeons/MapChunks/set7/chunk2sw_0",
    "Dungeons/MapChunks/set7/chunk3nes_0",
    "Dungeons/MapChunks/set7/chunk3new_0",
    "Dungeons/MapChunks/set7/chunk3nws_0",
    "Dungeons/MapChunks/set7/chunk3sew_0",
    "Dungeons/MapChunks/set7/chunk4nsew_0",
};

// This set has only two- and three-letter names, with no chunk1 or chunk4 entry.
constexpr std::array<std::string_view, 10> STAIR_PATHS{
    "Dungeons/MapChunks/set8/chunk2ew_0",
    "Dungeons/MapChunks/set8/chunk2ne_0",
    "Dungeons/MapChunks/set8/chunk2ns_0",
    "Dungeons/MapChunks/set8/chunk2nw_0",
    "Dungeons/MapChunks/set8/chunk2se_0",
    "Dungeons/MapChunks/set8/chunk2sw_0",
    "Dungeons/MapChunks/set8/chunk3nes_0",
    "Dungeons/MapChunks/set8/chunk3new_0",
    "Dungeons/MapChunks/set8/chunk3nws_0",
    "Dungeons/MapChunks/set8/chunk3sew_0",
};
// clang-format on

}  // namespace

// The order here fixes the ids. After a load, normal has 0 to 58, vendor 59 to 66, jail 67 to 97,
// portal 98 to 112 and stair 113 to 122. Adding a path shifts the ids of everything after it, so
// an id is not a stable key to store outside the program.
const std::array<CatalogueCategory, 5> CHUNK_PATHS{{
    {ChunkCategory::NORMAL, "normal", NORMAL_PATHS},
    {ChunkCategory::VENDOR, "vendor", VENDOR_PATHS},
    {ChunkCategory::JAIL, "jail", JAIL_PATHS},
    {ChunkCategory::PORTAL, "portal", PORTAL_PATHS},
    {ChunkCategory::STAIR, "stair", STAIR_PATHS},
}};

// Rebuilds everything from CHUNK_PATHS and can be called again. Table paths get the same ids each
// time, but ids given to other paths are forgotten, and references returned earlier by
// get_chunk_connections or path_of are no longer valid.
void ChunkCatalogue::load_chunks() {
    for (auto& l : lists_) l.clear();
    available_.clear();
    cache_.clear();
    paths_.clear();
    masks_.clear();
    stair_.clear();
    ids_.clear();
    // Every floor view loads the catalogue as its generator starts: size the tables once.
    available_.reserve(CATALOGUE_SIZE);
    // The 16 extra places are for paths outside the table that id_of meets later; beyond that the
    // tables simply grow.
    paths_.reserve(CATALOGUE_SIZE + 16);
    masks_.reserve(CATALOGUE_SIZE + 16);
    stair_.reserve(CATALOGUE_SIZE + 16);
    ids_.reserve(CATALOGUE_SIZE + 16);

    for (const CatalogueCategory& cat : CHUNK_PATHS) {
        auto& list = lists_[static_cast<std::size_t>(cat.category)];
        list.reserve(cat.paths.size());
        // An index into available_ doubles as a ChunkId here. That holds because every table path
        // is unique and paths_ starts empty, so both lists grow in step. A path listed twice would
        // add to available_ but not to paths_, and every later range would be off by one.
        const auto begin = static_cast<ChunkId>(available_.size());
        for (std::string_view p : cat.paths) {
            list.emplace_back(p);
            available_.emplace_back(p);
            id_of(p);
        }
        // The range is half open: vendor gets {59, 67}, and its last id is 66.
        ranges_[static_cast<std::size_t>(cat.category)] = {begin, static_cast<ChunkId>(available_.size())};
    }
}

// Parses a path on its first request and answers from the cache afterwards. It neither needs nor
// creates an id, so it works for any path, in the table or not.
const ChunkExits& ChunkCatalogue::get_chunk_connections(const std::string& path) {
    auto it = cache_.find(path);
    if (it == cache_.end()) it = cache_.emplace(path, parse_chunk_exits(path)).first;
    return it->second;
}

// Returns the known id of a path or registers it under the next free one. With the table loaded,
// the first unknown path gets 123. An id indexes masks_, stair_ and paths_ alike, so each new path
// must add exactly one entry to all three.
ChunkId ChunkCatalogue::id_of(std::string_view path) {
    std::string key(path);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    // Taken before the push to paths_ below, since the current size is the index the new entry
    // will have.
    const auto id = static_cast<ChunkId>(paths_.size());
    masks_.push_back(parse_chunk_exits(path).mask());
    // The stair flag depends on the path text rather than the category, so paths outside the table
    // are marked too.
    stair_.push_back(path.find(STAIR_SET_MARK) != std::string_view::npos ? 1 : 0);
    paths_.push_back(key);
    // The key is moved only now, after paths_ has taken its copy.
    ids_.emplace(std::move(key), id);
    return id;
}

// The reference points into paths_, so copy the string if it must survive a reload or an id_of
// call that adds a path.
const std::string& ChunkCatalogue::path_of(ChunkId id) const {
    // Static, so that the reference returned for a rejected id stays valid after the call.
    static const std::string none;
    return valid_id(id) ? paths_[static_cast<std::size_t>(id)] : none;
}

}  // namespace game
