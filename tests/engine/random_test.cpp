/*
 * Checks random numbers from the raw generator upwards: its exact output for given seeds, the
 * mapping of raw draws to fractions and ranges, the seeded and scripted sources built on them, and
 * the system's secure bytes. Fixed expected values come first, because the later tests compare one
 * source with another and would not notice both changing together. The scripted source hands out
 * queued values and then continues like a seeded one, which lets tests steer a shuffle or a pick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/console.hpp"
#include "engine/random.hpp"

using namespace eng;

// Values worked out with the reference algorithm; a seed must give these on every
// compiler and standard library, or floors would differ between machines.
TEST(Pcg32, MatchesTheReferenceSequence) {
    struct Case {
        std::uint64_t seed, stream;
        std::array<std::uint32_t, 6> first;
    };
    const Case cases[] = {
        {42, 54, {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e}},
        {0, Pcg32::DEFAULT_STREAM, {0xcecf5e73, 0x5e40274a, 0x604debce, 0xcb667dd6, 0x1d215321, 0xb2389993}},
        {1, Pcg32::DEFAULT_STREAM, {0xe4bf023d, 0x2efd7419, 0xa32b6daf, 0x007e5d44, 0x31bf835a, 0x0b164df3}},
        {12345, Pcg32::DEFAULT_STREAM, {0x2747ce80, 0xf4ca7b11, 0x56bfd1be, 0xf04efa42, 0x432476ce, 0x9a1f2514}},
        {~0ull, Pcg32::DEFAULT_STREAM, {0x6676ece8, 0x4aba835f, 0xe91489f9, 0xcb1912a4, 0x3fa1495d, 0xd86ae781}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << k.seed << " stream " << k.stream);
        Pcg32 p(k.seed, k.stream);
        // The low bit is set so that the increment is odd, which a generator of this kind needs to
        // reach its full period. Stream 54 gives 109.
        EXPECT_EQ(p.increment(), (k.stream << 1) | 1);
        for (std::uint32_t v : k.first) EXPECT_EQ(p.next_u32(), v);
        // Reseeding starts the same sequence again.
        p.seed(k.seed, k.stream);
        EXPECT_EQ(p.next_u32(), k.first[0]);
    }
    EXPECT_EQ(Pcg32(1).next_u32(), 0xe4bf023du) << "the one-argument seed uses the default stream";
    EXPECT_EQ(Pcg32::DEFAULT_STREAM * 2 + 1, 0xda3e39cb94b95bdbull);
}

namespace {
// Serves fixed raw draws, to see exactly how they are mapped.
struct Draws {
    std::vector<std::uint32_t> values;
    std::size_t used = 0;
    // at() throws when the mapping asks for more draws than a case lists, so a surplus draw fails
    // the test and does not read past the end.
    std::uint32_t operator()() { return values.at(used++); }
};
}  // namespace

TEST(Rng, RawDrawMappings) {
    EXPECT_EQ(Rng::unit_from_u32(0), 0.0);
    // Dividing by 2^32 keeps the largest draw just under 1.0; dividing by 0xFFFFFFFF would return
    // exactly 1.0 and break the half-open range.
    EXPECT_LT(Rng::unit_from_u32(0xFFFFFFFFu), 1.0);
    EXPECT_EQ(Rng::unit_from_u32(0x80000000u), 0.5);

    struct Case {
        const char* what;
        int a, b;
        std::vector<std::uint32_t> draws;
        int expected;
        std::size_t used;
    };
    // The result is the lower bound plus the draw modulo the number of values: 10 to 12 holds 3,
    // so a draw of 4 gives 10 + 1 = 11. Reversed bounds are swapped first. The whole int range
    // holds 2^32 values, a count that does not fit in 32 bits, so there the draw is added to
    // INT_MIN directly and 0x80000000 gives 0.
    const Case cases[] = {
        {"plain modulo", 10, 12, {4}, 11, 1},
        // 2^32 mod 3 == 1, so the single top value would favour the low end: it is drawn again.
        {"biased top draw rejected", 10, 12, {0xFFFFFFFFu, 5}, 12, 2},
        {"reversed bounds", 12, 10, {4}, 11, 1},
        {"single value", 7, 7, {123456}, 7, 1},
        {"negative range", -5, -3, {2}, -3, 1},
        {"whole int range", INT_MIN, INT_MAX, {0x80000000u}, 0, 1},
        {"whole int range low end", INT_MIN, INT_MAX, {0}, INT_MIN, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Draws d{k.draws};
        EXPECT_EQ(Rng::range_from_u32(k.a, k.b, d), k.expected);
        // The number of draws used is part of the contract: a change would shift all later results
        // for the same seed.
        EXPECT_EQ(d.used, k.used);
    }
}

TEST(Rng, RandiRangeStaysInBoundsAndReachesThem) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 0},
                          {5, 5},
                          {0, 1},
                          {-3, 3},
                          {3, -3},
                          {10, 1},
                          {1, 6},
                          {-9999, 2},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MAX - 2, INT_MAX},
                          {INT_MIN, INT_MAX}};
    // The seed is fixed, so the check that every value turns up gives the same answer on each run.
    DefaultRng rng(99);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "[" << k.a << ", " << k.b << "]");
        const int lo = std::min(k.a, k.b), hi = std::max(k.a, k.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.randi_range(k.a, k.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // Widened before subtracting, because INT_MAX - INT_MIN overflows an int.
        const long long span = static_cast<long long>(hi) - lo + 1;
        if (span <= 16) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value turns up";
        } else {
            // 2000 draws cannot cover a span such as -9999 to 2, so here it is enough that the
            // values vary.
            EXPECT_GT(seen.size(), 1u);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const double f = rng.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
}

TEST(Rng, SeedingIsReproducibleAndRandomizeIsNot) {
    auto draws = [](Rng& r) {
        std::vector<std::uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(r.randi());
        return v;
    };
    DefaultRng a(5), b(5), c(6);
    EXPECT_EQ(draws(a), draws(b));
    EXPECT_NE(draws(a), draws(c));
    // a is eight draws ahead of b by now, so both are seeded again before they are compared.
    a.seed(5);
    b.seed(5);
    EXPECT_EQ(draws(a), draws(b));
    DefaultRng r1, r2;  // randomized
    EXPECT_NE(draws(r1), draws(r2));
}

TEST(ScriptedRng, QueuedValuesFirstThenTheSeededFallback) {
    ScriptedRng s(7);
    // The kinds have separate queues: the calls below mix them, and each takes the next value of
    // its own kind.
    s.queue_randf({0.5, 0.25});
    s.queue_randi_range({3, 1});
    s.queue_randi({42});
    EXPECT_EQ(s.randi_range(0, 5), 3);
    EXPECT_EQ(s.randf(), 0.5);
    EXPECT_EQ(s.randi(), 42u);
    EXPECT_EQ(s.randi_range(5, 0), 1);
    EXPECT_EQ(s.randf(), 0.25);
    EXPECT_EQ(s.pending(), 0u);

    // Then the same draws as a DefaultRng with the fallback seed.
    DefaultRng ref(7);
    // This holds only if the scripted values left the fallback generator untouched; a single
    // hidden draw would put s out of step with ref.
    EXPECT_EQ(s.randf(), ref.randf());
    EXPECT_EQ(s.randi_range(1, 6), ref.randi_range(1, 6));
    EXPECT_EQ(s.randi(), ref.randi());

    using K = ScriptedRng::Kind;
    std::vector<std::tuple<K, int, int, bool>> got;
    // Bounds are recorded as the caller gave them, so the reversed call stays 5, 0. Calls without
    // bounds record zeros.
    for (const auto& c : s.calls()) got.emplace_back(c.kind, c.a, c.b, c.scripted);
    EXPECT_EQ(got, (std::vector<std::tuple<K, int, int, bool>>{
                       {K::RANDI_RANGE, 0, 5, true},
                       {K::RANDF, 0, 0, true},
                       {K::RANDI, 0, 0, true},
                       {K::RANDI_RANGE, 5, 0, true},
                       {K::RANDF, 0, 0, true},
                       {K::RANDF, 0, 0, false},
                       {K::RANDI_RANGE, 1, 6, false},
                       {K::RANDI, 0, 0, false},
                   }));
    EXPECT_EQ(s.calls()[0].result, 3.0);

    // randomize keeps a scripted run reproducible.
    s.randomize();
    // ref carries on from its last draw, so a reseed in randomize would make the two differ.
    EXPECT_EQ(s.randi(), ref.randi());
}

TEST(ScriptedRng, SteersShuffleAndPick) {
    ScriptedRng s;
    std::vector<std::string> v{"a", "b", "c", "d"};
    // i = 3, 2, 1: swap entry i with entry 0 each time.
    s.queue_randi_range({0, 0, 0});
    s.shuffle(v);
    // Traced: a b c d becomes d b c a, then c b d a, then b c d a.
    EXPECT_EQ(v, (std::vector<std::string>{"b", "c", "d", "a"}));
    std::vector<std::pair<int, int>> ranges;
    for (const auto& c : s.calls()) ranges.emplace_back(c.a, c.b);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));

    s.clear_calls();
    s.queue_randi_range({2});
    EXPECT_EQ(*s.pick(v), "d");
    const std::vector<int> empty;
    EXPECT_EQ(s.pick(empty), nullptr);
    EXPECT_EQ(s.calls().size(), 1u) << "an empty list draws nothing";

    // A scripted value outside the asked range would index past the list: it is clamped, loudly.
    ConsoleCapture capture;
    s.queue_randi_range({9});
    // 9 is clamped to 3, the last index, and the shuffled list holds "a" there.
    EXPECT_EQ(*s.pick(v), "a");
    EXPECT_TRUE(capture.contains("outside [0, 3]"));
}

TEST(SecureRandom, RetriesInterruptsAndFallsBackToTheDevice) {
    static int calls;
    // Static so that the lambda can count without a capture, and set to zero here because a static
    // keeps its value if the test is repeated in one process.
    calls = 0;
    // Interrupted, then three bytes, then "no such call": the rest must come from /dev/urandom.
    detail::set_getrandom_for_testing([](void* buf, std::size_t len, unsigned) -> long {
        switch (calls++) {
            case 0:
                errno = EINTR;
                return -1;
            case 1:
                std::memset(buf, 0xAB, std::min<std::size_t>(len, 3));
                return static_cast<long>(std::min<std::size_t>(len, 3));
            default:
                errno = ENOSYS;
                return -1;
        }
    });
    std::array<std::uint8_t, 64> buf{};
    const bool ok = secure_random_bytes(buf);
    // Taken out before the checks, so the draws for x and y below no longer go through the fake.
    detail::set_getrandom_for_testing(nullptr);
    EXPECT_TRUE(ok);
    // One interrupted call, one short read and one refusal: after the refusal the call is not
    // tried again.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(buf[0], 0xAB);
    EXPECT_EQ(buf[2], 0xAB);
    // The buffer began as zeros and the fake wrote only three bytes, so a nonzero byte further on
    // must come from the fallback. That 61 random bytes are all zero is too unlikely to matter.
    EXPECT_TRUE(std::any_of(buf.begin() + 3, buf.end(), [](std::uint8_t b) { return b != 0; }));

    std::array<std::uint8_t, 32> x{}, y{};
    EXPECT_TRUE(secure_random_bytes(x));
    EXPECT_TRUE(secure_random_bytes(y));
    EXPECT_NE(x, y);
}
