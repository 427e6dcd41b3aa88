/*
 * Reads a room's text file into a ChunkLayout and refuses any room that breaks the building rules.
 * A request passes from the cache to the file read, which vets the path and file before handing
 * the text to a parser made for that one room. The parser fixes the room's size and exits from its
 * resource path, fills the tiles, objects and thin walls from the text, and then runs its checks,
 * where later ones lean on what earlier ones proved. The first failure becomes an error text and
 * is cached like a good layout.
 */
#include "floor/chunk_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"

namespace game {

namespace fs = std::filesystem;
using eng::Vec2i;
using Consumable = GlobalEnums::ConsumableItem;

namespace {

constexpr std::string_view LOG = "Chunks";
constexpr std::uintmax_t MAX_FILE_BYTES = 64 * 1024;  // a room is a few hundred bytes

// One row of the legend: the character in the map, the tile it lays down and, when kind is set,
// the object it places on that tile. The last two fields tell apart rows that share a kind: 'S'
// and 's' differ in arrival_marker, and 'k', 'p' and 't' in consumable.
struct Symbol {
    char glyph;
    ChunkTile tile;
    std::optional<ChunkObjectKind> kind;
    bool arrival_marker = false;
    Consumable consumable = Consumable::NONE;
};

// The legend of res/Dungeons/MapChunks/README.md.
constexpr std::array<Symbol, 25> LEGEND{{
    {'#', ChunkTile::WALL, std::nullopt},
    {'.', ChunkTile::FLOOR, std::nullopt},
    {'-', ChunkTile::VOID, std::nullopt},
    {',', ChunkTile::FLOOR, ChunkObjectKind::DECAL},
    {'D', ChunkTile::FLOOR, ChunkObjectKind::DOOR},
    {'G', ChunkTile::FLOOR, ChunkObjectKind::SPECIAL_DOOR},
    {'L', ChunkTile::FLOOR, ChunkObjectKind::SWITCH},
    {'c', ChunkTile::FLOOR, ChunkObjectKind::CHEST},
    {'C', ChunkTile::FLOOR, ChunkObjectKind::RARE_CHEST},
    {'T', ChunkTile::WALL, ChunkObjectKind::WALL_TORCH},
    {'F', ChunkTile::FLOOR, ChunkObjectKind::FOUNTAIN},
    {'$', ChunkTile::FLOOR, ChunkObjectKind::GOLD_PILE},
    {'k', ChunkTile::FLOOR, ChunkObjectKind::CONSUMABLE_PILE, false, Consumable::BASIC_KEY},
    {'p', ChunkTile::FLOOR, ChunkObjectKind::CONSUMABLE_PILE, false, Consumable::HEALING_POTION},
    {'t', ChunkTile::FLOOR, ChunkObjectKind::CONSUMABLE_PILE, false, Consumable::EXTRA_TORCH},
    {'O', ChunkTile::FLOOR, ChunkObjectKind::BLOCKER},
    {'o', ChunkTile::FLOOR, ChunkObjectKind::BREAKABLE_BLOCKER},
    {'E', ChunkTile::FLOOR, ChunkObjectKind::ACTOR_SPAWNER},
    {'?', ChunkTile::FLOOR, ChunkObjectKind::RANDOM_EVENT},
    {'S', ChunkTile::FLOOR, ChunkObjectKind::STAIRS, true},
    {'s', ChunkTile::FLOOR, ChunkObjectKind::STAIRS, false},
    {'V', ChunkTile::FLOOR, ChunkObjectKind::VENDOR},
    {'P', ChunkTile::FLOOR, ChunkObjectKind::PORTAL},
    {'J', ChunkTile::FLOOR, ChunkObjectKind::CAPTIVE},
    {'R', ChunkTile::FLOOR, ChunkObjectKind::RESEARCHER},
}};

const Symbol* find_symbol(char glyph) {
    for (const Symbol& s : LEGEND)
        if (s.glyph == glyph) return &s;
    return nullptr;
}

}  // namespace

// The reverse of the legend. With an object the tile argument is ignored and kind, marker and
// consumable must all match, so a healing potion pile gives 'p' and not 'k'. Without one, rows
// that place an object are passed over, so a bare wall gives '#' and not 'T'. With no matching row
// the result is '-', the same as for VOID.
char chunk_glyph(ChunkTile tile, const ChunkObject* object) {
    for (const Symbol& s : LEGEND) {
        if (object) {
            if (s.kind == object->kind && s.arrival_marker == object->arrival_marker &&
                s.consumable == object->consumable)
                return s.glyph;
        } else if (!s.kind && s.tile == tile) {
            return s.glyph;
        }
    }
    return '-';
}

namespace {

std::string_view noun(ChunkObjectKind kind) {
    switch (kind) {
        case ChunkObjectKind::DECAL:
            return "decal";
        case ChunkObjectKind::DOOR:
            return "door";
        case ChunkObjectKind::SPECIAL_DOOR:
            return "gate";
        case ChunkObjectKind::SWITCH:
            return "switch";
        case ChunkObjectKind::CHEST:
            return "chest";
        case ChunkObjectKind::RARE_CHEST:
            return "rare chest";
        case ChunkObjectKind::WALL_TORCH:
            return "wall torch";
        case ChunkObjectKind::FOUNTAIN:
            return "fountain";
        case ChunkObjectKind::GOLD_PILE:
            return "gold pile";
        case ChunkObjectKind::CONSUMABLE_PILE:
            return "consumable pile";
        case ChunkObjectKind::BLOCKER:
            return "blocker";
        case ChunkObjectKind::BREAKABLE_BLOCKER:
            return "breakable blocker";
        case ChunkObjectKind::ACTOR_SPAWNER:
            return "actor spawner";
        case ChunkObjectKind::RANDOM_EVENT:
            return "random event";
        case ChunkObjectKind::STAIRS:
            return "stairs";
        case ChunkObjectKind::VENDOR:
            return "vendor";
        case ChunkObjectKind::PORTAL:
            return "portal";
        case ChunkObjectKind::CAPTIVE:
            return "captive";
        case ChunkObjectKind::RESEARCHER:
            return "researcher";
    }
    return "object";
}

std::string_view room_word(ChunkFolderKind kind) {
    switch (kind) {
        case ChunkFolderKind::NORMAL:
            return "a normal room";
        case ChunkFolderKind::VENDOR:
            return "a vendor room";
        case ChunkFolderKind::JAIL:
            return "a jail room";
        case ChunkFolderKind::PORTAL:
            return "a portal room";
        case ChunkFolderKind::STAIR:
            return "a stair room";
        case ChunkFolderKind::TUTORIAL:
            return "a tutorial room";
        case ChunkFolderKind::HALLWAY:
            return "a hallway";
    }
    return "a room";
}

std::string tile_text(Vec2i t) {
    return fmt::format("({}, {})", t.x, t.y);
}

// One side of a room: where its middle tile is, which thin wall closes that tile's outer edge, and the
// exit direction the name must give for the side to open.
struct Side {
    std::string_view name;
    std::string_view direction;
    WallFlag outer_edge;
    bool ChunkOpenings::*open;
};

constexpr std::array<Side, 4> SIDES{{
    {"top", "up", WALL_TOP, &ChunkOpenings::up},
    {"bottom", "down", WALL_BOTTOM, &ChunkOpenings::down},
    {"left", "left", WALL_LEFT, &ChunkOpenings::left},
    {"right", "right", WALL_RIGHT, &ChunkOpenings::right},
}};

// Integer division picks the middle: 9 tiles give 4, and an even 8 also gives 4, the later of the
// two central tiles. In a 1 by 1 hallway all four sides share tile (0, 0). WALL_RIGHT is handled
// by the default branch.
Vec2i side_middle(const ChunkLayout& room, const Side& side) {
    const int mx = room.width / 2;
    const int my = room.height / 2;
    switch (side.outer_edge) {
        case WALL_TOP:
            return {mx, 0};
        case WALL_BOTTOM:
            return {mx, room.height - 1};
        case WALL_LEFT:
            return {0, my};
        default:
            return {room.width - 1, my};
    }
}

// The four steps between neighbouring tiles, each with the edge it crosses on the tile it leaves and
// on the tile it enters.
struct Step {
    Vec2i delta;
    WallFlag leaving;
    WallFlag entering;
    std::string_view toward;
};

constexpr std::array<Step, 4> STEPS{{
    {{0, -1}, WALL_TOP, WALL_BOTTOM, "above it"},
    {{0, 1}, WALL_BOTTOM, WALL_TOP, "below it"},
    {{-1, 0}, WALL_LEFT, WALL_RIGHT, "to its left"},
    {{1, 0}, WALL_RIGHT, WALL_LEFT, "to its right"},
}};

// A thin wall on either side of the shared edge closes it: going from (3, 2) to (4, 2) fails if
// (3, 2) has WALL_RIGHT or (4, 2) has WALL_LEFT. Both tiles must lie in the room, which reach
// tests before it calls this.
bool edge_open(const ChunkLayout& room, Vec2i from, const Step& step) {
    return !room.has_wall(from, step.leaving) && !room.has_wall(from + step.delta, step.entering);
}

bool is_blocker(ChunkObjectKind kind) {
    return kind == ChunkObjectKind::BLOCKER || kind == ChunkObjectKind::BREAKABLE_BLOCKER;
}

bool is_door(ChunkObjectKind kind) {
    return kind == ChunkObjectKind::DOOR || kind == ChunkObjectKind::SPECIAL_DOOR;
}

// How many of a kind a folder allows; the kinds not listed are free everywhere but in hallways.
struct CountRule {
    ChunkObjectKind kind;
    int min;
    int max;
};

// The limits for one folder, each as an inclusive range. A vendor room, for example, gets exactly
// one VENDOR and zero STAIRS, PORTAL, CAPTIVE and RESEARCHER, while a normal room gets zero of all
// five. check_counts turns away objects in hallways before it asks for these rules.
std::vector<CountRule> count_rules(ChunkFolderKind folder) {
    // Stands for no upper limit: 1,048,576 is more objects than a file of MAX_FILE_BYTES has
    // characters.
    constexpr int ANY = 1 << 20;
    const auto only = [](ChunkFolderKind wanted, ChunkFolderKind actual, int min, int max) {
        return wanted == actual ? std::pair{min, max} : std::pair{0, 0};
    };
    std::vector<CountRule> rules;
    const auto add = [&](ChunkObjectKind kind, std::pair<int, int> range) {
        rules.push_back({kind, range.first, range.second});
    };
    if (folder == ChunkFolderKind::TUTORIAL) {
        add(ChunkObjectKind::STAIRS, {0, ANY});
    } else {
        add(ChunkObjectKind::STAIRS, only(ChunkFolderKind::STAIR, folder, 1, 1));
    }
    add(ChunkObjectKind::VENDOR, only(ChunkFolderKind::VENDOR, folder, 1, 1));
    add(ChunkObjectKind::PORTAL, only(ChunkFolderKind::PORTAL, folder, 1, 1));
    add(ChunkObjectKind::CAPTIVE, only(ChunkFolderKind::JAIL, folder, 1, ANY));
    add(ChunkObjectKind::RESEARCHER, only(ChunkFolderKind::JAIL, folder, 0, 1));
    return rules;
}

// Reads one file's text into a layout and checks it; the first broken rule ends the reading.
class Parser {
public:
    // Keeps views of the text, label and path, so those strings must outlive the parser;
    // ChunkFile::parse meets this by building and running it in one expression.
    Parser(std::string_view text, std::string_view label, std::string_view resource_path)
        : text_(text), label_(label), path_(resource_path), folder_(chunk_folder_kind(resource_path)) {}

    // The order matters. set_shape sizes the grids that read_lines fills, and a full map gives
    // fail_at a file line for every row. check_openings proves that open sides lie on bare floor,
    // which is where check_reach begins its walks. The || chain stops at the first check that
    // returns false. The layout is moved out at the end, so run works once per Parser.
    ChunkLoadResult run() {
        if (!set_shape() || !read_lines() || !check_counts() || !check_openings() || !check_border() ||
            !check_enclosure() || !check_reach()) {
            return {nullptr, std::move(error_)};
        }
        return {std::make_shared<const ChunkLayout>(std::move(room_)), {}};
    }

private:
    bool fail(int line, std::string message) {
        error_ = fmt::format("{}:{}: {}", label_, line, message);
        return false;
    }
    // Needs the tile's row to have been read, since row_lines_ gains its entry in read_row. The
    // file line differs from y because of the header, comments and blank lines.
    bool fail_at(Vec2i tile, std::string message) {
        return fail(row_lines_[static_cast<std::size_t>(tile.y)], message);
    }

    std::string_view stem() const {
        std::string_view name = path_;
        if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
        return name;
    }

    // The size and the openings come from the path alone, before any text is read, and the map
    // must then agree with them. A hallway piece is one tile; a room is CHUNK_TILES square.
    bool set_shape() {
        room_.resource_path = std::string(path_);
        if (folder_ == ChunkFolderKind::HALLWAY) {
            room_.width = room_.height = 1;
            if (stem() == "horizontal_hallway") {
                room_.openings = {false, false, true, true};
            } else if (stem() == "vertical_hallway") {
                room_.openings = {true, true, false, false};
            } else {
                return fail(
                    1, fmt::format("unknown hallway piece \"{}\" (horizontal_hallway or vertical_hallway)", stem()));
            }
        } else {
            room_.width = room_.height = CHUNK_TILES;
            room_.openings = parse_chunk_exits(path_);
            // Refusing a room without exits also guarantees check_reach at least one opening to
            // start from; both hallway pieces have two.
            if (room_.openings.count() == 0) {
                return fail(1, fmt::format("the name \"{}\" gives no exits; rooms are named chunk<count><exit "
                                           "letters>_<variant>, e.g. chunk2ns_0",
                                           stem()));
            }
        }
        const auto cells = static_cast<std::size_t>(room_.width * room_.height);
        room_.tiles.assign(cells, ChunkTile::VOID);
        room_.walls.assign(cells, 0);
        return true;
    }

    static std::string_view trim(std::string_view s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        return s;
    }

    // Walks the text line by line as a small state machine: header, then map, then the optional
    // thin walls. Blank lines and lines starting with ';' are skipped in every section but still
    // counted, so the reported numbers match the file.
    bool read_lines() {
        enum class Section { HEADER, TILES, WALLS } section = Section::HEADER;
        int line_no = 0;
        int tiles_line = 0;
        int rows = 0;
        std::size_t start = 0;
        // The <= gives an empty text, or one ending in a newline, a last empty line, which is
        // skipped. A last line without a newline ends at text_.size(); start then moves one past
        // it and the loop stops.
        while (start <= text_.size()) {
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view raw = text_.substr(start, end - start);
            start = end + 1;
            ++line_no;
            // Rows are read as written (leading blanks would shift them); only line ends are trimmed.
            while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r')) {
                raw.remove_suffix(1);
            }
            // Fully trimmed, for spotting markers, comments and wall entries, while map rows are
            // read from raw. Blanks in front of a row therefore stay in it, and the row fails on
            // its width or on an unknown symbol instead of being shifted.
            const std::string_view line = trim(raw);
            if (line.empty() || line.front() == ';') continue;

            if (line == "tiles:") {
                if (section != Section::HEADER) return fail(line_no, "a second \"tiles:\" section");
                section = Section::TILES;
                tiles_line = line_no;
                continue;
            }
            if (line == "walls:") {
                if (section == Section::HEADER) return fail(line_no, "\"walls:\" must follow the \"tiles:\" map");
                if (section == Section::WALLS) return fail(line_no, "a second \"walls:\" section");
                // The map has to be complete before wall entries are read, because read_wall
                // checks that their tiles are floor.
                if (!rows_complete(rows, tiles_line)) return false;
                section = Section::WALLS;
                continue;
            }
            switch (section) {
                case Section::HEADER:
                    return fail(line_no, fmt::format("expected a comment (\";\") or \"tiles:\", found \"{}\"", line));
                case Section::TILES:
                    if (!read_row(raw, line_no, rows)) return false;
                    ++rows;
                    break;
                case Section::WALLS:
                    if (!read_wall(line, line_no)) return false;
                    break;
            }
        }
        if (section == Section::HEADER) return fail(line_no, "no \"tiles:\" section");
        if (section == Section::TILES && !rows_complete(rows, tiles_line)) return false;
        return true;
    }

    // read_row has already refused surplus rows, so a mismatch here means too few, and the error
    // points at the "tiles:" line.
    bool rows_complete(int rows, int tiles_line) {
        if (rows == room_.height) return true;
        return fail(tiles_line,
                    fmt::format("the map has {} row{}, the room is {} tall", rows, rows == 1 ? "" : "s", room_.height));
    }

    // Turns one map line into row y of the grid. Objects are appended left to right and top to
    // bottom, and this order decides which of them check_counts names in an error.
    bool read_row(std::string_view row, int line_no, int y) {
        if (y >= room_.height) return fail(line_no, fmt::format("more than {} rows in the map", room_.height));
        if (static_cast<int>(row.size()) != room_.width) {
            return fail(line_no, fmt::format("row {} has {} tiles, the room is {} wide", y, row.size(), room_.width));
        }
        row_lines_.push_back(line_no);
        for (int x = 0; x < room_.width; ++x) {
            const char glyph = row[static_cast<std::size_t>(x)];
            const Symbol* symbol = find_symbol(glyph);
            if (!symbol) {
                return fail(line_no, fmt::format("unknown symbol '{}' at {} (see the legend in "
                                                 "Dungeons/MapChunks/README.md)",
                                                 glyph, tile_text({x, y})));
            }
            room_.tiles[static_cast<std::size_t>(y * room_.width + x)] = symbol->tile;
            if (symbol->kind) {
                room_.objects.push_back({*symbol->kind, {x, y}, symbol->arrival_marker, symbol->consumable});
            }
        }
        return true;
    }

    // "x,y: top left" puts thin walls along those edges of floor tile (x, y).
    bool read_wall(std::string_view line, int line_no) {
        const auto colon = line.find(':');
        const auto comma = line.find(',');
        int x = -1;
        int y = -1;
        // Accepts one to three digits with blanks around them. A sign is refused, and the length
        // limit keeps value at 999 or less, so it cannot overflow.
        const auto parse_int = [](std::string_view s, int& out) {
            s = trim(s);
            if (s.empty() || s.size() > 3) return false;
            int value = 0;
            for (char c : s) {
                if (c < '0' || c > '9') return false;
                value = value * 10 + (c - '0');
            }
            out = value;
            return true;
        };
        // The comma must come before the colon, or the length computed for y would wrap around. In
        // "4,0: left right" the comma is at 1 and the colon at 3, so x is read from "4", y from
        // "0", and the rest holds the edge words.
        if (colon == std::string_view::npos || comma == std::string_view::npos || comma > colon ||
            !parse_int(line.substr(0, comma), x) || !parse_int(line.substr(comma + 1, colon - comma - 1), y)) {
            return fail(line_no, fmt::format("expected \"x,y: edges\" (e.g. \"4,0: left right\"), found \"{}\"", line));
        }
        const Vec2i tile{x, y};
        if (!room_.contains(tile)) return fail(line_no, fmt::format("tile {} is outside the room", tile_text(tile)));
        if (!room_.is_floor(tile)) {
            return fail(line_no, fmt::format("thin walls go on floor tiles; {} is not floor", tile_text(tile)));
        }
        std::string_view rest = line.substr(colon + 1);
        std::uint8_t bits = 0;
        // Takes one word per pass, with trim dropping the blanks before it. For "left right" the
        // first pass sets WALL_LEFT, the second WALL_RIGHT, and the empty rest ends the loop. A
        // repeated word changes nothing, and neither does a second entry for the same tile that
        // names the same edges.
        while (!(rest = trim(rest)).empty()) {
            const auto space = rest.find_first_of(" \t");
            const std::string_view word = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
            if (word == "top") {
                bits |= WALL_TOP;
            } else if (word == "right") {
                bits |= WALL_RIGHT;
            } else if (word == "bottom") {
                bits |= WALL_BOTTOM;
            } else if (word == "left") {
                bits |= WALL_LEFT;
            } else {
                return fail(line_no, fmt::format("unknown edge \"{}\" (top, right, bottom or left)", word));
            }
        }
        if (bits == 0) return fail(line_no, fmt::format("no edges given for {}", tile_text(tile)));
        room_.walls[static_cast<std::size_t>(y * room_.width + x)] |= bits;
        return true;
    }

    // A side is open when its middle tile is floor with no thin wall on the outer edge; it must be open
    // exactly when the name gives that exit, and an opening is bare floor, where a hallway meets it.
    bool check_openings() {
        // Name and map are compared both ways, so neither a missing nor an extra opening passes.
        // In a 1 by 1 hallway all sides look at the same tile, so its closed sides need thin walls
        // from the "walls:" section.
        for (const Side& side : SIDES) {
            const Vec2i middle = side_middle(room_, side);
            const bool open_here = room_.is_floor(middle) && !room_.has_wall(middle, side.outer_edge);
            const bool named = room_.openings.*side.open;
            if (named && !open_here) {
                return fail_at(middle, fmt::format("the name gives an exit {}, but the {} side is closed at its "
                                                   "middle tile {}",
                                                   side.direction, side.name, tile_text(middle)));
            }
            if (!named && open_here) {
                return fail_at(middle, fmt::format("the {} side opens at its middle tile {}, but the name gives no "
                                                   "exit {}",
                                                   side.name, tile_text(middle), side.direction));
            }
            if (named && room_.object_at(middle)) {
                return fail_at(middle, fmt::format("the opening at {} must be bare floor, found a {}",
                                                   tile_text(middle), noun(room_.object_at(middle)->kind)));
            }
        }
        return true;
    }

    // Only the middle tile of an open side may lead out of the room.
    bool check_border() {
        for (int y = 0; y < room_.height; ++y) {
            for (int x = 0; x < room_.width; ++x) {
                const Vec2i tile{x, y};
                if (!room_.is_floor(tile)) continue;
                for (const Side& side : SIDES) {
                    // A corner tile lies on two sides and is tested against both, so it may need
                    // two thin walls.
                    const bool on_side = (side.outer_edge == WALL_TOP && y == 0) ||
                                         (side.outer_edge == WALL_BOTTOM && y == room_.height - 1) ||
                                         (side.outer_edge == WALL_LEFT && x == 0) ||
                                         (side.outer_edge == WALL_RIGHT && x == room_.width - 1);
                    if (!on_side || room_.has_wall(tile, side.outer_edge)) continue;
                    // check_openings has already matched this tile with the name, so an open
                    // middle is a real exit here.
                    if (tile == side_middle(room_, side) && room_.openings.*side.open) continue;
                    return fail_at(tile, fmt::format("floor at {} leads out of the {} side away from its middle tile",
                                                     tile_text(tile), side.name));
                }
            }
        }
        return true;
    }

    // Floor never meets empty space: the room is closed by walls.
    bool check_enclosure() {
        for (int y = 0; y < room_.height; ++y) {
            for (int x = 0; x < room_.width; ++x) {
                const Vec2i tile{x, y};
                if (!room_.is_floor(tile)) continue;
                for (const Step& step : STEPS) {
                    const Vec2i next = tile + step.delta;
                    if (!room_.contains(next) || room_.tile_at(next) != ChunkTile::VOID) continue;
                    // Testing the floor tile's own edge is enough, since read_wall puts thin walls
                    // on floor tiles only and the empty tile has none.
                    if (room_.has_wall(tile, step.leaving)) continue;
                    return fail_at(tile, fmt::format("floor at {} meets empty space {}; close the room with walls",
                                                     tile_text(tile), step.toward));
                }
            }
        }
        return true;
    }

    bool check_counts() {
        if (folder_ == ChunkFolderKind::HALLWAY && !room_.objects.empty()) {
            const ChunkObject& first = room_.objects.front();
            return fail_at(first.tile, fmt::format("a hallway is bare floor; found a {} at {}", noun(first.kind),
                                                   tile_text(first.tile)));
        }
        for (const CountRule& rule : count_rules(folder_)) {
            int seen = 0;
            for (const ChunkObject& object : room_.objects) {
                if (object.kind != rule.kind) continue;
                // Fails on the first object past the limit, which is the one the message locates.
                // With a max of 1, a second vendor makes seen 2 and is reported at its own tile;
                // with a max of 0 the very first one is.
                if (++seen <= rule.max) continue;
                if (rule.max == 0) {
                    return fail_at(object.tile, fmt::format("{} holds no {}; found one at {}", room_word(folder_),
                                                            noun(rule.kind), tile_text(object.tile)));
                }
                return fail_at(object.tile,
                               fmt::format("{} holds at most {} {}; another stands at {}", room_word(folder_), rule.max,
                                           noun(rule.kind), tile_text(object.tile)));
            }
            if (seen < rule.min) {
                return fail(row_lines_.front(), fmt::format("{} needs {} {}, found {}", room_word(folder_), rule.min,
                                                            noun(rule.kind), seen));
            }
        }
        if (folder_ == ChunkFolderKind::STAIR) {
            for (const ChunkObject& object : room_.objects) {
                if (object.kind == ChunkObjectKind::STAIRS && !object.arrival_marker) {
                    return fail_at(object.tile, fmt::format("the stairs of a stair room carry an arrival marker "
                                                            "('S'); found 's' at {}",
                                                            tile_text(object.tile)));
                }
            }
        }
        return true;
    }

    // The tiles reachable from `start`, stepping over floor that is not blocked and across edges without
    // thin walls; closed doors stop the walk unless `through_doors`.
    std::vector<bool> reach(Vec2i start, bool through_doors) const {
        std::vector<bool> seen(room_.tiles.size(), false);
        // Only blockers and doors stop the walk on floor; other objects, such as chests or a
        // vendor, are walked over as if the tile were bare.
        const auto passable = [&](Vec2i t) {
            if (!room_.is_floor(t)) return false;
            const ChunkObject* object = room_.object_at(t);
            if (!object) return true;
            if (is_blocker(object->kind)) return false;
            return through_doors || !is_door(object->kind);
        };
        const auto index = [&](Vec2i t) { return static_cast<std::size_t>(t.y * room_.width + t.x); };
        std::deque<Vec2i> open{start};
        // The start is marked without asking passable, so callers must begin on walkable floor;
        // check_openings has proved that for the openings.
        seen[index(start)] = true;
        while (!open.empty()) {
            const Vec2i at = open.front();
            open.pop_front();
            for (const Step& step : STEPS) {
                const Vec2i next = at + step.delta;
                // contains has to come first, as index gives a wrong position for a tile outside:
                // in a room 9 wide, (-1, 1) would give 8, the last tile of the row above.
                if (!room_.contains(next) || seen[index(next)] || !passable(next) || !edge_open(room_, at, step)) {
                    continue;
                }
                // Marking a tile when it enters the queue, not when it leaves, means each one is
                // queued at most once, so the loop ends.
                seen[index(next)] = true;
                open.push_back(next);
            }
        }
        return seen;
    }

    bool check_reach() {
        std::vector<Vec2i> openings;
        for (const Side& side : SIDES)
            if (room_.openings.*side.open) openings.push_back(side_middle(room_, side));
        const auto index = [&](Vec2i t) { return static_cast<std::size_t>(t.y * room_.width + t.x); };
        // Two walks from the same opening: free_walk stops at doors and gates, keyed_walk passes
        // them, so a tile in keyed_walk but not in free_walk lies behind a door.
        const std::vector<bool> free_walk = reach(openings.front(), false);
        const std::vector<bool> keyed_walk = reach(openings.front(), true);

        for (const Vec2i opening : openings) {
            if (!free_walk[index(opening)]) {
                return fail_at(opening, fmt::format("the opening at {} cannot be reached from the opening at {} "
                                                    "without opening a door",
                                                    tile_text(opening), tile_text(openings.front())));
            }
        }
        for (int y = 0; y < room_.height; ++y) {
            for (int x = 0; x < room_.width; ++x) {
                const Vec2i tile{x, y};
                const ChunkObject* object = room_.object_at(tile);
                // Walls, empty space and tiles under a blocker are exempt. All other floor must be
                // reachable with doors open, so a pocket closed off by breakable blockers fails
                // too.
                if (!room_.is_floor(tile) || (object && is_blocker(object->kind)) || keyed_walk[index(tile)]) continue;
                return fail_at(tile, fmt::format("floor at {} cannot be reached from the openings", tile_text(tile)));
            }
        }
        for (const ChunkObject& object : room_.objects) {
            switch (object.kind) {
                case ChunkObjectKind::STAIRS:
                case ChunkObjectKind::VENDOR:
                case ChunkObjectKind::PORTAL:
                case ChunkObjectKind::SWITCH:
                    if (!free_walk[index(object.tile)]) {
                        return fail_at(object.tile, fmt::format("the {} at {} can only be reached through a door",
                                                                noun(object.kind), tile_text(object.tile)));
                    }
                    break;
                case ChunkObjectKind::CAPTIVE:
                case ChunkObjectKind::RESEARCHER:
                    // The floor loop above proved that keyed_walk reaches this tile, so being
                    // absent from free_walk means that a door or gate is what holds it.
                    if (free_walk[index(object.tile)]) {
                        return fail_at(object.tile, fmt::format("the {} at {} must be held behind a door or gate",
                                                                noun(object.kind), tile_text(object.tile)));
                    }
                    break;
                case ChunkObjectKind::WALL_TORCH: {
                    // A torch sits on a WALL tile, which no walk enters, so its four neighbours
                    // are checked instead. Floor behind a door counts, because keyed_walk is used.
                    const bool faces_floor = std::any_of(STEPS.begin(), STEPS.end(), [&](const Step& step) {
                        const Vec2i next = object.tile + step.delta;
                        return room_.is_floor(next) && keyed_walk[index(next)];
                    });
                    if (!faces_floor) {
                        return fail_at(object.tile, fmt::format("the wall torch at {} faces no floor the hero can "
                                                                "reach",
                                                                tile_text(object.tile)));
                    }
                    break;
                }
                default:
                    break;
            }
        }
        return true;
    }

    std::string_view text_;
    std::string_view label_;
    std::string_view path_;
    ChunkFolderKind folder_;
    ChunkLayout room_;
    std::vector<int> row_lines_;  // the file line of each map row
    std::string error_;
};

}  // namespace

// Only the last folder name counts: "Dungeons/MapChunks/set5/chunk2ns_0" is cut to "set5" and
// gives VENDOR. A path without a slash leaves an empty folder and, like set1 to set4 and any other
// unlisted name, gives NORMAL.
ChunkFolderKind chunk_folder_kind(std::string_view resource_path) {
    std::string_view folder = resource_path;
    if (auto slash = folder.rfind('/'); slash != std::string_view::npos) {
        folder = folder.substr(0, slash);
    } else {
        folder = {};
    }
    if (auto slash = folder.rfind('/'); slash != std::string_view::npos) folder.remove_prefix(slash + 1);
    if (folder == "set5") return ChunkFolderKind::VENDOR;
    if (folder == "set6") return ChunkFolderKind::JAIL;
    if (folder == "set7") return ChunkFolderKind::PORTAL;
    if (folder == "set8") return ChunkFolderKind::STAIR;
    if (folder == "TutorialChunks") return ChunkFolderKind::TUTORIAL;
    if (folder == "Hallways") return ChunkFolderKind::HALLWAY;
    return ChunkFolderKind::NORMAL;
}

ChunkFile::ChunkFile(fs::path resource_root) : root_(std::move(resource_root)) {}

bool ChunkFile::is_chunk_path(std::string_view resource_path) {
    if (!ResourceCache::is_well_formed(resource_path) || !resource_path.starts_with(CHUNK_ROOT)) return false;
    // The prefix test above has to come first, since substr throws when the path is shorter than
    // CHUNK_ROOT.
    const std::string_view below = resource_path.substr(CHUNK_ROOT.size());
    // Exactly a folder and a room: the chunk folders have no subfolders.
    return std::count(below.begin(), below.end(), '/') == 1;
}

// A path already in the cache is answered without touching the disk. Failures are stored too, so a
// broken room is logged when it is first read and later calls return the same error; a file
// corrected meanwhile is not picked up from a cached entry.
const ChunkLoadResult& ChunkFile::load(std::string_view resource_path) {
    if (auto found = cache_.find(resource_path); found != cache_.end()) return found->second;
    ChunkLoadResult result = read(resource_path);
    if (!result) eng::log_error(LOG, result.error);
    return cache_.emplace(std::string(resource_path), std::move(result)).first->second;
}

ChunkLoadResult ChunkFile::read(std::string_view resource_path) const {
    if (!is_chunk_path(resource_path)) {
        return {nullptr, fmt::format("\"{}\": refused; a chunk path is a plain path of a folder and a room below {}",
                                     resource_path, CHUNK_ROOT)};
    }
    fs::path file = root_ / fs::path(std::string(resource_path));
    file += CHUNK_FILE_EXTENSION;
    const std::string label = file.generic_string();

    // Links are not followed: whatever is read lies inside the chunk folders.
    std::error_code ec;
    // symlink_status describes the link itself rather than its target, so a linked room is not a
    // regular file and is answered as missing. The error_code overload reports failure without
    // throwing.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status)) return {nullptr, fmt::format("{}:0: no such chunk file", label)};
    const fs::path folder = file.parent_path();
    if (fs::is_symlink(fs::symlink_status(folder, ec)) ||
        fs::is_symlink(fs::symlink_status(root_ / fs::path(std::string(CHUNK_ROOT)).parent_path(), ec))) {
        return {nullptr, fmt::format("{}:0: refused; the chunk folders may not be links", label)};
    }
    const std::uintmax_t size = fs::file_size(file, ec);
    // Tested before reading, so an oversized file is refused before its bytes are loaded. Exactly
    // 65,536 bytes still passes.
    if (ec || size > MAX_FILE_BYTES) return {nullptr, fmt::format("{}:0: unreadable or too large", label)};

    // Binary mode hands over the bytes as stored; read_lines drops the '\r' of Windows line ends
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, fmt::format("{}:0: cannot be read", label)};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), label, resource_path);
}

// Needs no file and no cache, so text from any source can be checked. resource_path still matters,
// since it sets the folder rules and the exits, while file_label only appears in messages.
ChunkLoadResult ChunkFile::parse(std::string_view text, std::string_view file_label, std::string_view resource_path) {
    return Parser(text, file_label, resource_path).run();
}

}  // namespace game
