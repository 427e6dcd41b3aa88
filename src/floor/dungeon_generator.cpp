/*
 * Builds a floor as a square grid of rooms from a seed: four-exit hubs inside, three-exit rooms
 * around them, smaller rooms beyond, then special rooms, fillers, stairs, caps and hallways.
 * cells_ holds each cell's room id and masks_ its exits; the fitting tests read these, while an
 * optional builder_ receives the same placements. One random generator runs through the steps in a
 * fixed order, so an added or moved draw shifts the choices after it. A failed attempt starts over
 * with the next seed and finally with a fallback seed.
 */
#include "floor/dungeon_generator.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "floor/tutorial_layout.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Floor";

constexpr std::uint8_t ALL_EXITS = 0x0F;

// The conversion is modulo 2^64, so negative seeds work and distinct seeds stay distinct: -1
// becomes 18446744073709551615.
std::uint64_t seed_bits(std::int64_t seed) {
    return static_cast<std::uint64_t>(seed);
}

// seed + k with two's-complement wrap-around, so no seed overflows.
std::int64_t seed_plus(std::int64_t seed, std::int64_t k) {
    // Signed addition would be undefined on overflow; here the largest 64-bit seed plus 1 becomes
    // the smallest one and the retries carry on from there.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(seed) + static_cast<std::uint64_t>(k));
}

std::string cells_text(const std::vector<eng::Vec2i>& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ", ";
        out += fmt::format("({}, {})", cells[i].x, cells[i].y);
    }
    return out + "]";
}

// Cuts a path after its last slash, so "Dungeons/MapChunks/set8/chunk1n_0" is logged as
// "chunk1n_0"; without a slash it comes back whole. The view points into the caller's text and
// must not outlive it.
std::string_view file_name(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Folds bytes into a running hash and returns it, so calls can be chained over several pieces of
// text. Reading the bytes as unsigned keeps the result the same whether char is signed or not.
std::uint64_t fnv1a(std::uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// The lists are static, so the returned reference stays valid. A size without a row gives an empty
// list, which the caller must test before picking: size 7 gives {2}, size 8 gives nothing.
const std::vector<std::int64_t>& default_fallback_seeds(int size) {
    // Each of these passes at its size on the first attempt (checked by the floor tests).
    static const std::map<int, std::vector<std::int64_t>> table{
        {3, {1}}, {4, {1}}, {5, {1}}, {6, {1}}, {7, {2}},
    };
    static const std::vector<std::int64_t> none;
    const auto it = table.find(size);
    return it == table.end() ? none : it->second;
}

// The grids exist from the start, so a hero position that arrives before init_grids meets an empty
// grid instead of a null pointer. generate_dungeon_progressive reads its fallback seeds from
// known_good_seeds, the copy made here, not from the table.
DungeonGenerator::DungeonGenerator()
    : poi_grid_(std::make_shared<PoiGrid>()), player_grid_(std::make_shared<PlayerGrid>()) {
    for (int s = MIN_FLOOR_SIZE; s <= MAX_FLOOR_SIZE; ++s) known_good_seeds[s] = default_fallback_seeds(s);
}

// The bus callback holds a raw pointer to this generator, so the connection has to end before the
// object does.
DungeonGenerator::~DungeonGenerator() {
    position_connection_.disconnect();
}

bool DungeonGenerator::debug_on() const {
    return debug_prints && eng::debug_logging();
}

void DungeonGenerator::progress(double percent, std::string_view status) {
    if (wants_progress()) generation_progress.emit(percent, std::string(status));
}

std::uint32_t DungeonGenerator::draw(eng::Pcg32& rng) {
    ++draws_;
    return rng.next_u32();
}

// ---- start ----------------------------------------------------------------------------------------

void DungeonGenerator::start(const FloorRequest& request) {
    if (debug_on()) eng::log_debug(LOG, "-------- Begin Dungeon Generation --------");
    // Disconnecting first keeps a second start() from leaving two connections that would each mark
    // the hero's cell.
    if (bus_) {
        position_connection_.disconnect();
        position_connection_ =
            bus_->player_global_position.connect([this](eng::Vec2 p) { update_player_chunk_position(p); }, this);
    }
    dungeon_seed = request.seed;
    load_chunks();
    if (request.tutorial) {
        auto run = generate_tutorial_floor();
        (void)run;  // owned by this generator; it goes on over the next frames
    } else {
        auto run = generate_dungeon_progressive(request.effective_size(), request.seed);
        (void)run;
    }
}

void DungeonGenerator::load_chunks() {
    catalogue_.load_chunks();
    if (!debug_on()) return;
    eng::log_debug(LOG,
                   fmt::format("Total loaded: {} chunks from pre-defined paths", catalogue_.available_chunks().size()));
    eng::log_debug(LOG, fmt::format("  Normal chunks: {}", catalogue_.normal_chunks().size()));
    eng::log_debug(LOG, fmt::format("  Vendor chunks: {}", catalogue_.vendor_chunks().size()));
    eng::log_debug(LOG, fmt::format("  Jail chunks: {}", catalogue_.jail_chunks().size()));
    eng::log_debug(LOG, fmt::format("  Portal chunks: {}", catalogue_.portal_chunks().size()));
    eng::log_debug(LOG, fmt::format("  Stair chunks: {}", catalogue_.stair_chunks().size()));
}

// ---- grids ----------------------------------------------------------------------------------------

bool DungeonGenerator::set_grid_size(int size) {
    // Sets the side only; cells_ and masks_ keep their old length until init_grids runs. A size
    // out of range changes nothing.
    if (size < MIN_FLOOR_SIZE || size > MAX_FLOOR_SIZE) {
        eng::log_error(LOG, fmt::format("Floor size {} is outside {}..{}; the grid size stays {}", size, MIN_FLOOR_SIZE,
                                        MAX_FLOOR_SIZE, grid_size_));
        return false;
    }
    grid_size_ = size;
    return true;
}

// Sizes the arrays to grid_size_ squared, 25 entries for size 5; in hub_memo_, -1 means not asked
// yet. The shared grids are replaced rather than cleared, so whoever holds an old pointer keeps
// the old floor's grid. The new player grid is handed out at once, while the other two follow when
// the floor is done.
void DungeonGenerator::init_grids() {
    const auto n = static_cast<std::size_t>(grid_size_ * grid_size_);
    cells_.assign(n, NO_CHUNK);
    masks_.assign(n, 0);
    hub_memo_.assign(n, -1);
    hallways_.clear();
    poi_grid_ = std::make_shared<PoiGrid>(grid_size_);
    player_grid_ = std::make_shared<PlayerGrid>(grid_size_);
    if (grids_out_) grids_out_->player_grid = player_grid_;
}

// Empties the builder and the arrays together so they keep describing the same floor. The arrays
// end with length zero, so init_grids has to run before the next placement.
void DungeonGenerator::clear_all_chunks() {
    if (builder_) builder_->clear_all();
    cells_.clear();
    masks_.clear();
    hallways_.clear();
}

// Cells outside the grid, or asked for before the grids exist, read as NO_CHUNK, so scans need no
// range check of their own.
ChunkId DungeonGenerator::chunk_at(int x, int y) const {
    if (!is_valid_position(x, y) || !grids_built()) return NO_CHUNK;
    return cells_[static_cast<std::size_t>(cell_index(x, y))];
}

std::uint8_t DungeonGenerator::mask_at(int x, int y) const {
    if (!is_valid_position(x, y) || !grids_built()) return 0;
    return masks_[static_cast<std::size_t>(cell_index(x, y))];
}

// Copies the paths into a fresh grid, so later changes to the rooms do not show in it until this
// runs again. Cells without a room stay unset, and with no grids built the result has size 0.
void DungeonGenerator::save_chunk_grid_array_for_minimap() {
    if (!grids_out_) return;
    auto grid = std::make_shared<ChunkGrid>(grids_built() ? grid_size_ : 0);
    for (int x = 0; x < grid->size(); ++x)
        for (int y = 0; y < grid->size(); ++y)
            if (is_occupied(x, y)) grid->set(x, y, chunk_path_at(x, y));
    grids_out_->chunk_grid = std::move(grid);
}

// Without a builder each room gets an empty list; with one, a missing list leaves the room's cell
// in poi_grid_ as it was. The signal goes out after the grid is stored in grids_out_, so a
// listener finds it there.
void DungeonGenerator::collect_pois_from_chunks() {
    const bool dbg = debug_on();
    if (dbg) eng::log_debug(LOG, "Collecting POIs from all chunks...");
    int stairs = 0, vendors = 0, portals = 0;
    for (int x = 0; x < grid_size_; ++x) {
        for (int y = 0; y < grid_size_; ++y) {
            if (!is_occupied(x, y)) continue;
            std::optional<std::vector<PoiEntry>> pois =
                builder_ ? builder_->chunk_pois(x, y) : std::optional<std::vector<PoiEntry>>(std::vector<PoiEntry>{});
            if (!pois) continue;
            for (const PoiEntry& e : *pois) {
                if (e.type == "stairs") stairs += e.count;
                if (e.type == "vendor") vendors += e.count;
                if (e.type == "portal") portals += e.count;
                if (dbg) eng::log_debug(LOG, fmt::format("  Found {} {} at chunk ({}, {})", e.count, e.type, x, y));
            }
            // Moves the list into the grid, so the totals have to be read from it before this
            // step.
            poi_grid_->set(x, y, std::move(*pois));
        }
    }
    if (dbg) {
        eng::log_debug(LOG, "Total POIs found:");
        eng::log_debug(LOG, fmt::format("  Stairs: {}", stairs));
        eng::log_debug(LOG, fmt::format("  Vendors: {}", vendors));
        eng::log_debug(LOG, fmt::format("  Portals: {}", portals));
    }
    if (grids_out_) grids_out_->poi_grid = poi_grid_;
    if (bus_) bus_->current_poi_grid_ready.emit();
}

// Turns a world position into a cell and moves the hero's mark there. Each refusal returns before
// the old mark is cleared, so a bad or outside position leaves the last cell marked.
void DungeonGenerator::update_player_chunk_position(eng::Vec2 world_position) {
    // NaN compares false with everything, so it would slip past the limit test below and reach the
    // conversion to int, which is undefined for it.
    if (!std::isfinite(world_position.x) || !std::isfinite(world_position.y)) {
        eng::log_warn(LOG, "Hero position is not a number; the hero's cell stays marked where it was");
        return;
    }
    // Truncation goes toward zero: 2.7 pitches is cell 2, and -0.4 pitches is still cell 0, so a
    // hero slightly beyond the left or top edge stays in the first cell. From -1 pitch on the cell
    // is negative and counts as outside.
    const double cx = std::trunc(static_cast<double>(world_position.x) / CELL_PITCH);
    const double cy = std::trunc(static_cast<double>(world_position.y) / CELL_PITCH);
    // Far beyond any floor, and beyond what converts to a whole number safely.
    constexpr double LIMIT = 1.0e6;
    if (std::fabs(cx) > LIMIT || std::fabs(cy) > LIMIT) {
        eng::log_warn(LOG,
                      fmt::format("Hero position ({}, {}) is out of range; the hero's cell stays marked where it was",
                                  world_position.x, world_position.y));
        return;
    }
    const int x = static_cast<int>(cx);
    const int y = static_cast<int>(cy);
    if (player_grid_->size() == 0) {
        // The hero's body announces itself as it starts, which may come before this view's grids.
        if (debug_on()) eng::log_debug(LOG, "Hero position before the floor's grids exist; nothing marked");
        return;
    }
    if (!player_grid_->contains(x, y)) {
        if (debug_on())
            eng::log_debug(LOG, fmt::format("Hero position ({}, {}) is outside the floor's cells", world_position.x,
                                            world_position.y));
        return;
    }
    player_grid_->fill(std::nullopt);
    player_chunk_position_ = {x, y};
    player_grid_->set(x, y, std::string(PLAYER_MARK));
}

std::vector<eng::Vec2i> DungeonGenerator::stair_rooms() const {
    std::vector<eng::Vec2i> out;
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (catalogue_.is_stair_room(chunk_at(x, y))) out.push_back({x, y});
    return out;
}

// Covers the size, each cell's path in scan order and the hallway pieces in the order they were
// placed. The line ends keep entries apart; without them "ab" then "c" would hash like "a" then
// "bc".
std::uint64_t DungeonGenerator::layout_hash() const {
    std::uint64_t h = 14695981039346656037ull;
    h = fnv1a(h, fmt::format("size {}\n", grids_built() ? grid_size_ : 0));
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y) h = fnv1a(fnv1a(h, chunk_path_at(x, y)), "\n");
    for (const HallwayPiece& p : hallways_) h = fnv1a(h, fmt::format("{} {} {}\n", p.x, p.y, p.horizontal ? 'h' : 'v'));
    return h;
}

// ---- placing --------------------------------------------------------------------------------------

bool DungeonGenerator::place_chunk(int x, int y, const std::string& chunk_path) {
    return place_chunk_id(x, y, catalogue_.id_of(chunk_path));
}

// The room-placing methods all end here. The builder is asked before cells_ and masks_ are
// written, so when it refuses, the cell is empty in both. On success id and exits are written
// together, because the fitting tests read masks_ without looking up the id again.
bool DungeonGenerator::place_chunk_id(int x, int y, ChunkId id) {
    if (!grids_built() || !is_valid_position(x, y)) {
        eng::log_error(LOG, fmt::format("Cell ({}, {}) is outside the {}x{} floor; {} not placed", x, y, grid_size_,
                                        grid_size_, catalogue_.path_of(id)));
        return false;
    }
    if (!catalogue_.valid_id(id)) {
        eng::log_error(LOG, fmt::format("Unknown chunk id {}; nothing placed at ({}, {})", id, x, y));
        return false;
    }
    const std::string& path = catalogue_.path_of(id);
    // Callers place only into empty cells; should one not, the old room must not stay behind.
    if (is_occupied(x, y)) remove_chunk(x, y);
    if (builder_ && !builder_->add_chunk(x, y, path, chunk_view)) {
        eng::log_error(LOG, "CRITICAL: Failed to load chunk scene: " + path);
        eng::log_error(LOG, "  This may indicate a web build resource loading issue!");
        return false;
    }
    if (debug_on() && path.find("set8") != std::string::npos)
        eng::log_debug(LOG, fmt::format("Placing stair chunk at ({}, {}) with map_version: '{}'", x, y, chunk_view));
    const auto i = static_cast<std::size_t>(cell_index(x, y));
    cells_[i] = id;
    masks_[i] = catalogue_.exit_mask(id);
    return true;
}

// An empty cell is left alone, so a second call does nothing. Pieces in hallways_ stay, which is
// why hallways are added only after the last removal.
void DungeonGenerator::remove_chunk(int x, int y) {
    if (!is_occupied(x, y)) return;
    if (builder_) builder_->remove_chunk(x, y);
    const auto i = static_cast<std::size_t>(cell_index(x, y));
    cells_[i] = NO_CHUNK;
    masks_[i] = 0;
}

// Swaps a room with a way back. can_build is asked before the old room is touched, so a room that
// cannot be built costs nothing; if placing still fails, the old id is placed again. After false
// the cell holds the old room or, if that could not return either, nothing.
bool DungeonGenerator::replace_chunk(int x, int y, ChunkId id) {
    const std::string& path = catalogue_.path_of(id);
    if (builder_ && !builder_->can_build(path)) {
        eng::log_error(LOG, "CRITICAL: Failed to load chunk scene: " + path);
        eng::log_error(LOG, fmt::format("  The room at ({}, {}) stays as it was", x, y));
        return false;
    }
    const ChunkId old = chunk_at(x, y);
    remove_chunk(x, y);
    if (place_chunk_id(x, y, id)) return true;
    if (old != NO_CHUNK && !place_chunk_id(x, y, old))
        eng::log_error(LOG, fmt::format("The room at ({}, {}) could not be put back; the cell is empty", x, y));
    return false;
}

bool DungeonGenerator::place_horizontal_hallway(int x, int y) {
    // The piece joins (x, y) with (x + 1, y) and is stored under the left cell; the vertical one
    // joins (x, y) with (x, y + 1) under the upper cell. Without a builder only the record is
    // made, and a refusal records nothing.
    if (builder_ && !builder_->add_hallway(x, y, true)) {
        if (debug_on()) eng::log_debug(LOG, "No horizontal hallway scene found");
        return false;
    }
    hallways_.push_back({x, y, true});
    return true;
}

bool DungeonGenerator::place_vertical_hallway(int x, int y) {
    if (builder_ && !builder_->add_hallway(x, y, false)) {
        if (debug_on()) eng::log_debug(LOG, "No vertical hallway scene found");
        return false;
    }
    hallways_.push_back({x, y, false});
    return true;
}

// ---- compatibility tests --------------------------------------------------------------------------

bool DungeonGenerator::border_ok(int x, int y, std::uint8_t mask) const {
    // No exit may lead off the grid, with x growing to the right and y downward: on a 5 x 5 floor
    // a room at (0, 4) can have neither a left nor a down exit.
    if (x == 0 && (mask & direction_bit(Direction::LEFT))) return false;
    if (x == grid_size_ - 1 && (mask & direction_bit(Direction::RIGHT))) return false;
    if (y == 0 && (mask & direction_bit(Direction::UP))) return false;
    if (y == grid_size_ - 1 && (mask & direction_bit(Direction::DOWN))) return false;
    return true;
}

// Passes when both sides of each shared edge are open or both are closed. Empty neighbours are
// skipped, so an exit into an empty cell is allowed here and left for later steps to fill or cap,
// and a cell with no neighbours accepts any mask.
bool DungeonGenerator::neighbours_agree(int x, int y, std::uint8_t mask) const {
    for (Direction d : DIRECTIONS) {
        const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
        if (!is_occupied(n.x, n.y)) continue;
        const bool mine = (mask & direction_bit(d)) != 0;
        const bool theirs = (mask_at(n.x, n.y) & direction_bit(opposite(d))) != 0;
        if (mine != theirs) return false;
    }
    return true;
}

// Counts a two-exit neighbour even when no exit joins it to this cell, so two-exit rooms placed
// under this rule do not touch at all.
bool DungeonGenerator::has_adjacent_2_exit_chunk(int x, int y) const {
    for (Direction d : DIRECTIONS) {
        const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
        if (is_occupied(n.x, n.y) && count_exits(mask_at(n.x, n.y)) == 2) return true;
    }
    return false;
}

// Searches all_ids(), not just the normal range. On the outer cells border_ok refuses a four-exit
// room, so the list is empty there. Neighbours are not tested: while hubs are placed the floor
// holds only other four-exit rooms, whose facing exits agree.
std::vector<ChunkId> DungeonGenerator::get_hub_compatible_chunks(int x, int y) const {
    std::vector<ChunkId> out;
    const ChunkIdRange all = catalogue_.all_ids();
    for (ChunkId id = all.begin; id < all.end; ++id) {
        const std::uint8_t m = catalogue_.exit_mask(id);
        if (m == ALL_EXITS && border_ok(x, y, m)) out.push_back(id);
    }
    return out;
}

// Returns false when no room fits; the hub step ignores the result and goes on with fewer hubs.
bool DungeonGenerator::place_hub_chunk(int x, int y, eng::Pcg32& rng) {
    const std::vector<ChunkId> list = get_hub_compatible_chunks(x, y);
    if (list.empty()) {
        if (debug_on()) eng::log_debug(LOG, fmt::format("No 4-exit chunks compatible at hub position ({}, {})", x, y));
        return false;
    }
    return place_chunk_id(x, y, list[pick(rng, list.size())]);
}

// An answer in hub_memo_ holds only for the rooms that stood when it was found, so this has to run
// between a change to the floor and the next hub question. Both functions that list compatible
// chunks call it first.
void DungeonGenerator::reset_hub_memo() {
    std::fill(hub_memo_.begin(), hub_memo_.end(), std::int8_t{-1});
}

// Tells whether exits open on both sides lead from this cell to a four-exit room, the cell itself
// included. Only the cell asked about gets an answer in hub_memo_, not those passed on the way. An
// empty cell has no exits, so its search ends at once with false.
bool DungeonGenerator::is_connected_to_hub(int x, int y) {
    if (!is_valid_position(x, y) || !grids_built()) return false;
    const auto at = static_cast<std::size_t>(cell_index(x, y));
    if (hub_memo_.size() != cells_.size()) hub_memo_.assign(cells_.size(), -1);
    if (hub_memo_[at] >= 0) return hub_memo_[at] != 0;

    // Breadth-first over mutual exits until a four-exit room is reached (the start counts).
    std::array<int, MAX_FLOOR_SIZE * MAX_FLOOR_SIZE> queue{};
    std::size_t head = 0, tail = 0;
    // One bit per cell: size 7 needs 49 of the 64, but a side above 8 would shift past the end.
    // Cells are marked when queued, so each enters the queue at most once and the fixed array is
    // large enough.
    std::uint64_t seen = 1ull << at;
    queue[tail++] = cell_index(x, y);
    bool found = false;
    while (head < tail && !found) {
        const int c = queue[head++];
        // Undoes cell_index: on a floor of size 5, index 13 is x = 2, y = 3.
        const int cx = c / grid_size_, cy = c % grid_size_;
        const std::uint8_t m = masks_[static_cast<std::size_t>(c)];
        if (m == ALL_EXITS) {
            found = true;
            break;
        }
        for (Direction d : DIRECTIONS) {
            if (!(m & direction_bit(d))) continue;
            const eng::Vec2i n = eng::Vec2i{cx, cy} + direction_offset(d);
            if (!is_occupied(n.x, n.y) || !(mask_at(n.x, n.y) & direction_bit(opposite(d)))) continue;
            const int ni = cell_index(n.x, n.y);
            if (seen & (1ull << ni)) continue;
            seen |= 1ull << ni;
            queue[tail++] = ni;
        }
    }
    hub_memo_[at] = found ? 1 : 0;
    return found;
}

// Asks whether an occupied neighbour on one of the given sides reaches a hub, not whether that
// neighbour opens back toward this cell. Callers must have passed neighbours_agree first, which
// settles that.
bool DungeonGenerator::connects_to_main_network(int x, int y, ChunkExits connections) {
    for (Direction d : DIRECTIONS) {
        if (!connections.has(d)) continue;
        const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
        if (is_occupied(n.x, n.y) && is_connected_to_hub(n.x, n.y)) return true;
    }
    return false;
}

// The plain mask tests come before the hub search, which is the costly one. The last test refuses
// a room that fits its neighbours but would stand apart from the hubs.
bool DungeonGenerator::is_chunk_compatible_with_exits(int x, int y, ChunkId chunk, int target_exits) {
    const std::uint8_t m = catalogue_.exit_mask(chunk);
    if (count_exits(m) != target_exits) return false;
    if (!border_ok(x, y, m)) return false;
    if (target_exits == 2 && has_adjacent_2_exit_chunk(x, y)) return false;
    if (!neighbours_agree(x, y, m)) return false;
    return connects_to_main_network(x, y, ChunkExits::from_mask(m));
}

// Resets the memo because rooms may have been placed since the last call; it then stays good for
// the whole loop, as judging candidates changes no cell.
std::vector<ChunkId> DungeonGenerator::get_compatible_chunks_with_exits(int x, int y, int target_exits) {
    reset_hub_memo();
    std::vector<ChunkId> out;
    // Every test depends on the candidate's exits alone, so each exit set is judged once.
    std::array<std::int8_t, 16> verdict;
    verdict.fill(-1);
    const ChunkIdRange normal = catalogue_.ids(ChunkCategory::NORMAL);
    for (ChunkId id = normal.begin; id < normal.end; ++id) {
        // The mask, 0 to 15, picks the verdict, and -1 means not judged yet. Twenty rooms with the
        // same exits cost one full test, yet each of them enters the list and can be picked.
        std::int8_t& v = verdict[catalogue_.exit_mask(id)];
        if (v < 0) v = is_chunk_compatible_with_exits(x, y, id, target_exits) ? 1 : 0;
        if (v) out.push_back(id);
    }
    return out;
}

bool DungeonGenerator::place_chunk_with_exit_count(int x, int y, int target_exits, eng::Pcg32& rng) {
    const std::vector<ChunkId> list = get_compatible_chunks_with_exits(x, y, target_exits);
    if (list.empty()) return false;
    return place_chunk_id(x, y, list[pick(rng, list.size())]);
}

// Tries two exits first, which carry a path on, then one, then three. If none fits, the cell stays
// empty, since a room that reaches no hub would be an island.
void DungeonGenerator::place_best_fitting_chunk(int x, int y, eng::Pcg32& rng) {
    for (int exits : {2, 1, 3})
        if (place_chunk_with_exit_count(x, y, exits, rng)) return;
    if (debug_on())
        eng::log_debug(
            LOG, fmt::format("No compatible chunks found for ({}, {}) - leaving empty to prevent isolation", x, y));
}

// Takes any exit count from one category and has no rule against touching two-exit rooms. Up to
// size 5 the hub test is skipped, so a special room may go where nothing joins it yet; from size 6
// on it must lead to a hub at once.
std::vector<ChunkId> DungeonGenerator::get_compatible_special_chunks(int x, int y, ChunkIdRange chunk_array) {
    reset_hub_memo();
    std::vector<ChunkId> out;
    std::array<std::int8_t, 16> verdict;
    verdict.fill(-1);
    for (ChunkId id = chunk_array.begin; id < chunk_array.end; ++id) {
        const std::uint8_t m = catalogue_.exit_mask(id);
        std::int8_t& v = verdict[m];
        if (v < 0) {
            v = border_ok(x, y, m) && neighbours_agree(x, y, m) &&
                        (grid_size_ <= 5 || connects_to_main_network(x, y, ChunkExits::from_mask(m)))
                    ? 1
                    : 0;
        }
        if (v) out.push_back(id);
    }
    return out;
}

// ---- repairs --------------------------------------------------------------------------------------

std::vector<ChunkId> DungeonGenerator::get_dead_end_caps(int x, int y, Direction required_direction) const {
    // Accepts only rooms whose single exit is required_direction. With rooms on the left and above
    // both opening onto the cell, a one-exit room can answer only one of them, so neighbours_agree
    // refuses it and the list is empty.
    std::vector<ChunkId> list;
    if (!is_valid_position(x, y) || !grids_built()) return list;
    const std::uint8_t want = direction_bit(required_direction);
    const ChunkIdRange normal = catalogue_.ids(ChunkCategory::NORMAL);
    for (ChunkId id = normal.begin; id < normal.end; ++id) {
        const std::uint8_t m = catalogue_.exit_mask(id);
        if (m == want && border_ok(x, y, m) && neighbours_agree(x, y, m)) list.push_back(id);
    }
    return list;
}

bool DungeonGenerator::place_dead_end_cap(int x, int y, Direction required_direction, eng::Pcg32& rng) {
    const std::vector<ChunkId> list = get_dead_end_caps(x, y, required_direction);
    if (list.empty()) return false;
    return place_chunk_id(x, y, list[pick(rng, list.size())]);
}

// Builds the wanted mask from the neighbours, not from the room now in the cell. A room open left,
// right and up whose only facing neighbour is on the left needs a room open left alone. Candidates
// are normal rooms, so a stair room swapped this way no longer counts as stairs.
std::vector<ChunkId> DungeonGenerator::get_dangling_replacements(int x, int y) const {
    std::vector<ChunkId> list;
    if (!is_occupied(x, y)) return list;
    std::uint8_t required = 0;
    for (Direction d : DIRECTIONS) {
        const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
        if (is_occupied(n.x, n.y) && (mask_at(n.x, n.y) & direction_bit(opposite(d)))) required |= direction_bit(d);
    }
    const ChunkIdRange normal = catalogue_.ids(ChunkCategory::NORMAL);
    for (ChunkId id = normal.begin; id < normal.end; ++id) {
        const std::uint8_t m = catalogue_.exit_mask(id);
        // Exits exactly where a neighbour faces the cell: none leads out of the grid or into an
        // empty cell.
        if (m == required && border_ok(x, y, m)) list.push_back(id);
    }
    return list;
}

bool DungeonGenerator::try_replace_chunk_to_fix_dangling(int x, int y, eng::Pcg32& rng) {
    const std::vector<ChunkId> list = get_dangling_replacements(x, y);
    if (list.empty()) return false;
    return replace_chunk(x, y, list[pick(rng, list.size())]);
}

// The result doubles as the queue: head walks through it while new cells are added at the end. A
// step needs an open exit on both sides. The start cell is part of the result, and an empty start
// gives an empty list.
std::vector<eng::Vec2i> DungeonGenerator::get_all_reachable_chunks(int start_x, int start_y) const {
    std::vector<eng::Vec2i> out;
    if (!is_occupied(start_x, start_y)) return out;
    std::uint64_t seen = 1ull << cell_index(start_x, start_y);
    out.push_back({start_x, start_y});
    for (std::size_t head = 0; head < out.size(); ++head) {
        const eng::Vec2i c = out[head];
        const std::uint8_t m = mask_at(c.x, c.y);
        for (Direction d : DIRECTIONS) {
            if (!(m & direction_bit(d))) continue;
            const eng::Vec2i n = c + direction_offset(d);
            if (!is_occupied(n.x, n.y) || !(mask_at(n.x, n.y) & direction_bit(opposite(d)))) continue;
            const std::uint64_t bit = 1ull << cell_index(n.x, n.y);
            if (seen & bit) continue;
            seen |= bit;
            out.push_back(n);
        }
    }
    return out;
}

// Tells whether the neighbours joined to this room would stay joined to each other without it.
// With none or one there is nothing to split, so the search is skipped.
bool DungeonGenerator::can_safely_remove_chunk(int x, int y) {
    if (!is_occupied(x, y)) return true;
    std::vector<eng::Vec2i> joined;
    const std::uint8_t m = mask_at(x, y);
    for (Direction d : DIRECTIONS) {
        const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
        if ((m & direction_bit(d)) && is_occupied(n.x, n.y) && (mask_at(n.x, n.y) & direction_bit(opposite(d))))
            joined.push_back(n);
    }
    if (joined.size() <= 1) return true;

    const auto i = static_cast<std::size_t>(cell_index(x, y));
    const ChunkId id = cells_[i];
    // Empties the cell so the search cannot pass through it; both values go back before any
    // return, and the builder is not told. One search is enough: if B and C are reachable from A,
    // the three still hang together.
    cells_[i] = NO_CHUNK;
    masks_[i] = 0;
    const std::vector<eng::Vec2i> reached = get_all_reachable_chunks(joined[0].x, joined[0].y);
    cells_[i] = id;
    masks_[i] = m;

    for (std::size_t k = 1; k < joined.size(); ++k)
        if (std::find(reached.begin(), reached.end(), joined[k]) == reached.end()) return false;
    return true;
}

// ---- stairs ---------------------------------------------------------------------------------------

double DungeonGenerator::calculate_stair_position_score(int x, int y) const {
    // Ten points per step from the nearest edge, five per occupied neighbour, fifteen more for two
    // or three of them. The centre (2, 2) of a 5 x 5 floor with three neighbours gets 20 + 15 + 15
    // = 50; a corner with two gets 0 + 10 + 15 = 25.
    const int n = grid_size_;
    const int edge = std::min({x, n - 1 - x, y, n - 1 - y});
    double score = 10.0 * edge;
    int around = 0;
    for (Direction d : DIRECTIONS) {
        const eng::Vec2i c = eng::Vec2i{x, y} + direction_offset(d);
        if (is_occupied(c.x, c.y)) ++around;
    }
    score += 5.0 * around;
    if (around == 2 || around == 3) score += 15.0;
    return score;
}

// Requires exactly the exits of the room being replaced, so joined neighbours stay joined and no
// new exit opens.
std::vector<ChunkId> DungeonGenerator::get_replacement_stairs(int x, int y, ChunkExits required_connections) const {
    std::vector<ChunkId> out;
    const std::uint8_t want = required_connections.mask();
    const ChunkIdRange stairs = catalogue_.ids(ChunkCategory::STAIR);
    for (ChunkId id = stairs.begin; id < stairs.end; ++id) {
        const std::uint8_t m = catalogue_.exit_mask(id);
        if (m == want && border_ok(x, y, m)) out.push_back(id);
    }
    return out;
}

// Lists empty cells where a stair room fits, and rooms with at most two exits that could go
// without splitting the floor and have a stair room of the same exits. The 5 points taken off put
// an occupied cell behind an otherwise equal empty one. Nothing is placed here; the list describes
// the floor before the first stairs.
std::vector<StairCandidate> DungeonGenerator::gather_stair_candidates() {
    std::vector<StairCandidate> out;
    const ChunkIdRange stairs = catalogue_.ids(ChunkCategory::STAIR);
    for (int x = 0; x < grid_size_; ++x) {
        for (int y = 0; y < grid_size_; ++y) {
            if (!is_occupied(x, y)) {
                std::vector<ChunkId> fit = get_compatible_special_chunks(x, y, stairs);
                if (!fit.empty()) out.push_back({x, y, calculate_stair_position_score(x, y), std::move(fit), false});
            } else if (count_exits(mask_at(x, y)) <= 2 && can_safely_remove_chunk(x, y)) {
                std::vector<ChunkId> fit = get_replacement_stairs(x, y, exits_at(x, y));
                if (!fit.empty())
                    out.push_back({x, y, calculate_stair_position_score(x, y) - 5.0, std::move(fit), true});
            }
        }
    }
    return out;
}

// Sorts the candidates by score, shuffles the best five and tries up to ten until REQUIRED_STAIRS
// are placed. With fewer candidates than that it returns 0 and places none. The returned number
// can fall short, so the caller has to look at it.
eng::Task<int> DungeonGenerator::place_stairs_guaranteed(eng::Pcg32& rng) {
    const bool dbg = debug_on();
    if (dbg) eng::log_debug(LOG, "=== GUARANTEED STAIR PLACEMENT (in completed dungeon) ===");
    std::vector<StairCandidate> candidates = gather_stair_candidates();
    if (dbg)
        eng::log_debug(LOG,
                       fmt::format("Found {} potential stair positions (including replacements)", candidates.size()));
    if (candidates.size() < static_cast<std::size_t>(REQUIRED_STAIRS)) {
        eng::log_error(LOG, fmt::format("CRITICAL: Only found {} valid stair positions (need 2)!", candidates.size()));
        co_return 0;
    }

    // A stable sort keeps equal scores in scan order. With std::sort, ties could fall differently
    // between standard libraries, and the same seed would give different floors.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const StairCandidate& a, const StairCandidate& b) { return a.score > b.score; });
    // Shuffle the best few so the stairs do not always take the same spots.
    const std::size_t w = std::min<std::size_t>(5, candidates.size());
    // Swaps each place with a random one from itself to the end of the first w. With w = 5, i = 3
    // gives j = 3 or 4; at i = 4 only 4 is possible, but the draw is still taken from the
    // generator.
    for (std::size_t i = 0; i < w; ++i) {
        const std::size_t j = i + draw(rng) % (w - i);
        std::swap(candidates[i], candidates[j]);
    }

    const std::size_t tries = std::min<std::size_t>(10, candidates.size());
    int placed = 0;
    for (std::size_t i = 0; i < tries && placed < REQUIRED_STAIRS; ++i) {
        const StairCandidate& c = candidates[i];
        const ChunkId id = c.compatible_chunks[pick(rng, c.compatible_chunks.size())];
        const bool ok = c.is_replacement ? replace_chunk(c.x, c.y, id) : place_chunk_id(c.x, c.y, id);
        if (ok) {
            ++placed;
            if (dbg)
                eng::log_debug(LOG, fmt::format("  ✓ {} stair #{} at ({}, {}) [score: {}] - {}",
                                                c.is_replacement ? "Replaced" : "Placed", placed, c.x, c.y, c.score,
                                                file_name(catalogue_.path_of(id))));
        } else {
            eng::log_error(LOG, fmt::format("  ✗ FAILED to place stair chunk at ({}, {}) - {}", c.x, c.y,
                                            file_name(catalogue_.path_of(id))));
            eng::log_error(LOG, "     Trying next candidate...");
        }
        co_await frame();
    }
    if (placed < REQUIRED_STAIRS && dbg)
        eng::log_debug(
            LOG, fmt::format("WARNING: Only successfully placed {} stairs after trying {} candidates", placed, tries));
    co_return placed;
}

// Reads the cells instead of keeping a running count, because capping can swap or remove stair
// rooms after they were placed. verbose logs at info level, whatever debug_on() says.
int DungeonGenerator::count_stair_chunks(bool verbose) const {
    if (verbose) eng::log_info(LOG, "=== Counting stair chunks ===");
    int count = 0;
    for (int x = 0; x < grid_size_; ++x) {
        for (int y = 0; y < grid_size_; ++y) {
            const ChunkId id = chunk_at(x, y);
            if (id == NO_CHUNK) continue;
            if (verbose) eng::log_info(LOG, fmt::format("  Chunk at ({}, {}): {}", x, y, catalogue_.path_of(id)));
            if (catalogue_.is_stair_room(id)) {
                ++count;
                if (verbose) eng::log_info(LOG, "    ^ STAIR CHUNK FOUND!");
            }
        }
    }
    if (verbose) eng::log_info(LOG, fmt::format("Total stair chunks counted: {}", count));
    return count;
}

// ---- steps ----------------------------------------------------------------------------------------

eng::Task<> DungeonGenerator::_step_initialize(eng::Pcg32& rng) {
    (void)rng;
    // Old rooms go before the new arrays are made, so each attempt begins on an empty floor.
    progress(0.0, "Initializing dungeon...");
    clear_all_chunks();
    init_grids();
    co_await frame();
}

// Draws up to four different interior cells, taking each out of the list once chosen. Size 3 has
// one such cell, (1, 1), size 4 has four and size 5 nine. The outer ring is left out because a
// four-exit room there would open off the grid.
eng::Task<> DungeonGenerator::_step_place_hubs(eng::Pcg32& rng) {
    progress(0.1, "Placing hub rooms...");
    std::vector<eng::Vec2i> interior;
    for (int x = 1; x <= grid_size_ - 2; ++x)
        for (int y = 1; y <= grid_size_ - 2; ++y) interior.push_back({x, y});
    const std::size_t h = std::min<std::size_t>(4, interior.size());
    std::vector<eng::Vec2i> drawn;
    for (std::size_t k = 0; k < h; ++k) {
        const std::size_t at = pick(rng, interior.size());
        drawn.push_back(interior[at]);
        interior.erase(interior.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (debug_on()) eng::log_debug(LOG, "Placing hubs at: " + cells_text(drawn));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        place_hub_chunk(drawn[i].x, drawn[i].y, rng);
        if (wants_progress())
            progress(0.1 + 0.1 * static_cast<double>(i + 1) / static_cast<double>(h),
                     fmt::format("Placing hub {}/{}...", i + 1, h));
        co_await frame();
    }
}

// The hubs are the only rooms so far, so listing the occupied cells finds them. The list is taken
// before anything is placed, so rooms added here are not expanded in turn. An empty cell beside
// two hubs gets a second try if the first one failed.
eng::Task<> DungeonGenerator::_step_connect_hubs(eng::Pcg32& rng) {
    progress(0.2, "Connecting hubs...");
    std::vector<eng::Vec2i> hubs;
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (is_occupied(x, y)) hubs.push_back({x, y});
    if (debug_on()) eng::log_debug(LOG, "Connecting exits for hubs: " + cells_text(hubs));
    const std::size_t total = 4 * hubs.size();
    std::size_t j = 0;
    for (const eng::Vec2i& c : hubs) {
        for (Direction d : DIRECTIONS) {
            const eng::Vec2i n = c + direction_offset(d);
            if (is_valid_position(n.x, n.y) && !is_occupied(n.x, n.y)) place_chunk_with_exit_count(n.x, n.y, 3, rng);
            ++j;
            if (wants_progress())
                progress(0.2 + 0.15 * static_cast<double>(j) / static_cast<double>(total),
                         fmt::format("Connecting hubs... {}/{}", j, total));
            if (j % 2 == 0) co_await frame();
        }
    }
}

// Starts from the rooms with exactly three exits, listed before anything is placed. A free
// neighbour cell gets a two-exit room, which carries the path on, or, if none can be placed, a
// one-exit room, which ends it.
eng::Task<> DungeonGenerator::_step_extend_connectors(eng::Pcg32& rng) {
    progress(0.35, "Extending pathways...");
    std::vector<eng::Vec2i> connectors;
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (is_occupied(x, y) && count_exits(mask_at(x, y)) == 3) connectors.push_back({x, y});
    if (debug_on()) eng::log_debug(LOG, "Extending from connectors: " + cells_text(connectors));
    const std::size_t total = 4 * connectors.size();
    std::size_t j = 0;
    for (const eng::Vec2i& c : connectors) {
        for (Direction d : DIRECTIONS) {
            const eng::Vec2i n = c + direction_offset(d);
            if (is_valid_position(n.x, n.y) && !is_occupied(n.x, n.y)) {
                if (!place_chunk_with_exit_count(n.x, n.y, 2, rng)) place_chunk_with_exit_count(n.x, n.y, 1, rng);
            }
            ++j;
            if (wants_progress())
                progress(0.35 + 0.15 * static_cast<double>(j) / static_cast<double>(total),
                         fmt::format("Extending pathways... {}/{}", j, total));
            if (j % 2 == 0) co_await frame();
        }
    }
}

// Places vendor, portal and jail rooms in that order, up to the numbers in
// required_special_chunks; a missing or negative number means none. Falling short does not fail
// the attempt. Has to run before the fill, which would take the empty cells these rooms need.
eng::Task<> DungeonGenerator::_step_place_non_stair_special_chunks(eng::Pcg32& rng) {
    progress(0.5, "Placing special rooms...");
    const bool dbg = debug_on();
    if (dbg) eng::log_debug(LOG, "Placing non-stair special chunks...");
    struct SpecialSet {
        const char* name;
        ChunkCategory category;
        const char* folder;
    };
    constexpr std::array<SpecialSet, 3> SETS{{
        {"vendor", ChunkCategory::VENDOR, "set5"},
        {"portal", ChunkCategory::PORTAL, "set7"},
        {"jail", ChunkCategory::JAIL, "set6"},
    }};
    auto required = [this](const char* folder) {
        const auto it = required_special_chunks.find(folder);
        return it == required_special_chunks.end() ? 0 : std::max(0, it->second);
    };
    int total = 0;
    for (const SpecialSet& s : SETS) total += required(s.folder);
    total = std::max(total, 1);

    int placed_all = 0;
    for (const SpecialSet& s : SETS) {
        const int count = required(s.folder);
        if (count == 0) continue;
        const ChunkIdRange range = catalogue_.ids(s.category);
        if (range.size() == 0) {
            if (dbg) eng::log_debug(LOG, fmt::format("WARNING: No {} chunks available to place!", s.name));
            continue;
        }
        if (dbg) eng::log_debug(LOG, fmt::format("Attempting to place {} {} chunk(s)", count, s.name));

        std::vector<eng::Vec2i> empty;
        for (int x = 0; x < grid_size_; ++x)
            for (int y = 0; y < grid_size_; ++y)
                if (!is_occupied(x, y)) empty.push_back({x, y});
        // Shuffles from the back: with i = 4, j is 0 to 3, and j = 3 leaves the cell where it is.
        // A list of n cells takes n - 1 draws, however many rooms are placed afterwards.
        for (std::size_t i = empty.size(); i > 1; --i) {
            const std::size_t j = draw(rng) % i;
            std::swap(empty[i - 1], empty[j]);
        }

        int placed = 0;
        for (std::size_t k = 0; k < empty.size() && placed < count; ++k) {
            const eng::Vec2i c = empty[k];
            // Asked at the moment of placing, because a room placed earlier in this loop can
            // change what fits here. A cell where nothing fits is passed over without waiting a
            // frame.
            const std::vector<ChunkId> fit = get_compatible_special_chunks(c.x, c.y, range);
            if (fit.empty()) continue;
            if (place_chunk_id(c.x, c.y, fit[pick(rng, fit.size())])) {
                ++placed;
                ++placed_all;
                if (dbg) eng::log_debug(LOG, fmt::format("  ✓ Placed {} chunk #{}", s.name, placed));
            } else {
                eng::log_error(LOG, fmt::format("  ✗ FAILED to place {} chunk at ({}, {})", s.name, c.x, c.y));
            }
            if (wants_progress())
                progress(0.5 + 0.1 * static_cast<double>(placed_all) / static_cast<double>(total),
                         fmt::format("Placing {} rooms... {}/{}", s.name, placed, count));
            co_await frame();
        }
        if (placed < count && dbg)
            eng::log_debug(LOG, fmt::format("WARNING: Only placed {}/{} {} chunks", placed, count, s.name));
    }
}

// Tries each empty cell once, by x and then y. Rooms placed earlier in the scan count as
// neighbours for later cells, but a cell left empty is not tried again in this step. tried ends
// equal to empty, as place_best_fitting_chunk fills no cell but the one it is given.
eng::Task<> DungeonGenerator::_step_fill_remaining(eng::Pcg32& rng) {
    progress(0.6, "Filling remaining spaces...");
    int empty = 0;
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (!is_occupied(x, y)) ++empty;
    int tried = 0;
    for (int x = 0; x < grid_size_; ++x) {
        for (int y = 0; y < grid_size_; ++y) {
            if (is_occupied(x, y)) continue;
            place_best_fitting_chunk(x, y, rng);
            ++tried;
            if (wants_progress())
                progress(0.6 + 0.1 * static_cast<double>(tried) / static_cast<double>(std::max(empty, 1)),
                         fmt::format("Filling spaces... {}/{}", tried, empty));
            if (tried % 3 == 0) co_await frame();
        }
    }
}

// Runs after the fill, so positions are scored among the rooms that will surround them. A wrong
// count does not stop the attempt here; run_attempt goes by the count after capping.
eng::Task<int> DungeonGenerator::_step_place_stairs(eng::Pcg32& rng) {
    progress(0.7, "Placing stair rooms...");
    if (debug_on()) eng::log_debug(LOG, "=== PLACING STAIRS (network complete) ===");
    const int placed = co_await place_stairs_guaranteed(rng);
    if (placed != REQUIRED_STAIRS && debug_on())
        eng::log_debug(LOG, fmt::format("CRITICAL ERROR: Failed to place 2 stairs, only got {}", placed));
    co_return placed;
}

// Repeats two sweeps, cap and then swap or remove, until a pass changes nothing or MAX_CAP_PASSES
// is reached. One pass may not be enough: taking a room away leaves its joined neighbour with an
// exit into the emptied cell, which the next pass can close.
eng::Task<> DungeonGenerator::_step_cap_exits(eng::Pcg32& rng) {
    progress(0.8, "Capping dangling exits...");
    const bool dbg = debug_on();
    if (dbg) eng::log_debug(LOG, "Checking for dangling exits to cap off...");
    for (int pass = 0; pass < MAX_CAP_PASSES; ++pass) {
        if (wants_progress())
            progress(0.8 + 0.05 * pass / static_cast<double>(MAX_CAP_PASSES),
                     fmt::format("Capping exits (pass {}/{})...", pass + 1, MAX_CAP_PASSES));
        int capped = 0, removed = 0;

        // Close every exit that points into an empty cell with a one-exit room facing back.
        for (int x = 0; x < grid_size_; ++x) {
            for (int y = 0; y < grid_size_; ++y) {
                if (!is_occupied(x, y)) continue;
                for (Direction d : DIRECTIONS) {
                    if (!(mask_at(x, y) & direction_bit(d))) continue;
                    const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
                    if (!is_valid_position(n.x, n.y) || is_occupied(n.x, n.y)) continue;
                    if (place_dead_end_cap(n.x, n.y, opposite(d), rng)) ++capped;
                }
            }
        }

        // Rooms still dangling are swapped for one that fits their neighbours, or taken away.
        for (int x = 0; x < grid_size_; ++x) {
            for (int y = 0; y < grid_size_; ++y) {
                if (!is_occupied(x, y)) continue;
                bool dangling = false;
                for (Direction d : DIRECTIONS) {
                    const eng::Vec2i n = eng::Vec2i{x, y} + direction_offset(d);
                    if ((mask_at(x, y) & direction_bit(d)) && is_valid_position(n.x, n.y) && !is_occupied(n.x, n.y))
                        dangling = true;
                }
                if (!dangling) continue;
                // Swapping comes first because it keeps the cell filled. removed counts both
                // outcomes; a room that can be neither swapped nor removed without splitting the
                // floor stays uncounted, so it cannot keep the passes going.
                if (try_replace_chunk_to_fix_dangling(x, y, rng)) {
                    ++removed;
                } else if (can_safely_remove_chunk(x, y)) {
                    remove_chunk(x, y);
                    ++removed;
                }
            }
        }

        if (dbg)
            eng::log_debug(
                LOG, fmt::format("Pass {} complete: Capped {} exits, Removed {} chunks", pass + 1, capped, removed));
        co_await frame();
        if (capped == 0 && removed == 0) break;
    }
}

// Adds a piece wherever two neighbours open onto each other. Each room looks only right and down,
// so a pair is seen once: (1, 2) and (2, 2) share the piece stored at (1, 2). The rooms must be
// final by now, since remove_chunk leaves hallway pieces behind.
eng::Task<> DungeonGenerator::_step_add_hallways(eng::Pcg32& rng) {
    (void)rng;
    progress(0.9, "Adding hallway connectors...");
    if (debug_on()) eng::log_debug(LOG, "Adding hallway connectors...");
    const int cells = grid_size_ * grid_size_;
    int added = 0, scanned = 0;
    for (int x = 0; x < grid_size_; ++x) {
        for (int y = 0; y < grid_size_; ++y) {
            if (is_occupied(x, y)) {
                const std::uint8_t m = mask_at(x, y);
                if ((m & direction_bit(Direction::RIGHT)) && x < grid_size_ - 1 && is_occupied(x + 1, y) &&
                    (mask_at(x + 1, y) & direction_bit(Direction::LEFT)) && place_horizontal_hallway(x, y))
                    ++added;
                if ((m & direction_bit(Direction::DOWN)) && y < grid_size_ - 1 && is_occupied(x, y + 1) &&
                    (mask_at(x, y + 1) & direction_bit(Direction::UP)) && place_vertical_hallway(x, y))
                    ++added;
            }
            ++scanned;
            if (wants_progress())
                progress(0.9 + 0.05 * static_cast<double>(scanned) / static_cast<double>(cells),
                         fmt::format("Adding hallways... {} added", added));
            if (scanned % 5 == 0) co_await frame();
        }
    }
    if (debug_on()) eng::log_debug(LOG, fmt::format("Added {} hallway connectors", added));
}

// Compares the number of occupied cells with the number reached from the first of them. An empty
// floor counts as not connected.
bool DungeonGenerator::fully_connected() const {
    int total = 0;
    eng::Vec2i first{-1, -1};
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (is_occupied(x, y)) {
                if (total++ == 0) first = {x, y};
            }
    if (total == 0) return false;
    return static_cast<int>(get_all_reachable_chunks(first.x, first.y).size()) == total;
}

// Makes the same test as fully_connected and in debug mode also lists the cells left out. Any
// start cell serves, because a join needs exits on both sides and so works in both directions.
bool DungeonGenerator::_step_validate_connectivity() {
    progress(0.95, "Validating connectivity...");
    const bool dbg = debug_on();
    if (dbg) eng::log_debug(LOG, "=== VALIDATING DUNGEON CONNECTIVITY ===");
    std::vector<eng::Vec2i> occupied;
    for (int x = 0; x < grid_size_; ++x)
        for (int y = 0; y < grid_size_; ++y)
            if (is_occupied(x, y)) occupied.push_back({x, y});
    if (dbg) eng::log_debug(LOG, fmt::format("Total chunks in dungeon: {}", occupied.size()));
    if (occupied.empty()) {
        if (dbg) eng::log_debug(LOG, "ERROR: No chunks placed!");
        return false;
    }
    const std::vector<eng::Vec2i> reached = get_all_reachable_chunks(occupied[0].x, occupied[0].y);
    if (dbg)
        eng::log_debug(LOG,
                       fmt::format("Reachable chunks from ({}, {}): {}", occupied[0].x, occupied[0].y, reached.size()));
    if (reached.size() == occupied.size()) {
        if (dbg) eng::log_debug(LOG, "✓ All chunks are connected!");
        return true;
    }
    if (dbg) {
        std::vector<eng::Vec2i> unreached;
        for (const eng::Vec2i& c : occupied)
            if (std::find(reached.begin(), reached.end(), c) == reached.end()) unreached.push_back(c);
        eng::log_debug(LOG, "✗ DISCONNECTED ISLANDS DETECTED!");
        eng::log_debug(LOG, fmt::format("  Total chunks: {}", occupied.size()));
        eng::log_debug(LOG, fmt::format("  Reachable: {}", reached.size()));
        eng::log_debug(LOG, fmt::format("  Unreachable: {}", occupied.size() - reached.size()));
        eng::log_debug(LOG, "  Unreachable chunk positions: " + cells_text(unreached));
    }
    return false;
}

// Publishes before it announces: the path grid, the points of interest, floor_finished_, and then
// the last progress step and dungeon_generate_complete. Listeners to those two therefore find the
// grids filled. Only a generator whose map_version is "lit" sends the bus signal, and only when
// announce is true; a failed floor is still published, but the hero is not sent to it.
eng::Task<> DungeonGenerator::_step_finalize(bool announce) {
    progress(0.95, "Finalizing dungeon...");
    if (builder_) builder_->finish_floor();
    save_chunk_grid_array_for_minimap();
    co_await frame();
    collect_pois_from_chunks();
    floor_finished_ = true;
    progress(1.0, "Complete!");
    if (map_version == "lit") {
        if (announce) {
            if (bus_) bus_->dungeon_generate_complete.emit();
        } else {
            eng::log_error(LOG, "The floor failed its tests; it is not handed to the hero");
        }
    }
    if (debug_on()) eng::log_debug(LOG, "-------- Finish Dungeon Generation --------");
}

// ---- the seeded run -------------------------------------------------------------------------------

eng::Task<bool> DungeonGenerator::run_attempt(eng::Pcg32& rng, bool timed, bool always_validate,
                                              AttemptRecord& record) {
    // Runs the steps once, handing them the same generator by reference, so rng and record must
    // outlive the task. Special rooms go before the fill and stairs after it; capping follows the
    // stairs, and hallways wait until the rooms no longer change.
    timed = timed && debug_on();
    using Clock = std::chrono::steady_clock;
    auto mark = Clock::now();
    auto lap = [&](const char* label) {
        if (!timed) return;
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
        eng::log_debug(LOG, fmt::format("  [time] {}: {:.3f}ms", label, ms));
        mark = now;
    };

    co_await _step_initialize(rng);
    lap("initialize");
    co_await _step_place_hubs(rng);
    lap("place_hubs");
    co_await _step_connect_hubs(rng);
    lap("connect_hubs");
    co_await _step_extend_connectors(rng);
    lap("extend_connectors");
    co_await _step_place_non_stair_special_chunks(rng);
    lap("place_special");
    co_await _step_fill_remaining(rng);
    lap("fill_remaining");
    record.stairs_placed = co_await _step_place_stairs(rng);
    lap("place_stairs");
    co_await _step_cap_exits(rng);
    lap("cap_exits");
    co_await _step_add_hallways(rng);
    lap("add_hallways");

    // Counted again after capping and kept apart from stairs_placed: two stairs may be placed and
    // one then swapped for a normal room, which leaves 1.
    record.stair_rooms = count_stair_chunks();
    // With the wrong number of stairs the attempt has failed already, so the walk is skipped. The
    // fallback run sets always_validate because its error line reports connectivity too.
    if (record.stair_rooms == REQUIRED_STAIRS || always_validate) {
        record.validated = true;
        record.connected = _step_validate_connectivity();
    }
    co_return record.passed();
}

// Taken from the cells as they stand, so the result describes the floor that remains, even when
// the last attempt failed and no fallback ran.
void DungeonGenerator::finish_floor_report(GenerationResult& result) {
    result.stair_rooms = count_stair_chunks();
    result.connected = fully_connected();
}

// Tries seed, seed + 1 and so on up to MAX_ATTEMPTS, then once more with a known good seed. Seed
// 100 passing on the third attempt gives attempts = 3 and seed = 102. A call during a run is
// refused without sending generation_complete; a size out of range is refused too, but does send
// it.
eng::Task<GenerationResult> DungeonGenerator::generate_dungeon_progressive(int size, std::int64_t seed_value) {
    GenerationResult result;
    result.size = size;
    result.requested_seed = seed_value;
    result.seed = seed_value;
    if (is_generating_) {
        eng::log_warn(LOG, "Generation already in progress");
        result.refused = true;
        co_return result;
    }
    if (size < MIN_FLOOR_SIZE || size > MAX_FLOOR_SIZE) {
        eng::log_error(LOG, fmt::format("Floor size {} is outside {}..{}; no floor generated", size, MIN_FLOOR_SIZE,
                                        MAX_FLOOR_SIZE));
        result.refused = true;
        generation_complete.emit(result);
        co_return result;
    }

    is_generating_ = true;
    floor_finished_ = false;
    if (!catalogue_.loaded()) load_chunks();
    eng::Pcg32 rng(seed_bits(seed_value));
    grid_size_ = size;
    const bool dbg = debug_on();

    bool passed = false;
    int k = 1;
    for (;; ++k) {
        if (k > 1) {
            if (dbg) eng::log_debug(LOG, fmt::format("-------- Regenerating dungeon (attempt {}) --------", k));
            if (wants_progress()) progress(0.0, fmt::format("Regenerating (attempt {})...", k));
        }
        AttemptRecord record;
        record.seed = seed_plus(seed_value, k - 1);
        passed = co_await run_attempt(rng, true, false, record);
        result.attempt_log.push_back(record);
        if (passed) {
            if (dbg) {
                eng::log_debug(LOG, "✓ Dungeon is fully connected!");
                eng::log_debug(LOG, "✓ Successfully placed and maintained 2 stair chunks!");
            }
            break;
        }
        if (record.stair_rooms != REQUIRED_STAIRS) {
            eng::log_info(LOG,
                          fmt::format("✗ After capping, only {} stair chunks remain (need 2)", record.stair_rooms));
            if (k == MAX_ATTEMPTS) {
                eng::log_error(LOG,
                               fmt::format("FAILED to maintain 2 stairs after capping ({} attempts)!", MAX_ATTEMPTS));
                break;
            }
        } else {
            if (dbg) eng::log_debug(LOG, "✗ Dungeon has disconnected islands!");
            if (k == MAX_ATTEMPTS) {
                eng::log_error(
                    LOG, fmt::format("FAILED to generate fully connected dungeon after {} attempts!", MAX_ATTEMPTS));
                break;
            }
        }
        // Attempt k + 1 gets seed + k, so its floor does not hang on how many draws the failed
        // attempt took.
        rng.seed(seed_bits(seed_plus(seed_value, k)));
    }
    result.attempts = k;
    result.seed = seed_plus(seed_value, k - 1);
    if (dbg) eng::log_debug(LOG, fmt::format("Generation finished after attempt {}", k));

    if (!passed) {
        // Without a fallback seed the floor of the last failed attempt stays and goes on to the
        // report and to _step_finalize.
        const auto it = known_good_seeds.find(size);
        if (it == known_good_seeds.end() || it->second.empty()) {
            eng::log_error(LOG, "CRITICAL: No fallback seeds available!");
        } else {
            // Picked with rng as the last failed attempt left it, so the same requested seed leads
            // to the same fallback.
            const std::int64_t fallback = it->second[pick(rng, it->second.size())];
            eng::log_error(LOG, fmt::format("EMERGENCY FALLBACK: Using known good seed {}", fallback));
            if (dbg) eng::log_debug(LOG, fmt::format("-------- Regenerating with fallback seed {} --------", fallback));
            progress(0.0, "Using fallback seed...");
            rng.seed(seed_bits(fallback));
            AttemptRecord record;
            record.seed = fallback;
            record.fallback = true;
            const bool ok = co_await run_attempt(rng, false, true, record);
            result.attempt_log.push_back(record);
            result.fallback_used = true;
            result.seed = fallback;
            if (ok) {
                if (dbg) eng::log_debug(LOG, "✓ Fallback seed generated valid dungeon!");
            } else {
                eng::log_error(LOG, fmt::format("CRITICAL: Even fallback seed failed! stairs={} connected={}",
                                                record.stair_rooms, record.connected ? "true" : "false"));
            }
        }
    }

    finish_floor_report(result);
    // dungeon_generate_complete goes out inside this step while is_generating_ is still set, so a
    // run started by its listener is refused. generation_complete goes out after the flag is
    // cleared and last_result_ stored, so its listeners can start the next run.
    co_await _step_finalize(result.passed());
    is_generating_ = false;
    last_result_ = result;
    generation_complete.emit(result);
    co_return result;
}

// ---- the tutorial floor ---------------------------------------------------------------------------

eng::Task<> DungeonGenerator::generate_tutorial_floor() {
    // The rooms come from a fixed table, so there is no retry, no stair count and no connectivity
    // test, and generation_complete is not sent. The catalogue has to be loaded before the loop,
    // because place_chunk turns each path into an id.
    if (debug_on()) eng::log_debug(LOG, "-------- Generating Fixed Tutorial Layout --------");
    load_chunks();
    floor_finished_ = false;
    grid_size_ = TUTORIAL_FLOOR_SIZE;
    init_grids();
    for (const TutorialRoom& room : TUTORIAL_ROOMS) place_chunk(room.x, room.y, std::string(room.path));
    // The hallway step takes a generator like the other steps but draws nothing from it, so this
    // seed does not affect the floor.
    eng::Pcg32 rng(TUTORIAL_SEED);
    co_await _step_add_hallways(rng);
    if (builder_) builder_->finish_floor();
    save_chunk_grid_array_for_minimap();
    co_await frame();
    collect_pois_from_chunks();
    floor_finished_ = true;
    if (map_version == "lit" && bus_) bus_->dungeon_generate_complete.emit();
    if (debug_on()) eng::log_debug(LOG, "-------- Tutorial Floor Complete --------");
}

}  // namespace game
