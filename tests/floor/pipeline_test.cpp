/*
 * Runs whole floor generations and checks what they hand over: the layout hash, the attempt log,
 * the completion signals and the shared grids. Several tests compare a generator driven by hand
 * with generate_floor, which serves as the reference for the same size and seed. Where frame waits
 * are switched off, the returned run is already done; otherwise it only moves on while run_frames
 * steps the scene tree. Views built on one SignalBus and one FloorGrids share both, so what a test
 * sees there can come from any of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_batch.hpp"
#include "floor/tutorial_layout.hpp"
#include "floor_fixtures.hpp"

using namespace game;
using floor_test::chunk;
using floor_test::RecordingBuilder;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// One floor view as the floor root wires it: its generator, builder and the shared bus and grids.
struct View {
    DungeonGenerator gen;
    RecordingBuilder builder;
    // Holds one entry per generation_complete, so a test can check how often a run reported and
    // not only that it did.
    std::vector<GenerationResult> completions;

    // The completion listener captures this and the generator is given the builder's address, so a
    // View must stay where it was built. The tests keep each one as a local, declared after the
    // bus and grids it points to.
    View(SignalBus& bus, FloorGrids& grids, const std::string& version) {
        gen.chunk_view = version;
        // Only the lit view also sets map_version; other views keep the generator's default there,
        // while chunk_view takes the version in every case.
        if (version == "lit") gen.map_version = "lit";
        builder.lit = version == "lit";
        gen.set_builder(&builder);
        gen.set_signal_bus(&bus);
        gen.set_floor_grids(&grids);
        gen.generation_complete.connect([this](const GenerationResult& r) { completions.push_back(r); });
    }
};

// Steps frames until `done` holds; false after `limit` frames.
template <class Done>
bool run_frames(eng::SceneTree& tree, Done done, int limit = 5000) {
    // The condition is tested before each step, so a run that has already finished costs no frame.
    // That keeps tree.frame() equal to the number of frames really needed.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        tree.step(FRAME);
    }
    // The last step may be the one that finishes the run, so the condition gets one more look
    // after the loop.
    return done();
}

// The first seed from 1 whose floor of this size needed at least `attempts` attempts.
std::int64_t seed_needing(int size, int attempts) {
    // Each candidate seed costs a full generation. The result may need more attempts than asked
    // for, and -1 means none of the seeds 1 to 4999 did, which is why callers assert a positive
    // seed first.
    for (std::int64_t s = 1; s < 5000; ++s)
        if (generate_floor(size, s).result.attempts >= attempts) return s;
    return -1;
}

}  // namespace

TEST(SeededRun, TheSameSeedAndSizeGiveTheSameFloorAndDraws) {
    for (int size : {3, 5, 7}) {
        DungeonGenerator a, b;
        a.set_frame_waits(false);
        b.set_frame_waits(false);
        // With frame waits off the run never suspends, so the result can be read as soon as the
        // call returns.
        auto ra = a.generate_dungeon_progressive(size, 4242);
        auto rb = b.generate_dungeon_progressive(size, 4242);
        ASSERT_TRUE(ra.is_done() && rb.is_done());
        EXPECT_EQ(a.layout_hash(), b.layout_hash()) << size;
        // Equal draw counts catch a run that consumed random numbers differently but happened to
        // end on the same layout.
        EXPECT_EQ(a.draws(), b.draws()) << size;
        // Wait points are counted even when waiting is switched off, so this compares the paths
        // both runs took and not elapsed frames.
        EXPECT_EQ(a.frames_waited(), b.frames_waited()) << size;
        EXPECT_EQ(ra.result()->attempts, rb.result()->attempts) << size;
    }
}

TEST(SeededRun, EverySeedStandsOnAConnectedFloorWithTwoStairRooms) {
    for (int size : {3, 4, 5, 6, 7}) {
        // Odd sizes get 300 seeds and even ones 60, which makes 3 * 300 + 2 * 60 = 1020 floors in
        // all.
        const int seeds = size % 2 ? 300 : 60;
        for (std::int64_t seed = 1; seed <= seeds; ++seed) {
            const FloorReport r = generate_floor(size, seed);
            ASSERT_TRUE(r.result.passed()) << "size " << size << " seed " << seed;
            ASSERT_TRUE(r.announced) << "size " << size << " seed " << seed;
            // The layout, read on its own, backs the verdict up.
            ASSERT_EQ(r.check.stair_rooms.size(), 2u) << "size " << size << " seed " << seed;
            ASSERT_TRUE(r.check.connected()) << "size " << size << " seed " << seed;
            // A hallway is stored at its left or upper cell and leads to x + 1 when horizontal,
            // otherwise to y + 1. A vertical piece at (2, 1) therefore needs rooms at both (2, 1)
            // and (2, 2).
            for (const HallwayPiece& h : r.hallways) {
                const auto& here = r.cells[static_cast<std::size_t>(h.x)][static_cast<std::size_t>(h.y)];
                const auto& there = h.horizontal
                                        ? r.cells[static_cast<std::size_t>(h.x + 1)][static_cast<std::size_t>(h.y)]
                                        : r.cells[static_cast<std::size_t>(h.x)][static_cast<std::size_t>(h.y + 1)];
                ASSERT_FALSE(here.empty() || there.empty()) << "a hallway to nowhere, seed " << seed;
            }
        }
    }
}

TEST(SeededRun, ARetryRebuildsFromTheSeedPlusTheAttemptsBefore) {
    const std::int64_t seed = seed_needing(5, 3);
    ASSERT_GT(seed, 0) << "no seed needs three attempts";
    const FloorReport r = generate_floor(5, seed);
    const int k = r.result.attempts;
    ASSERT_EQ(r.result.attempt_log.size(), static_cast<std::size_t>(k));
    // For a seed s that takes three attempts the log must read s, s + 1, s + 2, and the result
    // carries s + 2.
    for (int i = 0; i < k; ++i) EXPECT_EQ(r.result.attempt_log[static_cast<std::size_t>(i)].seed, seed + i);
    // The bound i + 1 < k leaves out the last entry, since only the attempts before it have to
    // have failed.
    for (int i = 0; i + 1 < k; ++i) EXPECT_FALSE(r.result.attempt_log[static_cast<std::size_t>(i)].passed());
    EXPECT_EQ(r.result.seed, seed + k - 1);

    // Attempt k is the first attempt of the floor seeded seed + k - 1, exactly.
    const FloorReport same = generate_floor(5, seed + k - 1);
    // One attempt is required here: if this seed needed a retry, the hash below would belong to a
    // later seed and prove nothing about attempt k.
    EXPECT_EQ(same.result.attempts, 1);
    EXPECT_EQ(same.layout_hash, r.layout_hash);
}

TEST(SeededRun, PlayOverFramesBuildsTheSameFloorAsTheBatch) {
    // A seed with at least two attempts makes the frame-by-frame run go through a retry as well,
    // not just a single clean pass.
    const std::int64_t seed = seed_needing(7, 2);
    ASSERT_GT(seed, 0);
    eng::SceneTree tree;
    SignalBus bus;
    FloorGrids grids;
    View lit(bus, grids, "lit");
    // The fields are the seed, the size, a size override where 0 means none, and the tutorial
    // flag.
    lit.gen.start({seed, 7, 0, false});
    ASSERT_TRUE(lit.gen.is_generating()) << "play spreads the run over frames";
    ASSERT_TRUE(run_frames(tree, [&] { return !lit.completions.empty(); }));
    EXPECT_EQ(lit.gen.layout_hash(), generate_floor(7, seed).layout_hash);
    // This holds because the tree is new and run_frames stops stepping as soon as the completion
    // has arrived.
    EXPECT_EQ(tree.frame(), lit.gen.frames_waited()) << "one frame per wait point";
}

TEST(SeededRun, ThreeViewsRunInLockstepAndTheLitViewHandsOverLast) {
    eng::SceneTree tree;
    SignalBus bus;
    FloorGrids grids;
    View mask(bus, grids, "mask"), fog(bus, grids, "fog"), lit(bus, grids, "lit");
    std::vector<std::string> order;
    std::vector<std::uint64_t> finished_at;
    // These listeners are added beside the one each View connected itself. The name is copied into
    // the closure because the loop variable is gone by the time the signal fires.
    for (auto [view, name] : {std::pair{&mask, "mask"}, {&fog, "fog"}, {&lit, "lit"}})
        view->gen.generation_complete.connect([&, name = std::string(name)](const GenerationResult&) {
            order.push_back(name);
            finished_at.push_back(tree.frame());
        });
    int announced = 0;
    bool others_done_at_announcement = false;
    // The state of the other views is sampled inside the handler; after run_frames all three are
    // finished and the check would hold whatever the order had been.
    bus.dungeon_generate_complete.connect([&] {
        ++announced;
        others_done_at_announcement = !mask.gen.is_generating() && !fog.gen.is_generating();
    });
    std::vector<std::pair<double, std::string>> progress;
    lit.gen.generation_progress.connect([&](double p, const std::string& s) { progress.emplace_back(p, s); });

    const FloorRequest request{777, 5, 0, false};
    // The start order mask, fog, lit is the completion order expected below, so the lit view has
    // to be started last.
    for (View* v : {&mask, &fog, &lit}) v->gen.start(request);
    ASSERT_TRUE(run_frames(tree, [&] { return order.size() == 3; }));

    EXPECT_EQ(order, (std::vector<std::string>{"mask", "fog", "lit"}));
    // Comparing the first and last entries is enough, because the frame counter never goes back
    // and fog finished between them.
    EXPECT_EQ(finished_at[0], finished_at[2]) << "the views wait the same frames";
    // All three generators hold the same bus, so a second view announcing the floor would raise
    // this to 2 or 3.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(others_done_at_announcement);
    EXPECT_EQ(mask.gen.layout_hash(), lit.gen.layout_hash());
    EXPECT_EQ(fog.gen.layout_hash(), lit.gen.layout_hash());
    EXPECT_TRUE(mask.builder.calls.size() == lit.builder.calls.size());

    // The run holder ends with the lit view's grids: only its rooms report points of interest.
    ASSERT_TRUE(lit.completions[0].passed());
    int stairs = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            EXPECT_EQ(grids.has_room(x, y), lit.gen.is_occupied(x, y));
            if (const auto* pois = grids.pois(x, y))
                for (const PoiEntry& e : *pois) stairs += e.type == "stairs" ? e.count : 0;
        }
    EXPECT_EQ(stairs, 2);
    // The addresses are compared, not the contents: the shared grids must point at the lit
    // generator's own player grid, or its later updates would not show up there.
    EXPECT_EQ(grids.player_grid.get(), &lit.gen.player_position_grid());

    ASSERT_FALSE(progress.empty());
    for (const auto& [p, s] : progress) EXPECT_TRUE(p >= 0.0 && p <= 1.0) << s;
    EXPECT_EQ(progress.back(), (std::pair<double, std::string>{1.0, "Complete!"}));
}

TEST(SeededRun, TenFailedAttemptsFallBackToTheSizesKnownGoodSeed) {
    SignalBus bus;
    FloorGrids grids;
    View lit(bus, grids, "lit");
    lit.gen.set_frame_waits(false);
    // Stair rooms fail to load for the ten attempts and come back for the fallback pass.
    lit.builder.refuse = [&](const std::string& p) {
        return lit.builder.clears <= 10 && p.find("/set8/") != std::string::npos;
    };
    int announced = 0;
    bus.dungeon_generate_complete.connect([&] { ++announced; });
    eng::ConsoleCapture console;

    auto run = lit.gen.generate_dungeon_progressive(5, 100);
    ASSERT_TRUE(run.is_done());
    const GenerationResult& r = *run.result();
    // Ten seeded attempts plus the fallback pass give 11 entries, while the attempts field stays
    // at 10 because it does not count the fallback.
    ASSERT_EQ(r.attempt_log.size(), 11u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(r.attempt_log[static_cast<std::size_t>(k)].seed, 100 + k);
    EXPECT_TRUE(r.attempt_log.back().fallback);
    EXPECT_EQ(r.attempts, 10);
    EXPECT_TRUE(r.fallback_used);
    EXPECT_EQ(r.seed, default_fallback_seeds(5).front());
    EXPECT_TRUE(r.passed());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(lit.completions.size(), 1u);
    EXPECT_TRUE(console.contains("EMERGENCY FALLBACK: Using known good seed"));
    // A match with an undisturbed run of the fallback seed shows that nothing from the ten failed
    // attempts leaks into the final floor.
    EXPECT_EQ(lit.gen.layout_hash(), generate_floor(5, r.seed).layout_hash);
}

TEST(SeededRun, EachSizesFallbackSeedPassesOnItsOwn) {
    for (int size = MIN_FLOOR_SIZE; size <= MAX_FLOOR_SIZE; ++size) {
        const auto& seeds = default_fallback_seeds(size);
        ASSERT_FALSE(seeds.empty()) << size;
        // generate_floor would retry with s + 1 if s failed and could still come out sound, so the
        // attempt count of 1 is what proves the seed itself.
        for (std::int64_t s : seeds) {
            const FloorReport r = generate_floor(size, s);
            EXPECT_EQ(r.result.attempts, 1) << "size " << size << " seed " << s << ": the fallback pass is one attempt";
            EXPECT_TRUE(r.sound()) << "size " << size << " seed " << s;
        }
    }
}

TEST(SeededRun, AFloorThatFailsEvenItsFallbackIsNeverAnnounced) {
    SignalBus bus;
    FloorGrids grids;
    View lit(bus, grids, "lit");
    lit.gen.set_frame_waits(false);
    // Unlike a refusal tied to the clear count, this one never lifts, so the fallback pass loses
    // its stair rooms too.
    lit.builder.refuse = [](const std::string& p) { return p.find("/set8/") != std::string::npos; };
    int announced = 0;
    bus.dungeon_generate_complete.connect([&] { ++announced; });
    eng::ConsoleCapture console;

    auto run = lit.gen.generate_dungeon_progressive(7, 5);
    ASSERT_TRUE(run.is_done());
    EXPECT_EQ(announced, 0);
    // A failed run still reports through generation_complete, exactly once; it is the bus
    // announcement that is withheld.
    ASSERT_EQ(lit.completions.size(), 1u);
    EXPECT_FALSE(lit.completions[0].passed());
    EXPECT_TRUE(lit.completions[0].fallback_used);
    EXPECT_EQ(lit.completions[0].stair_rooms, 0);
    EXPECT_FALSE(lit.gen.last_result().passed());
    EXPECT_TRUE(console.contains("CRITICAL: Even fallback seed failed! stairs=0"));
    EXPECT_TRUE(console.contains("not handed to the hero"));

    // With no fallback seed for the size the tenth attempt's floor is reported, and not announced.
    View bare(bus, grids, "lit");
    bare.gen.set_frame_waits(false);
    bare.builder.refuse = lit.builder.refuse;
    // Without seeds the fallback pass never starts, so fallback_used stays false. This view shares
    // the bus, so the announced counter covers both runs.
    bare.gen.known_good_seeds.clear();
    auto again = bare.gen.generate_dungeon_progressive(3, 5);
    EXPECT_FALSE(again.result()->fallback_used);
    EXPECT_FALSE(again.result()->passed());
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(console.contains("CRITICAL: No fallback seeds available!"));
}

TEST(SeededRun, SizesOutsideThreeToSevenAreRefusedAndChangeNothing) {
    for (int size : {-3, 0, 1, 2, 8, 100}) {
        SignalBus bus;
        FloorGrids grids;
        View lit(bus, grids, "lit");
        int announced = 0;
        bus.dungeon_generate_complete.connect([&] { ++announced; });
        eng::ConsoleCapture console;

        // Through the run holder's size, or, for a positive size, the floor configuration's override.
        lit.gen.start(size > 0 ? FloorRequest{9, 5, size, false} : FloorRequest{9, size, 0, false});
        EXPECT_TRUE(console.contains("outside 3..7")) << size;
        EXPECT_FALSE(lit.gen.is_generating()) << size;
        EXPECT_TRUE(lit.builder.calls.empty()) << size;
        // Null grids show that the size is checked before anything is built or handed to the run
        // holder.
        EXPECT_EQ(grids.player_grid, nullptr) << size;
        EXPECT_EQ(grids.chunk_grid, nullptr) << size;
        EXPECT_EQ(announced, 0) << size;
        ASSERT_EQ(lit.completions.size(), 1u) << size;
        EXPECT_TRUE(lit.completions[0].refused) << size;
        EXPECT_FALSE(lit.completions[0].passed()) << size;
        // The generator stood at 5 before the call, and a refused size must not replace that.
        EXPECT_EQ(lit.gen.grid_size(), 5) << size;

        EXPECT_FALSE(lit.gen.set_grid_size(size)) << size;
        EXPECT_EQ(lit.gen.grid_size(), 5) << size;
    }
}

TEST(SeededRun, ASecondRunWhileOneIsGoingIsRefused) {
    eng::SceneTree tree;
    SignalBus bus;
    FloorGrids grids;
    View lit(bus, grids, "lit");
    lit.gen.start({31, 5, 0, false});
    ASSERT_TRUE(lit.gen.is_generating());
    eng::ConsoleCapture console;
    // The first run is suspended at a wait point here. The call must come back finished and
    // refused without touching the grids the first run is still filling.
    auto second = lit.gen.generate_dungeon_progressive(3, 1);
    ASSERT_TRUE(second.is_done());
    EXPECT_TRUE(second.result()->refused);
    EXPECT_TRUE(console.contains("Generation already in progress"));
    ASSERT_TRUE(run_frames(tree, [&] { return !lit.completions.empty(); }));
    // A second run is refused only through its returned result, whereas a refused size also emits
    // generation_complete.
    EXPECT_EQ(lit.completions.size(), 1u) << "the refused call announces nothing";
    EXPECT_EQ(lit.gen.grid_size(), 5);
    EXPECT_EQ(lit.gen.layout_hash(), generate_floor(5, 31).layout_hash);
}

// ---- the tutorial floor and the grids ---------------------------------------------------------------

TEST(TutorialFloor, NineRoomsAndSixVerticalHallwaysOnFiveByFiveWhateverTheSize) {
    eng::SceneTree tree;
    SignalBus bus;
    FloorGrids grids;
    View lit(bus, grids, "lit");
    int announced = 0;
    bus.dungeon_generate_complete.connect([&] { ++announced; });
    // Seed -1, size 3 and override 7 must all be without effect once the tutorial flag is set.
    lit.gen.start({-1, 3, 7, true});
    ASSERT_TRUE(run_frames(tree, [&] { return announced > 0; }));

    EXPECT_EQ(lit.gen.grid_size(), 5);
    for (const TutorialRoom& room : TUTORIAL_ROOMS)
        EXPECT_EQ(lit.gen.chunk_path_at(room.x, room.y), room.path) << room.x << "," << room.y;
    // The vectors are compared in order, by x and then y. The pieces touch (1, 2) to (1, 3), (2,
    // 0) to (2, 4) and (3, 1) to (3, 2), which are the nine rooms counted below.
    EXPECT_EQ(lit.gen.hallways(),
              (std::vector<HallwayPiece>{
                  {1, 2, false}, {2, 0, false}, {2, 1, false}, {2, 2, false}, {2, 3, false}, {3, 1, false}}));
    int rooms = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            const bool placed = lit.gen.is_occupied(x, y);
            rooms += placed;
            EXPECT_EQ(grids.has_room(x, y), placed) << x << "," << y;
            EXPECT_EQ(grids.pois(x, y) != nullptr, placed) << x << "," << y;
        }
    EXPECT_EQ(rooms, 9);
    EXPECT_TRUE(lit.completions.empty()) << "the tutorial layout has no generation_complete";
    EXPECT_EQ(lit.gen.frames_waited(), 6u) << "five in the hallway step, one before the points of interest";
    // No random number is drawn, so the seed cannot influence this floor.
    EXPECT_EQ(lit.gen.draws(), 0u);
}

TEST(FloorGrids, PointsOfInterestComeFromTheRoomsOfTheLitView) {
    // Separates two answers that are easy to mix up: nullopt must reach the grids as a null entry,
    // while an empty vector must arrive as a list that exists but holds nothing.
    struct TwoStairsAndAVendor : RecordingBuilder {
        std::optional<std::vector<PoiEntry>> chunk_pois(int x, int y) override {
            // This test comes before the lit check so that the room stays null for both kinds of
            // view.
            if (x == 3 && y == 1) return std::nullopt;  // a room that offers no points of interest
            if (!lit) return std::vector<PoiEntry>{};
            if (x == 2 && y == 0) return std::vector<PoiEntry>{{"stairs", 2}, {"vendor", 1}};
            return std::vector<PoiEntry>{};
        }
    };
    for (bool lit : {true, false}) {
        TwoStairsAndAVendor builder;
        builder.lit = lit;
        FloorGrids grids;
        DungeonGenerator gen;
        gen.set_builder(&builder);
        gen.set_floor_grids(&grids);
        gen.set_frame_waits(false);
        auto run = gen.generate_tutorial_floor();
        ASSERT_TRUE(run.is_done());
        ASSERT_NE(grids.pois(2, 0), nullptr);
        EXPECT_EQ(*grids.pois(2, 0),
                  lit ? (std::vector<PoiEntry>{{"stairs", 2}, {"vendor", 1}}) : std::vector<PoiEntry>{});
        EXPECT_EQ(grids.pois(3, 1), nullptr) << "a room without points of interest stays null";
        // An empty cell and cells outside the grid give null as well, so callers need no range
        // check of their own.
        EXPECT_EQ(grids.pois(0, 0), nullptr);
        EXPECT_EQ(grids.pois(9, 9), nullptr);
        EXPECT_EQ(grids.pois(-1, 0), nullptr);
    }
}

TEST(FloorGrids, TheHerosCellFollowsItsPositionAndIgnoresPositionsItCannotPlace) {
    eng::SceneTree tree;
    SignalBus bus;
    FloorGrids grids;
    EXPECT_EQ(grids.floor_size(), 0);
    EXPECT_FALSE(grids.has_player(0, 0));
    View lit(bus, grids, "lit");
    // A position before the grids exist changes nothing.
    lit.gen.update_player_chunk_position({700, 1400});
    lit.gen.start({-1, 5, 0, true});
    // Six is the full number of waits in the tutorial run, so the grids are complete before the
    // first position is sent.
    ASSERT_TRUE(run_frames(tree, [&] { return lit.gen.frames_waited() >= 6; }));

    struct Case {
        eng::Vec2 position;
        eng::Vec2i marked;  // the one marked cell afterwards
        bool warned;
    };
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    // A position divided by the 680 pitch gives the cell: 700 / 680 is 1 and 1400 / 680 is 2,
    // while -10 / 680 truncates to 0. The order matters, because the last four cases expect the
    // mark that {-10, 5} left at (0, 0). 3400 / 680 is 5, off the floor but an ordinary number, so
    // it brings no warning.
    const std::vector<Case> cases{
        {{700, 1400}, {1, 2}, false},  {{679, 0}, {0, 0}, false},
        {{2100, 2100}, {3, 3}, false}, {{-10, 5}, {0, 0}, false},  // toward zero
        {{3400, 0}, {0, 0}, false},                                // beyond the last column: the mark stays
        {{NaN, 5}, {0, 0}, true},      {{5, std::numeric_limits<float>::infinity()}, {0, 0}, true},
        {{1e30f, 0}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        eng::ConsoleCapture console;
        bus.player_global_position.emit(c.position);
        int marks = 0;
        // The scan goes one cell beyond the floor on each side, so a stale mark or one outside the
        // grid would also be counted.
        for (int x = -1; x <= 5; ++x)
            for (int y = -1; y <= 5; ++y) marks += grids.has_player(x, y);
        EXPECT_EQ(marks, 1) << c.position.x << "," << c.position.y;
        EXPECT_TRUE(grids.has_player(c.marked.x, c.marked.y)) << c.position.x << "," << c.position.y;
        EXPECT_EQ(console.count(eng::LogLevel::WARN) > 0, c.warned) << c.position.x << "," << c.position.y;
    }

    // New grids (the next attempt's) start without the mark until the next position.
    lit.gen.init_grids();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_FALSE(grids.has_player(x, y));
}
