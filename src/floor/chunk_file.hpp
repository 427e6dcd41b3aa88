#pragma once
// Reading and checking the chunk files under res/Dungeons/MapChunks/ (the format and its legend are
// described in res/Dungeons/MapChunks/README.md). A file is read once per resource path and the
// layout shared by every taker; a file that breaks a rule is refused as a whole, with a message
// "file:line: what is wrong" that names the line to fix.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "floor/chunk_layout.hpp"

namespace game {

inline constexpr std::string_view CHUNK_ROOT = "Dungeons/MapChunks/";
inline constexpr std::string_view CHUNK_FILE_EXTENSION = ".chunk";
inline constexpr int CHUNK_TILES = 9;  // a room's side in tiles

// What a room's folder asks of its content.
enum class ChunkFolderKind {
    NORMAL,    // set1 to set4, and any other folder: no stairs, vendor, portal or captives
    VENDOR,    // set5: exactly one vendor
    JAIL,      // set6: at least one captive, each held behind a door or gate
    PORTAL,    // set7: exactly one portal
    STAIR,     // set8: exactly one stairs, with an arrival marker
    TUTORIAL,  // TutorialChunks: stairs allowed, no vendor, portal or captives
    HALLWAY,   // Hallways: one bare floor tile, open on two opposite sides
};

// The kind of the folder directly holding a chunk path ("Dungeons/MapChunks/set5/chunk1e_0" is VENDOR).
ChunkFolderKind chunk_folder_kind(std::string_view resource_path);

// The legend's character for a tile and the object on it (null: none): "#" a wall, "." floor, "c" a
// chest, "S" stairs with an arrival marker, ... A tile outside any room (VOID) is "-".
char chunk_glyph(ChunkTile tile, const ChunkObject* object);

struct ChunkLoadResult {
    std::shared_ptr<const ChunkLayout> layout;  // null when the file was refused
    std::string error;                          // "file:line: message" when refused

    explicit operator bool() const { return layout != nullptr; }
};

class ChunkFile {
public:
    // `resource_root` is the res/ folder (tests pass a folder of their own).
    explicit ChunkFile(std::filesystem::path resource_root);
    ChunkFile(const ChunkFile&) = delete;
    ChunkFile& operator=(const ChunkFile&) = delete;

    const std::filesystem::path& resource_root() const { return root_; }

    // A plain path below Dungeons/MapChunks/ naming a room in a folder: letters, digits, '_' and '-'
    // joined by single '/', no extension. Rules out "..", absolute paths and anything outside the chunk
    // folders before a file is opened.
    static bool is_chunk_path(std::string_view resource_path);

    // The layout at a resource path such as "Dungeons/MapChunks/set1/chunk2ns_1", from
    // res/Dungeons/MapChunks/set1/chunk2ns_1.chunk. Read and checked on first use; every later call
    // returns the same result, refusals included (each refusal is written to the console once).
    const ChunkLoadResult& load(std::string_view resource_path);

    // Reads and checks one file's text as the room at `resource_path` (its openings come from the name,
    // its content rules from the folder). `file_label` names the file in error messages.
    static ChunkLoadResult parse(std::string_view text, std::string_view file_label, std::string_view resource_path);

private:
    ChunkLoadResult read(std::string_view resource_path) const;

    std::filesystem::path root_;
    std::map<std::string, ChunkLoadResult, std::less<>> cache_;
};

}  // namespace game
