#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/area.hpp"
#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

struct AreaTest : ::testing::Test {
    Log log;  // before the tree: the areas still overlapping report their exits as the tree goes
    SceneTree tree;

    Area2D* make(const std::string& name, Rect2 r, Node* parent = nullptr) {
        auto* a = (parent ? parent : tree.root())->add<Area2D>(name);
        a->set_position(r.position);
        a->set_size(r.size);
        watch(a);
        return a;
    }
    // Logs "watcher+other" and "watcher-other"; reading the other's name shows it is still valid.
    void watch(Area2D* a) {
        a->area_entered.connect([this, a](Area2D* o) { log.push_back(a->name() + "+" + o->name()); }, a);
        a->area_exited.connect([this, a](Area2D* o) { log.push_back(a->name() + "-" + o->name()); }, a);
    }
    void tick() { tree.step(PHYSICS_DT); }
    Log take() { return std::exchange(log, {}); }
};

std::vector<std::string> names(const std::vector<Area2D*>& v) {
    std::vector<std::string> out;
    for (const Area2D* a : v) out.push_back(a->name());
    return out;
}

}  // namespace

TEST_F(AreaTest, EventsComeOncePerChangeExitsFirstInTreeOrder) {
    auto* a = make("A", {{0, 0}, {10, 10}});
    auto* b = make("B", {{5, 0}, {10, 10}});
    auto* c = make("C", {{8, 0}, {10, 10}});
    tree.root()->move_child(c, 0);  // tree order C, A, B differs from creation order
    EXPECT_TRUE(take().empty()) << "overlaps are found in the physics tick, not when areas enter";

    tick();
    EXPECT_EQ(take(), (Log{"C+A", "C+B", "A+C", "A+B", "B+C", "B+A"}));
    tick();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(names(a->overlapping_areas()), (Log{"C", "B"}));

    // A leaves C and B while B reaches a new area D: every exit goes out before any enter.
    auto* d = make("D", {{30, 0}, {10, 10}});
    a->set_position({100, 0});
    b->set_position({25, 0});
    tick();
    EXPECT_EQ(take(), (Log{"C-A", "C-B", "A-C", "A-B", "B-C", "B-A", "B+D", "D+B"}));
    EXPECT_TRUE(a->overlapping_areas().empty());
    EXPECT_EQ(names(tree.areas().overlapping_areas(d)), (Log{"B"}));

    // Order is the tree's, not the order in which overlaps began.
    auto* e = make("E", {{100, 0}, {10, 10}});
    e->set_monitoring(false);
    tick();
    EXPECT_EQ(take(), (Log{"A+E"}));
    auto* f = make("F", {{100, 0}, {10, 10}});
    f->set_monitoring(false);
    tree.root()->move_child(f, 0);
    tick();
    EXPECT_EQ(take(), (Log{"A+F"}));
    EXPECT_EQ(names(a->overlapping_areas()), (Log{"F", "E"}));
    a->set_position({200, 0});
    tick();
    EXPECT_EQ(take(), (Log{"A-F", "A-E"}));
}

TEST_F(AreaTest, WhoSeesWhomFollowsMasksAndMonitoring) {
    struct Case {
        const char* what;
        std::uint32_t a_mask, b_layer;
        bool a_monitoring, b_monitorable;
        bool a_sees_b;
    };
    const Case cases[] = {
        {"defaults", 1, 1, true, true, true},
        {"mask and layer share no bit", 0b10, 0b01, true, true, false},
        {"one shared bit among several", 0b0110, 0b1100, true, true, true},
        {"high bit", 0x80000000u, 0x80000000u, true, true, true},
        {"empty mask", 0, 1, true, true, false},
        {"watcher not monitoring", 1, 1, false, true, false},
        {"other not monitorable", 1, 1, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int a_entered = 0, b_entered = 0;
        SceneTree t;
        auto* a = t.root()->add<Area2D>("A");
        auto* b = t.root()->add<Area2D>("B");
        for (Area2D* x : {a, b}) x->set_size({10, 10});
        a->set_collision_mask(k.a_mask);
        a->set_monitoring(k.a_monitoring);
        b->set_collision_layer(k.b_layer);
        b->set_monitorable(k.b_monitorable);
        // B sees A through the defaults whatever A's own mask and monitoring are.
        b->set_collision_mask(0xFFFFFFFFu);
        a->area_entered.connect([&](Area2D*) { ++a_entered; });
        b->area_entered.connect([&](Area2D*) { ++b_entered; });
        t.step(PHYSICS_DT);
        EXPECT_EQ(a->overlaps_area(b), k.a_sees_b);
        EXPECT_EQ(a_entered, k.a_sees_b ? 1 : 0);
        EXPECT_TRUE(b->overlaps_area(a));
        EXPECT_EQ(b_entered, 1);
    }
}

TEST_F(AreaTest, SettingChangesShowAtTheNextTick) {
    auto* a = make("A", {{0, 0}, {10, 10}});
    auto* b = make("B", {{5, 5}, {10, 10}});
    b->set_monitoring(false);  // only A watches, to keep the log short
    tick();
    ASSERT_EQ(take(), (Log{"A+B"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        Log expected;
    };
    const Step steps[] = {
        {"monitoring off", [&] { a->set_monitoring(false); }, {"A-B"}},
        {"monitoring on", [&] { a->set_monitoring(true); }, {"A+B"}},
        {"other hidden", [&] { b->set_monitorable(false); }, {"A-B"}},
        {"other shown", [&] { b->set_monitorable(true); }, {"A+B"}},
        {"mask off the layer", [&] { a->set_collision_mask(2); }, {"A-B"}},
        {"layer onto the mask", [&] { b->set_collision_layer(3); }, {"A+B"}},
        {"shrunk to touch edges",
         [&] {
             a->set_size({5, 5});
         },
         {"A-B"}},
        {"offset back over",
         [&] {
             a->set_offset({2, 2});
         },
         {"A+B"}},
        {"nothing changed", [] {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_TRUE(log.empty());
        tick();
        EXPECT_EQ(take(), s.expected);
    }
}

TEST_F(AreaTest, RectangleFollowsGlobalPositionScaleAndOffset) {
    auto* holder = tree.root()->add<Node2D>("Holder");
    holder->set_position({100, 100});
    holder->set_scale({2, 3});
    auto* a = holder->add<Area2D>("A");
    a->set_position({10, 0});
    a->set_offset({-5, -5});
    a->set_size({10, 10});
    EXPECT_EQ(a->global_rect(), (Rect2{{110, 85}, {20, 30}}));
    holder->set_scale({-2, 3});  // a mirrored parent flips the rectangle; its size stays positive
    EXPECT_EQ(a->global_rect(), (Rect2{{70, 85}, {20, 30}}));

    struct Case {
        const char* what;
        Rect2 other;
        bool overlaps;
    };
    // A covers (70, 85) to (90, 115).
    const Case cases[] = {
        {"inside", {{75, 90}, {1, 1}}, true},
        {"touching the right edge", {{90, 85}, {10, 10}}, false},
        {"touching the bottom edge", {{70, 115}, {10, 10}}, false},
        {"just over the left edge", {{60, 100}, {10.5f, 1}}, true},
        {"covering all of it", {{0, 0}, {500, 500}}, true},
        {"zero width inside it", {{80, 90}, {0, 10}}, false},
    };
    auto* b = tree.root()->add<Area2D>("B");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        b->set_position(k.other.position);
        b->set_size(k.other.size);
        tick();
        EXPECT_EQ(a->overlaps_area(b), k.overlaps);
        EXPECT_EQ(b->overlaps_area(a), k.overlaps);
    }
}

TEST_F(AreaTest, LeavingTheTreeEndsOverlapsAtOnce) {
    auto* a = make("A", {{0, 0}, {10, 10}});
    auto* b = make("B", {{5, 0}, {10, 10}});
    tick();
    take();

    // Those that saw B hear first, then B itself; B is still whole while they do.
    std::unique_ptr<Node> held = tree.root()->remove_child(b);
    EXPECT_EQ(take(), (Log{"A-B", "B-A"}));
    EXPECT_TRUE(a->overlapping_areas().empty());
    EXPECT_TRUE(b->overlapping_areas().empty());
    EXPECT_TRUE(tree.areas().query_point({7, 5}) == std::vector<Area2D*>{a});
    tick();
    EXPECT_TRUE(take().empty());

    tree.root()->add_child(std::move(held));
    EXPECT_TRUE(take().empty());
    tick();
    EXPECT_EQ(take(), (Log{"A+B", "B+A"}));

    // Freed at the end of the frame: the same exits, then B is gone for good.
    b->queue_free();
    tick();
    EXPECT_EQ(take(), (Log{"A-B", "B-A"}));
    tick();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(tree.areas().area_count(), 1u);

    // A whole subtree leaving takes its areas' overlaps with it.
    auto* group = tree.root()->add<Node2D>("Group");
    make("C", {{0, 0}, {10, 10}}, group)->set_monitoring(false);
    make("D", {{2, 0}, {10, 10}}, group)->set_monitoring(false);
    tick();
    EXPECT_EQ(take(), (Log{"A+C", "A+D"}));
    tree.root()->remove_child(group).reset();
    Log exits = take();
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (Log{"A-C", "A-D"}));
    EXPECT_TRUE(a->overlapping_areas().empty());
}

TEST_F(AreaTest, ListenersMayFreeAreasDuringEvents) {
    // Each scenario frees areas from inside a signal; the log shows which events still make sense.
    struct Case {
        const char* what;
        const char* listener;  // whose area_entered frees
        const char* victim;    // what it frees
        Log expected;
    };
    const Case cases[] = {
        // A hears of B and frees B: A gets B's exit at once; B's own pending enter is dropped.
        {"watcher frees the other", "A", "B", {"A+B", "A-B", "A+C", "C+A"}},
        // A frees itself on its first enter: it ends what it had, and nothing more reaches it.
        {"watcher frees itself", "A", "A", {"A+B", "A-B", "B+C", "C+B"}},
        // B frees A, whom C has not been told of yet: B hears A leave, A ends its own two, and
        // C never hears of A at all.
        {"frees a third area", "B", "A", {"A+B", "A+C", "B+A", "B-A", "A-B", "A-C", "B+C", "C+B"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Log got;
        std::map<std::string, Area2D*> by_name;
        bool freed = false;
        SceneTree t;
        for (const char* n : {"A", "B", "C"}) {
            auto* a = t.root()->add<Area2D>(n);
            a->set_size({10, 10});
            by_name[n] = a;
        }
        for (auto& [n, a] : by_name) {
            Area2D* self = a;
            a->area_entered.connect(
                [&, self](Area2D* o) {
                    got.push_back(self->name() + "+" + o->name());
                    if (!freed && self->name() == k.listener) {
                        freed = true;
                        Area2D* v = by_name[k.victim];
                        t.root()->remove_child(v).reset();  // destroyed right now, not at frame end
                    }
                },
                a);
            a->area_exited.connect([&, self](Area2D* o) { got.push_back(self->name() + "-" + o->name()); }, a);
        }
        t.step(PHYSICS_DT);
        t.step(PHYSICS_DT);
        EXPECT_EQ(got, k.expected);
    }
}

TEST_F(AreaTest, PointQueryFiltersByLayerEdgesAndMonitorable) {
    auto* a = make("A", {{0, 0}, {10, 10}});
    auto* b = make("B", {{5, 5}, {10, 10}});
    b->set_collision_layer(2);
    auto* hidden = make("Hidden", {{0, 0}, {20, 20}});
    hidden->set_monitorable(false);
    make("Inner", {{1, 1}, {2, 2}}, b);  // covers (6, 6) to (8, 8)
    tree.root()->move_child(b, 0);       // tree order B, Inner, A, Hidden

    struct Case {
        Vec2 p;
        std::uint32_t mask;
        Log expected;
    };
    const Case cases[] = {
        {{1, 1}, 0xFFFFFFFFu, {"A"}},
        {{6, 6}, 0xFFFFFFFFu, {"B", "Inner", "A"}},
        {{6, 6}, 2, {"B"}},
        {{6, 6}, 4, {}},
        {{5, 5}, 0xFFFFFFFFu, {"B", "A"}},  // left and top edges are inside
        {{10, 10}, 0xFFFFFFFFu, {"B"}},     // right and bottom edges are outside
        {{-1, 3}, 0xFFFFFFFFu, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "(" << k.p.x << "," << k.p.y << ") mask " << k.mask);
        EXPECT_EQ(names(tree.areas().query_point(k.p, k.mask)), k.expected);
    }
    // Queries see where areas are now, not where the last tick left them.
    a->set_position({100, 100});
    EXPECT_EQ(names(tree.areas().query_point({101, 101})), (Log{"A"}));
}

TEST_F(AreaTest, PausedTreeHoldsOverlapsUntilResumed) {
    make("A", {{0, 0}, {10, 10}})->set_monitoring(false);
    auto* b = make("B", {{5, 0}, {10, 10}});
    tree.set_paused(true);
    tick();
    EXPECT_TRUE(take().empty());
    tree.set_paused(false);
    tick();
    EXPECT_EQ(take(), (Log{"B+A"}));
    tree.set_paused(true);
    b->set_position({50, 0});
    tick();
    EXPECT_TRUE(take().empty());
    tree.set_paused(false);
    tick();
    EXPECT_EQ(take(), (Log{"B-A"}));
}

// The grid must find exactly what checking every pair finds, for small, huge, far-off and
// negative-coordinate areas alike; and the events must add up to the overlaps at every tick.
TEST(AreaBroadphase, MatchesCheckingEveryPair) {
    for (float cell : {16.0f, 128.0f, 1000.0f}) {
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        std::map<const Area2D*, std::set<const Area2D*>> told;  // built from the events alone
        SceneTree tree;
        tree.areas().set_cell_size(cell);
        Pcg32 rng(2024);
        auto below = [&](std::uint32_t n) { return rng.next_u32() % n; };
        auto coord = [&](std::uint32_t range) { return static_cast<float>(below(range)) - range / 2.0f; };

        std::vector<Area2D*> areas;
        for (int i = 0; i < 200; ++i) {
            auto* a = tree.root()->add<Area2D>("A" + std::to_string(i));
            a->set_collision_layer(1u << below(4));
            a->set_collision_mask(below(16));
            a->set_monitoring(below(8) != 0);
            a->set_monitorable(below(8) != 0);
            a->area_entered.connect([&told, a](Area2D* o) { EXPECT_TRUE(told[a].insert(o).second); }, a);
            a->area_exited.connect([&told, a](Area2D* o) { EXPECT_EQ(told[a].erase(o), 1u); }, a);
            areas.push_back(a);
        }
        auto scatter = [&](Area2D* a) {
            a->set_position({coord(8000), coord(8000)});
            if (below(50) == 0) a->set_position({below(2) ? 1e20f : -1e20f, 1e20f});  // stretches the grid
            const bool huge = below(20) == 0;
            a->set_size({static_cast<float>(huge ? 2000 + below(3000) : 1 + below(300)),
                         static_cast<float>(huge ? 2000 + below(3000) : 1 + below(300))});
        };
        for (Area2D* a : areas) scatter(a);

        for (int round = 0; round < 4; ++round) {
            tree.step(PHYSICS_DT);
            for (Area2D* a : areas) {
                std::vector<Area2D*> expected;
                if (a->is_monitoring()) {
                    for (Area2D* b : areas) {
                        if (b != a && b->is_monitorable() && (a->collision_mask() & b->collision_layer()) &&
                            a->global_rect().intersects(b->global_rect()))
                            expected.push_back(b);
                    }
                }
                ASSERT_EQ(names(a->overlapping_areas()), names(expected)) << a->name() << " round " << round;
                ASSERT_EQ(told[a], std::set<const Area2D*>(expected.begin(), expected.end())) << a->name();
            }
            for (Area2D* a : areas)
                if (below(2)) scatter(a);
        }
    }
}

// Listeners that free, detach, re-add, spawn, move and silence areas at random, from enter and
// exit signals alike, some areas holding others as children. Whatever they do, no signal may name
// a gone area, and what each area was told must add up to what it sees.
TEST(AreaChurn, EventsStayConsistentWhileListenersReshapeTheWorld) {
    struct Tracked : Area2D {
        using Area2D::Area2D;
        std::function<void()> on_destroy;
        ~Tracked() override { on_destroy(); }
    };
    struct Quiet {  // refused removals are reported; expected here
        Quiet() { set_console_quiet(true); }
        ~Quiet() { set_console_quiet(false); }
    } quiet;
    std::map<const Area2D*, std::set<const Area2D*>> told;
    std::set<const Area2D*> alive;
    std::vector<std::unique_ptr<Node>> detached;
    bool meddling = true;  // off before the test's locals go, as the tree's teardown still signals
    SceneTree tree;
    Pcg32 rng(77);
    auto below = [&](std::uint32_t n) { return rng.next_u32() % n; };
    auto spot = [&] { return Vec2{static_cast<float>(below(100)), static_cast<float>(below(100))}; };
    std::vector<Area2D*> areas;  // every area ever made, alive or not
    int made = 0;

    auto random_live = [&]() -> Area2D* {
        std::vector<Area2D*> live;
        for (Area2D* a : areas)
            if (alive.count(a)) live.push_back(a);
        return live.empty() ? nullptr : live[below(static_cast<std::uint32_t>(live.size()))];
    };
    std::function<void()> meddle;
    auto spawn = [&](Node* parent) {
        auto* a = parent->add<Tracked>("A" + std::to_string(made++));
        a->on_destroy = [&, a] {
            alive.erase(a);
            told.erase(a);
        };
        a->set_position(spot());
        a->set_size({20, 20});
        alive.insert(a);
        areas.push_back(a);
        a->area_entered.connect(
            [&, a](Area2D* o) {
                EXPECT_TRUE(alive.count(o));
                EXPECT_TRUE(told[a].insert(o).second) << a->name() << " entered twice by " << o->name();
                if (meddling) meddle();
            },
            a);
        a->area_exited.connect(
            [&, a](Area2D* o) {
                EXPECT_TRUE(alive.count(o));
                EXPECT_EQ(told[a].erase(o), 1u) << a->name() << " exited by " << o->name() << " never entered";
                if (meddling) meddle();
            },
            a);
    };
    meddle = [&] {
        Area2D* v = random_live();
        switch (below(16)) {
            case 0:  // free one now (refused while a removal it belongs to is running)
                if (v && v->parent()) v->parent()->remove_child(v).reset();
                break;
            case 1:
                if (v) v->queue_free();
                break;
            case 2:  // take one out of the tree, keeping it
                if (v && v->parent())
                    if (auto held = v->parent()->remove_child(v)) detached.push_back(std::move(held));
                break;
            case 3:
            case 4:  // put one back, anywhere
                if (!detached.empty() && !(v && v->is_queued_for_deletion())) {
                    Node* to = v && v->is_inside_tree() && below(2) ? static_cast<Node*>(v) : tree.root();
                    to->add_child(std::move(detached.back()));
                    detached.pop_back();
                }
                break;
            case 5:
                if (v && v->is_inside_tree() && !v->is_queued_for_deletion()) spawn(v);
                break;
            case 6:
            case 7:
            case 8:
                if (v) v->set_position(spot());
                break;
            case 9:
                if (v) v->set_monitoring(!v->is_monitoring());
                break;
            default:
                break;
        }
    };
    for (int i = 0; i < 60; ++i) spawn(tree.root());

    for (int frame = 0; frame < 30; ++frame) {
        for (int k = 0; k < 4; ++k) meddle();
        while (alive.size() < 40) {
            Area2D* v = random_live();
            spawn(v && v->is_inside_tree() && !v->is_queued_for_deletion() && below(3) == 0 ? static_cast<Node*>(v)
                                                                                            : tree.root());
        }
        tree.step(PHYSICS_DT);
        for (Area2D* a : areas) {
            if (!alive.count(a) || !a->is_inside_tree()) continue;
            auto seen = a->overlapping_areas();
            ASSERT_EQ(told[a], std::set<const Area2D*>(seen.begin(), seen.end())) << a->name() << " frame " << frame;
        }
        for (auto& d : detached) {
            auto* a = static_cast<Area2D*>(d.get());
            EXPECT_TRUE(told[a].empty()) << a->name() << " is out of the tree but still sees areas";
        }
    }
    meddling = false;
}
