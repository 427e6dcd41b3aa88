/*
 * Generates floors for a range of seeds, judges each one and prints the outcome as test lines,
 * drawings or JSON. The hash catalogue is a separate path that ends before size and seeds are
 * looked at. Otherwise each report from the floor source is added to the batch totals and written
 * straight away, so the reports aren't kept in memory. The summary comes from the totals after the
 * last seed. The exit code is 0 when no floor failed, 1 when one did and 2 for a bad request.
 */
#include "floorgen/floorgen_cli.hpp"

#include <charconv>
#include <optional>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "floor/dungeon_generator.hpp"

namespace floorgen {

namespace {

using game::FloorReport;

// Counted inclusively: seeds 1-10000000 are accepted, and 0-10000000 is one too many.
constexpr std::int64_t MAX_BATCH = 10'000'000;

// The whole text must be one number. On false the value may still have changed, since "12x" stores
// 12 before the leftover is noticed.
bool parse_int(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

std::string cell_text(eng::Vec2i c) {
    return fmt::format("({}, {})", c.x, c.y);
}

std::string cells_text(const std::vector<eng::Vec2i>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? " " : "") + cell_text(cells[i]);
    return out.empty() ? "none" : out;
}

// The lines the batch writes for one seed's attempts and verdict.
void write_test_text(std::ostream& out, const FloorReport& r, std::size_t index, std::size_t count) {
    const game::GenerationResult& g = r.result;
    out << "\nTest " << index << "/" << count << " - Seed: " << g.requested_seed << "\n";
    if (g.refused) {
        out << "  ✗ FAILED - floor size " << g.size << " refused\n";
        return;
    }
    // Numbers the ordinary attempts from 1. A fallback entry is labelled by its seed and doesn't
    // advance the count.
    int a = 0;
    for (const game::AttemptRecord& at : g.attempt_log) {
        const std::string who =
            at.fallback ? fmt::format("Fallback (seed {})", at.seed) : fmt::format("Attempt {}", ++a);
        // Reports the first test an attempt fails, in the order placement, capping, connection; an
        // attempt that passes all three prints nothing.
        if (at.stairs_placed != 2)
            out << "  " << who << ": Only " << at.stairs_placed << " stairs placed\n";
        else if (at.stair_rooms != 2)
            out << "  " << who << ": Only " << at.stair_rooms << " stairs remain after capping\n";
        else if (!at.connected)
            out << "  " << who << ": Disconnected islands detected\n";
    }
    // The stair count is looked at first, so a floor with one stair room that is also disconnected
    // is reported for its stairs.
    if (!r.sound()) {
        if (r.check.stair_rooms.size() != 2)
            out << "  ✗ FAILED - Only " << r.check.stair_rooms.size() << " stairs after " << g.attempts
                << " attempts\n";
        else
            out << "  ✗ FAILED - Disconnected after " << g.attempts << " attempts\n";
    } else {
        out << "  ✓ PASSED";
        if (g.fallback_used)
            out << " (fallback seed " << g.seed << " after " << g.attempts << " attempts)";
        else if (g.attempts > 1)
            out << " (needed " << g.attempts << " attempts)";
        out << "\n";
    }
    out << "  Floor: seed " << g.seed << ", attempts " << g.attempts << ", fallback "
        << (g.fallback_used ? "yes" : "no") << ", stair rooms " << cells_text(r.check.stair_rooms) << ", connected "
        << (r.check.connected() ? "yes" : "no") << ", announced " << (r.announced ? "yes" : "no") << "\n";
    for (std::size_t x = 0; x < r.cells.size(); ++x)
        for (std::size_t y = 0; y < r.cells[x].size(); ++y)
            out << "    (" << x << ", " << y << ") " << (r.cells[x][y].empty() ? "-" : r.cells[x][y]) << "\n";
}

nlohmann::ordered_json test_json(const FloorReport& r) {
    const game::GenerationResult& g = r.result;
    nlohmann::ordered_json j;
    j["seed"] = g.requested_seed;
    j["size"] = g.size;
    j["seed_used"] = g.seed;
    j["attempts"] = g.attempts;
    j["fallback"] = g.fallback_used;
    j["refused"] = g.refused;
    auto stairs = nlohmann::ordered_json::array();
    for (eng::Vec2i c : r.check.stair_rooms) stairs.push_back({c.x, c.y});
    j["stair_rooms"] = stairs;
    j["connected"] = r.check.connected();
    j["passed"] = r.sound();
    j["announced"] = r.announced;
    // Sixteen hex digits in a string, since many JSON readers hold numbers as doubles and would
    // round a 64-bit value.
    j["hash"] = fmt::format("{:016x}", r.layout_hash);
    auto log = nlohmann::ordered_json::array();
    for (const game::AttemptRecord& at : g.attempt_log)
        log.push_back({{"seed", at.seed},
                       {"fallback", at.fallback},
                       {"stairs_placed", at.stairs_placed},
                       {"stair_rooms", at.stair_rooms},
                       {"connected", at.connected}});
    j["attempt_log"] = log;
    auto cells = nlohmann::ordered_json::array();
    for (const auto& column : r.cells) {
        auto col = nlohmann::ordered_json::array();
        // An empty cell becomes null, so each entry's place in the array still gives its y.
        for (const std::string& p : column)
            col.push_back(p.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(p));
        cells.push_back(col);
    }
    j["cells"] = cells;
    return j;
}

// Running figures for the batch. Passing floors leave just counts behind; a failing one also
// leaves its seed and goes into exactly one of the two failure lists, so the lengths of those
// lists add up to failed.
struct BatchTotals {
    std::size_t count = 0;
    std::size_t failed = 0;
    std::int64_t regenerations = 0;
    std::size_t fallbacks = 0;
    std::vector<std::int64_t> failed_seeds;
    struct StairFailure {
        std::int64_t seed;
        std::size_t stairs;
        int attempts;
    };
    std::vector<StairFailure> stair_failures;
    std::vector<std::pair<std::int64_t, int>> connectivity_failures;

    void add(const FloorReport& r) {
        ++count;
        // The first attempt isn't a regeneration. Three attempts followed by a fallback count as 2
        // + 1 = 3, and the max keeps a report with 0 attempts from counting as -1.
        regenerations += std::max(0, r.result.attempts - 1) + (r.result.fallback_used ? 1 : 0);
        if (r.result.fallback_used) ++fallbacks;
        if (r.sound()) return;
        ++failed;
        failed_seeds.push_back(r.result.requested_seed);
        if (r.check.stair_rooms.size() != 2)
            stair_failures.push_back({r.result.requested_seed, r.check.stair_rooms.size(), r.result.attempts});
        else
            connectivity_failures.emplace_back(r.result.requested_seed, r.result.attempts);
    }
};

const std::string RULE(80, '=');

void write_summary_text(std::ostream& out, const BatchTotals& t) {
    out << "\n" << RULE << "\nBATCH TEST COMPLETE\n" << RULE << "\n";
    out << "Total tests: " << t.count << "\n";
    out << "Passed: " << (t.count - t.failed) << "\n";
    out << "Failed: " << t.failed << "\n";
    out << "Total regenerations needed: " << t.regenerations << "\n";
    out << "Fallback floors: " << t.fallbacks << "\n";
    if (!t.stair_failures.empty()) {
        out << "\nSTAIR PLACEMENT FAILURES (" << t.stair_failures.size() << "):\n";
        for (const auto& f : t.stair_failures)
            out << "  Seed " << f.seed << " - Only " << f.stairs << " stairs after " << f.attempts << " attempts\n";
    }
    if (!t.connectivity_failures.empty()) {
        out << "\nCONNECTIVITY FAILURES (" << t.connectivity_failures.size() << "):\n";
        for (const auto& [seed, attempts] : t.connectivity_failures)
            out << "  Seed " << seed << " - Disconnected after " << attempts << " attempts\n";
    }
    if (t.failed == 0) {
        out << "\n✓ ALL TESTS PASSED!\n";
    } else {
        out << "\nFailed seeds: [";
        for (std::size_t i = 0; i < t.failed_seeds.size(); ++i) out << (i ? ", " : "") << t.failed_seeds[i];
        out << "]\n";
    }
    out << RULE << "\n";
}

nlohmann::ordered_json summary_json(const BatchTotals& t) {
    nlohmann::ordered_json j;
    j["total"] = t.count;
    j["passed"] = t.count - t.failed;
    j["failed"] = t.failed;
    j["regenerations"] = t.regenerations;
    j["fallbacks"] = t.fallbacks;
    j["failed_seeds"] = t.failed_seeds;
    auto stairs = nlohmann::ordered_json::array();
    for (const auto& f : t.stair_failures)
        stairs.push_back({{"seed", f.seed}, {"stairs", f.stairs}, {"attempts", f.attempts}});
    j["stair_failures"] = stairs;
    auto links = nlohmann::ordered_json::array();
    for (const auto& [seed, attempts] : t.connectivity_failures)
        links.push_back({{"seed", seed}, {"attempts", attempts}});
    j["connectivity_failures"] = links;
    // The "report" key sets this line apart from the seed lines before it, which have no such key.
    return nlohmann::ordered_json{{"report", j}};
}

// Restores the console's output mode when the run ends.
struct QuietConsole {
    // Held as a local in run, so each return after it switches quiet off again.
    explicit QuietConsole(bool quiet) { eng::set_console_quiet(quiet); }
    ~QuietConsole() { eng::set_console_quiet(false); }
};

}  // namespace

// Takes one seed or A-B. The search starts at index 1 so that a leading minus belongs to the first
// number: "-5-3" gives -5 and 3, "-5--2" gives -5 and -2, and "7" gives 7 for both. Whether the
// range runs upward is left to the caller.
bool parse_seed_range(const std::string& text, std::int64_t& first, std::int64_t& last) {
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        if (!parse_int(text, first)) return false;
        last = first;
        return true;
    }
    return parse_int(std::string_view(text).substr(0, dash), first) &&
           parse_int(std::string_view(text).substr(dash + 1), last);
}

std::string draw_floor(const FloorReport& r, game::ChunkLibrary& chunks) {
    constexpr int PITCH = 10;  // a room of 9 tiles and the one-tile gap
    const int n = static_cast<int>(r.cells.size());
    // The last room has no gap after it, so 3 rooms take 3 * 10 - 1 = 29 characters.
    const int side = n > 0 ? n * PITCH - 1 : 0;
    std::vector<std::string> rows(static_cast<std::size_t>(side), std::string(static_cast<std::size_t>(side), ' '));
    // Drops points outside the picture, such as a hallway drawn past the last room. Rows are
    // stored by y, so the indices swap here.
    auto put = [&](int x, int y, char c) {
        if (x >= 0 && y >= 0 && x < side && y < side)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    };
    for (int cx = 0; cx < n; ++cx) {
        for (int cy = 0; cy < n; ++cy) {
            const std::string& path = r.cells[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)];
            if (path.empty()) continue;
            const auto room = chunks.layout(path);
            for (int y = 0; y < game::CHUNK_TILES; ++y)
                for (int x = 0; x < game::CHUNK_TILES; ++x)
                    put(cx * PITCH + x, cy * PITCH + y,
                        room ? game::chunk_glyph(room->tile_at({x, y}), room->object_at({x, y})) : '?');
        }
    }
    constexpr int MIDDLE = game::CHUNK_TILES / 2;
    // A hallway is drawn as one dot in the gap after its room, at the middle of the shared side.
    // With 9-tile rooms, the piece at (0, 1) lands on column 9, row 14 when horizontal and on
    // column 4, row 19 when vertical.
    for (const game::HallwayPiece& h : r.hallways) {
        if (h.horizontal)
            put(h.x * PITCH + game::CHUNK_TILES, h.y * PITCH + MIDDLE, '.');
        else
            put(h.x * PITCH + MIDDLE, h.y * PITCH + game::CHUNK_TILES, '.');
    }
    std::string out;
    for (std::string& row : rows) {
        const std::size_t end = row.find_last_not_of(' ');
        out += (end == std::string::npos ? std::string() : row.substr(0, end + 1)) + "\n";
    }
    return out;
}

// Gives a heading and 3 * 20 = 60 lines. It calls the generator directly, so a floor source passed
// to run has no effect on it.
std::string layout_hash_catalogue() {
    std::string out = "# size seed layout-hash: floors of seeds 1 to 20, as `floorgen --hashes` prints them\n";
    for (int size : {3, 5, 7})
        for (std::int64_t seed = 1; seed <= 20; ++seed)
            out += fmt::format("{} {} {:016x}\n", size, seed, game::generate_floor(size, seed).layout_hash);
    return out;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const FloorSource& source) {
    CLI::App app{"Generates seeded floors exactly as play does and reports on them"};
    int size = 0;
    std::string seeds;
    std::optional<std::int64_t> one_seed;
    bool json = false, print = false, hashes = false, verbose = false;
    app.add_option("--size", size, "floor size, 3 to 7");
    app.add_option("--seeds", seeds, "seed range A-B (inclusive)");
    app.add_option("--seed", one_seed, "one seed");
    app.add_flag("--json", json, "one JSON object per line");
    app.add_flag("--print", print, "draw the floor as text");
    app.add_flag("--hashes", hashes, "print the layout hash catalogue");
    app.add_flag("--verbose", verbose, "show the generator's console lines");

    // CLI11 takes a vector of arguments last first, because it consumes them from the back. The
    // list must not hold the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, with code 0; other codes are folded
        // into 2.
        const int code = app.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }

    QuietConsole quiet(!verbose);
    if (hashes) {
        out << layout_hash_catalogue();
        return 0;
    }
    if (size < game::MIN_FLOOR_SIZE || size > game::MAX_FLOOR_SIZE) {
        err << "floorgen: --size must be between 3 and 7\n";
        return 2;
    }
    std::int64_t first = 0, last = 0;
    if (one_seed) {
        first = last = *one_seed;
    } else if (!parse_seed_range(seeds, first, last)) {
        err << "floorgen: give --seeds A-B or --seed S\n";
        return 2;
    }
    if (last < first || last - first >= MAX_BATCH) {
        err << "floorgen: the seed range must run upward and hold at most " << MAX_BATCH << " seeds\n";
        return 2;
    }

    const auto count = static_cast<std::size_t>(last - first + 1);
    if (!json && !print) {
        out << RULE << "\nBATCH GENERATION TEST - Testing " << count << " dungeons\n" << RULE << "\n";
    }
    BatchTotals totals;
    game::ChunkLibrary chunks(game::ResourceCache::default_res_root());
    for (std::int64_t seed = first;; ++seed) {
        const FloorReport report = source(size, seed);
        // Added before printing, because totals.count serves as the 1-based index of the test.
        totals.add(report);
        if (json) {
            out << test_json(report).dump() << "\n";
        } else if (print) {
            out << "Seed " << seed << " (" << size << "x" << size << "): floor seed " << report.result.seed
                << ", attempts " << report.result.attempts << ", fallback "
                << (report.result.fallback_used ? "yes" : "no") << ", " << (report.sound() ? "passed" : "FAILED")
                << "\n"
                << draw_floor(report, chunks);
        } else {
            write_test_text(out, report, totals.count, count);
        }
        // Leaving after the body, before the increment, keeps the seed from overflowing when last
        // is the largest 64-bit value.
        if (seed == last) break;
    }
    // A single drawn floor gets no summary; its header line already shows the verdict.
    if (json)
        out << summary_json(totals).dump() << "\n";
    else if (!print || count > 1)
        write_summary_text(out, totals);
    return totals.failed == 0 ? 0 : 1;
}

}  // namespace floorgen
