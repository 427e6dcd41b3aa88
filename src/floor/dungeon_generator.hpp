#pragma once
// The floor generator. A floor view holds one; the three views of a floor each build the same
// layout from the same seed, in lockstep, because every layout decision draws from the run's own
// seeded PCG32 and nothing else, and the frame waits stand at points fixed by the layout alone.
//
// Cells are (x, y), x to the right, y downward; every scan visits the columns left to right and,
// within a column, the rows top to bottom. The sides of a cell are taken up, down, left, right.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "floor/chunk_catalogue.hpp"
#include "floor/floor_builder.hpp"
#include "core/floor_grids.hpp"
#include "floor/generation_records.hpp"

namespace game {

class SignalBus;

inline constexpr int MIN_FLOOR_SIZE = 3;
inline constexpr int MAX_FLOOR_SIZE = 7;
inline constexpr int MAX_ATTEMPTS = 10;
inline constexpr int REQUIRED_STAIRS = 2;
inline constexpr int MAX_CAP_PASSES = 3;

// Geometry, in world units: a 612-unit room and a one-tile (68) gap give a cell pitch of 680.
// Hallways fill the gap centred on the shared side: 272 = 612 / 2 - 68 / 2.
inline constexpr float CHUNK_SIDE = 612.0f;
inline constexpr float CELL_PITCH = 680.0f;
inline constexpr float HALLWAY_INSET = 272.0f;

// Where the room of cell (x, y) and the hallways stand, relative to the generator (which stands at
// the world origin).
constexpr eng::Vec2 chunk_origin(int x, int y) {
    return {CELL_PITCH * x, CELL_PITCH * y};
}
constexpr eng::Vec2 hallway_origin(const HallwayPiece& h) {
    return h.horizontal ? eng::Vec2{CELL_PITCH * h.x + CHUNK_SIDE, CELL_PITCH * h.y + HALLWAY_INSET}
                        : eng::Vec2{CELL_PITCH * h.x + HALLWAY_INSET, CELL_PITCH * h.y + CHUNK_SIDE};
}

// The seeds each floor size falls back to after ten failed attempts; each is checked by the
// floor tests to give a floor that passes at its size.
const std::vector<std::int64_t>& default_fallback_seeds(int size);

class DungeonGenerator : public eng::Object {
public:
    DungeonGenerator();
    ~DungeonGenerator() override;

    // ---- wiring -------------------------------------------------------------------------------
    // The view's builder (rooms, hallways, points of interest); none: the layout is only computed.
    void set_builder(FloorBuilder* builder) { builder_ = builder; }
    // Announcements go out on this bus; none: nothing is announced.
    void set_signal_bus(SignalBus* bus) { bus_ = bus; }
    // The run holder's floor grids, written at the hand-over points. None: nothing is handed over.
    void set_floor_grids(FloorGrids* grids) { grids_out_ = grids; }
    // In play the run spreads over frames; the batch tool and benchmarks turn the waits off and get
    // the same layout at once.
    void set_frame_waits(bool on) { frame_waits_ = on; }

    // "lit" in the lit view only: only that generator announces the finished floor.
    std::string map_version;
    // The view handed to every room placed ("lit", "mask", "minimap", "fog" or "").
    std::string chunk_view;
    bool debug_prints = true;
    std::int64_t dungeon_seed = -1;
    // Per floor size; a missing size has no fallback.
    std::map<int, std::vector<std::int64_t>> known_good_seeds;

    // A fraction from 0.0 to 1.0 and a status text.
    eng::Signal<double, const std::string&> generation_progress;
    // At the very end of every seeded run, in every view, passed or not (also when refused).
    eng::Signal<const GenerationResult&> generation_complete;

    // ---- running ------------------------------------------------------------------------------
    // The start in play: subscribes to the hero's position on the bus, loads the catalogue and
    // starts the tutorial layout or the seeded run. Returns at the run's first frame wait.
    void start(const FloorRequest& request);

    // A seeded run: up to ten attempts from seed_value, seed_value + 1, ..., seed_value + 9, then one
    // pass from the size's known good seed. Refused (logged, nothing changed) for a size outside
    // 3..7 or while another run is in progress. A seed seeds PCG32 with its 64 bits as they stand,
    // so negative seeds give floors of their own too.
    eng::Task<GenerationResult> generate_dungeon_progressive(int size, std::int64_t seed_value);
    // The fixed tutorial floor (no tests, no retry, no generation_complete).
    eng::Task<> generate_tutorial_floor();

    bool is_generating() const { return is_generating_; }
    // A floor stands: its grids are handed over and its points of interest collected (set just
    // before the lit view announces it; cleared when the next run starts).
    bool has_finished_floor() const { return floor_finished_; }
    const GenerationResult& last_result() const { return last_result_; }

    // The steps of one attempt, in pipeline order.
    eng::Task<> _step_initialize(eng::Pcg32& rng);
    eng::Task<> _step_place_hubs(eng::Pcg32& rng);
    eng::Task<> _step_connect_hubs(eng::Pcg32& rng);
    eng::Task<> _step_extend_connectors(eng::Pcg32& rng);
    eng::Task<> _step_place_non_stair_special_chunks(eng::Pcg32& rng);
    eng::Task<> _step_fill_remaining(eng::Pcg32& rng);
    eng::Task<int> _step_place_stairs(eng::Pcg32& rng);
    eng::Task<> _step_cap_exits(eng::Pcg32& rng);
    eng::Task<> _step_add_hallways(eng::Pcg32& rng);
    // Every room reachable from the first occupied cell; false for an empty floor. Waits no frame.
    bool _step_validate_connectivity();

    // ---- catalogue and grids --------------------------------------------------------------------
    void load_chunks();
    ChunkCatalogue& catalogue() { return catalogue_; }
    const ChunkCatalogue& catalogue() const { return catalogue_; }

    int grid_size() const { return grid_size_; }
    // N for the next init_grids; sizes outside 3..7 are refused (logged, nothing changes).
    bool set_grid_size(int size);
    // Fresh N x N grids of nulls; in play the new player grid is handed to the run holder.
    void init_grids();
    // Frees every room and hallway and empties the chunk and exit grids until init_grids.
    void clear_all_chunks();
    void save_chunk_grid_array_for_minimap();
    void collect_pois_from_chunks();
    // Marks the hero's cell from a world position; positions outside the floor, NaN or too large
    // to convert leave the mark where it was.
    void update_player_chunk_position(eng::Vec2 world_position);
    eng::Vec2i player_chunk_position() const { return player_chunk_position_; }

    bool is_valid_position(int x, int y) const { return x >= 0 && y >= 0 && x < grid_size_ && y < grid_size_; }
    bool is_occupied(int x, int y) const { return chunk_at(x, y) != NO_CHUNK; }
    ChunkId chunk_at(int x, int y) const;
    // The cell's own exit record; no exits for an empty cell or one outside the grid.
    ChunkExits exits_at(int x, int y) const { return ChunkExits::from_mask(mask_at(x, y)); }
    const std::string& chunk_path_at(int x, int y) const { return catalogue_.path_of(chunk_at(x, y)); }
    const PoiGrid& poi_grid() const { return *poi_grid_; }
    const PlayerGrid& player_position_grid() const { return *player_grid_; }
    std::vector<HallwayPiece> hallways() const { return hallways_; }
    // Cells holding a stair room, in scan order.
    std::vector<eng::Vec2i> stair_rooms() const;
    // Paths of every cell and the hallways: equal for equal layouts.
    std::uint64_t layout_hash() const;

    // ---- placement primitives -------------------------------------------------------------------
    // Puts a room into a cell (out-of-grid cells are refused). False when its scene fails.
    bool place_chunk(int x, int y, const std::string& chunk_path);
    bool place_chunk_id(int x, int y, ChunkId id);
    bool place_horizontal_hallway(int x, int y);
    bool place_vertical_hallway(int x, int y);

    std::vector<ChunkId> get_hub_compatible_chunks(int x, int y) const;
    bool place_hub_chunk(int x, int y, eng::Pcg32& rng);

    bool is_chunk_compatible_with_exits(int x, int y, ChunkId chunk, int target_exits);
    std::vector<ChunkId> get_compatible_chunks_with_exits(int x, int y, int target_exits);
    bool place_chunk_with_exit_count(int x, int y, int target_exits, eng::Pcg32& rng);
    void place_best_fitting_chunk(int x, int y, eng::Pcg32& rng);
    bool has_adjacent_2_exit_chunk(int x, int y) const;

    std::vector<ChunkId> get_compatible_special_chunks(int x, int y, ChunkIdRange chunk_array);

    bool connects_to_main_network(int x, int y, ChunkExits connections);
    bool is_connected_to_hub(int x, int y);

    // Normal one-exit rooms opening on `required_direction` that fit the cell.
    std::vector<ChunkId> get_dead_end_caps(int x, int y, Direction required_direction) const;
    bool place_dead_end_cap(int x, int y, Direction required_direction, eng::Pcg32& rng);
    // Normal rooms whose exits are exactly the sides where a neighbour faces the cell.
    std::vector<ChunkId> get_dangling_replacements(int x, int y) const;
    bool try_replace_chunk_to_fix_dangling(int x, int y, eng::Pcg32& rng);
    bool can_safely_remove_chunk(int x, int y);
    // Every occupied cell reached from the start over mutual exits, the start included, in the
    // order reached; empty for an empty start.
    std::vector<eng::Vec2i> get_all_reachable_chunks(int start_x, int start_y) const;
    // Takes a room out of the floor at once; both grid cells become empty.
    void remove_chunk(int x, int y);

    // ---- stairs ---------------------------------------------------------------------------------
    double calculate_stair_position_score(int x, int y) const;
    std::vector<ChunkId> get_replacement_stairs(int x, int y, ChunkExits required_connections) const;
    // Every cell where a stair room could stand, scored on the current grid, in scan order.
    std::vector<StairCandidate> gather_stair_candidates();
    eng::Task<int> place_stairs_guaranteed(eng::Pcg32& rng);
    int count_stair_chunks(bool verbose = false) const;

    // ---- bookkeeping for tests and tools ----------------------------------------------------------
    // Numbers drawn from the run's generator, and frame-wait points passed (also counted when the
    // waits are turned off), since this generator was made.
    std::uint64_t draws() const { return draws_; }
    std::uint64_t frames_waited() const { return frames_waited_; }

    // Special rooms per floor by set folder: vendor (set5) 1, jail (set6) 3, portal (set7) 1. The
    // stair step places its two stair rooms by its own rule and does not read "set8".
    std::map<std::string, int> required_special_chunks{{"set5", 1}, {"set6", 3}, {"set7", 1}, {"set8", 2}};

private:
    // A frame wait of the run: the next frame in play, nothing when the waits are off.
    struct FrameWait {
        bool enabled;
        eng::WaitAwaiter wait{0.0, false};
        bool await_ready() const noexcept { return !enabled; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            return wait.await_suspend(h);
        }
        void await_resume() const noexcept {}
    };
    FrameWait frame() {
        ++frames_waited_;
        return FrameWait{frame_waits_};
    }

    std::uint32_t draw(eng::Pcg32& rng);
    std::size_t pick(eng::Pcg32& rng, std::size_t count) { return draw(rng) % count; }
    // The nine steps, then the stair count and (with two stair rooms, or always when asked) the
    // connectivity check. True when the floor passed both.
    eng::Task<bool> run_attempt(eng::Pcg32& rng, bool timed, bool always_validate, AttemptRecord& record);
    eng::Task<> _step_finalize(bool announce);
    void finish_floor_report(GenerationResult& result);

    std::uint8_t mask_at(int x, int y) const;
    int cell_index(int x, int y) const { return x * grid_size_ + y; }
    bool grids_built() const { return !cells_.empty(); }
    bool border_ok(int x, int y, std::uint8_t mask) const;
    bool neighbours_agree(int x, int y, std::uint8_t mask) const;
    bool fully_connected() const;
    // Puts `id` where another room stands: the old room leaves first; when the new room cannot be
    // made the old one is put back, so the cell never ends up empty.
    bool replace_chunk(int x, int y, ChunkId id);
    void reset_hub_memo();

    bool debug_on() const;
    void progress(double percent, std::string_view status);
    bool wants_progress() const { return generation_progress.connection_count() > 0; }

    ChunkCatalogue catalogue_;
    FloorBuilder* builder_ = nullptr;
    SignalBus* bus_ = nullptr;
    FloorGrids* grids_out_ = nullptr;
    bool frame_waits_ = true;

    int grid_size_ = 5;
    std::vector<ChunkId> cells_;       // chunk_grid, x * N + y; NO_CHUNK for an empty cell
    std::vector<std::uint8_t> masks_;  // chunk_connections_grid, the placed room's exits
    std::vector<HallwayPiece> hallways_;
    std::shared_ptr<PoiGrid> poi_grid_;
    std::shared_ptr<PlayerGrid> player_grid_;
    eng::Vec2i player_chunk_position_{-1, -1};
    std::vector<std::int8_t> hub_memo_;  // -1 unknown, else the memoised answer

    bool is_generating_ = false;
    bool floor_finished_ = false;
    GenerationResult last_result_;
    std::uint64_t draws_ = 0;
    std::uint64_t frames_waited_ = 0;
    eng::Connection position_connection_;
};

}  // namespace game
