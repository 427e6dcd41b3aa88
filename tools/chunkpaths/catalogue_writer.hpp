#pragma once
// The chunk catalogue writer: scans the room folders under Dungeons/MapChunks/ and writes the catalogue
// text to chunk_paths_generated.txt at the resource root, for a developer to copy into the floor
// generator's catalogue. It never replaces a catalogue with a partial or empty one: when a folder
// cannot be read or no room is found it reports why and leaves the file as it was.
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace chunkpaths {

inline constexpr std::string_view OUTPUT_FILE = "chunk_paths_generated.txt";
inline constexpr std::string_view CHUNK_FOLDER = "Dungeons/MapChunks";
inline constexpr std::string_view CHUNK_EXTENSION = ".chunk";

// Category names in catalogue order.
inline constexpr std::array<std::string_view, 5> CATEGORIES = {"normal", "vendor", "jail", "portal", "stair"};

struct Catalogue {
    // One list per category, in CATEGORIES order; each path is a resource path without extension
    // ("Dungeons/MapChunks/set1/chunk1n_0").
    std::array<std::vector<std::string>, CATEGORIES.size()> paths;
    std::size_t total() const;
};

// The category a set folder's rooms go to: set5 vendor, set6 jail, set7 portal, set8 stair, any
// other folder normal.
std::size_t category_of_folder(std::string_view folder);

// The catalogue text: a comment line, then "const CHUNK_PATHS = {", one tab-indented block per
// category with its paths sorted, and "}"; every line ends with a line feed.
std::string catalogue_text(const Catalogue& catalogue);

// Scans <res_root>/Dungeons/MapChunks and writes <res_root>/chunk_paths_generated.txt (through a
// temporary file, so an interrupted write leaves the old file whole). Progress goes to `out`, failures
// to `err`. Returns true when the file was written.
bool write_catalogue(const std::filesystem::path& res_root, std::ostream& out, std::ostream& err);

}  // namespace chunkpaths
