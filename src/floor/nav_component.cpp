#include "floor/nav_component.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Navigation";
constexpr int INF = std::numeric_limits<int>::max();

std::uint32_t key_of(eng::Vec2i t) {
    return static_cast<std::uint32_t>(t.x) * 1024u + static_cast<std::uint32_t>(t.y);
}
eng::Vec2i tile_of(std::uint32_t key) {
    return {static_cast<int>(key / 1024u), static_cast<int>(key % 1024u)};
}

// Per-thread scratch shared by every search: an open-addressed table of the tiles one search
// touches, cleared by bumping a stamp. A search touches at most 1 + 4 * MAX_PATH_NODES tiles.
struct SearchScratch {
    static constexpr std::uint32_t CAP = 4096;
    struct Node {
        std::uint32_t key = 0;
        std::uint32_t stamp = 0;
        std::uint32_t parent = 0;    // key of the predecessor; meaningful when has_parent
        std::uint32_t open_seq = 0;  // when it last joined the open list
        int g = INF;
        int f = INF;
        bool has_parent = false;
        bool in_open = false;
    };
    std::array<Node, CAP> nodes{};
    std::uint32_t stamp = 0;

    // The open list as a heap on (f, the order tiles joined it): the least f, and on a tie the
    // tile that stands earliest in the list. A tile whose f drops keeps its place, so an entry
    // whose f or join order no longer matches its tile is stale and skipped.
    struct OpenEntry {
        std::uint64_t order;  // f in the high half, the join order in the low half: one comparison
        std::uint32_t slot;
        bool operator>(const OpenEntry& o) const { return order > o.order; }
        int f() const { return static_cast<int>(order >> 32); }
        std::uint32_t seq() const { return static_cast<std::uint32_t>(order); }
    };
    std::vector<OpenEntry> open;
    std::uint32_t next_seq = 0;

    void push_open(Node& n) {
        if (!n.in_open) {
            n.in_open = true;
            n.open_seq = next_seq++;
        }
        // f is never negative: the cost so far plus a distance.
        open.push_back({static_cast<std::uint64_t>(n.f) << 32 | n.open_seq, slot_of(n)});
        std::push_heap(open.begin(), open.end(), std::greater<>());
    }
    // The slot of the open tile with the least f (earliest on a tie), taken out; false when none.
    bool pop_open(std::uint32_t& slot) {
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), std::greater<>());
            const OpenEntry e = open.back();
            open.pop_back();
            Node& n = nodes[e.slot];
            if (!n.in_open || n.f != e.f() || n.open_seq != e.seq()) continue;
            n.in_open = false;
            slot = e.slot;
            return true;
        }
        return false;
    }

    // Occupied tiles of the current search: one bit per world tile, set at the start of a
    // search and cleared again at the start of the next.
    std::vector<std::uint64_t> occ_bits = std::vector<std::uint64_t>(NavGrid::SIZE * NavGrid::SIZE / 64 + 1, 0);
    std::vector<std::uint32_t> occ_set;  // bit indices set by the current search

    void begin() {
        if (++stamp == 0) {  // wrapped: forget every old stamp
            for (auto& n : nodes) n.stamp = 0;
            stamp = 1;
        }
        open.clear();
        next_seq = 0;
        for (std::uint32_t i : occ_set) occ_bits[i >> 6] &= ~(1ull << (i & 63));
        occ_set.clear();
    }
    static std::uint32_t hash(std::uint32_t key) { return ((key >> 10) & 63u) << 6 | (key & 63u); }

    Node& node(std::uint32_t key) {
        for (std::uint32_t i = hash(key);; i = (i + 1) & (CAP - 1)) {
            Node& n = nodes[i];
            if (n.stamp != stamp) {
                n = Node{};
                n.key = key;
                n.stamp = stamp;
                return n;
            }
            if (n.key == key) return n;
        }
    }
    std::uint32_t slot_of(const Node& n) const { return static_cast<std::uint32_t>(&n - nodes.data()); }

    static std::uint32_t bit_of(eng::Vec2i t) {
        return static_cast<std::uint32_t>(t.y) * NavGrid::SIZE + static_cast<std::uint32_t>(t.x);
    }
    void add_occupied(eng::Vec2i t) {
        if (t.x < 0 || t.y < 0 || t.x >= NavGrid::SIZE || t.y >= NavGrid::SIZE) return;  // never searched
        const std::uint32_t i = bit_of(t);
        occ_bits[i >> 6] |= 1ull << (i & 63);
        occ_set.push_back(i);
    }
    // For tiles inside the world (the search tests the bounds first).
    bool occupied(eng::Vec2i t) const {
        const std::uint32_t i = bit_of(t);
        return (occ_bits[i >> 6] >> (i & 63)) & 1u;
    }
};

SearchScratch& scratch() {
    thread_local SearchScratch s;
    return s;
}

}  // namespace

int NavComponent::heuristic(eng::Vec2i a, eng::Vec2i b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

bool NavComponent::has_wall(eng::Vec2i tile, std::uint8_t flag) const {
    const NavGrid* g = grid_->master_astar_grid();
    const auto walls = g ? g->room_walls(tile) : std::nullopt;
    return walls && (*walls & flag);
}

bool NavComponent::can_move_between_world_tiles(eng::Vec2i from, eng::Vec2i to) const {
    const NavGrid* g = grid_->master_astar_grid();
    if (!g) return false;
    const auto a = g->room_walls(from);
    const auto b = g->room_walls(to);
    if (!a || !b) return false;
    const eng::Vec2i d = to - from;
    if (d.x == 1) return !(*a & WALL_RIGHT) && !(*b & WALL_LEFT);
    if (d.x == -1) return !(*a & WALL_LEFT) && !(*b & WALL_RIGHT);
    if (d.y == 1) return !(*a & WALL_BOTTOM) && !(*b & WALL_TOP);
    if (d.y == -1) return !(*a & WALL_TOP) && !(*b & WALL_BOTTOM);
    return true;
}

NavOccupants NavOccupants::from_tree(eng::SceneTree& tree) {
    NavOccupants out;
    const auto each_member = [&tree](const char* group, auto&& take) {
        for (eng::Node* node : tree.get_nodes_in_group(group)) {
            auto* body = dynamic_cast<eng::Node2D*>(node);
            if (body && !body->is_queued_for_deletion()) take(*body);
        }
    };
    each_member("blocker", [&](eng::Node2D& n) { out.blockers.push_back(n.global_position()); });
    each_member("door", [&](eng::Node2D& n) { out.doors.push_back(n.global_position()); });
    each_member("enemy_actor", [&](eng::Node2D& n) {
        out.enemies.push_back({static_cast<const eng::Node*>(&n), n.global_position()});
    });
    return out;
}

bool NavComponent::has_object_at_world_tile(eng::Vec2i tile, const NavOccupants& occupants) const {
    if (grid_->is_reserved(tile)) return true;
    for (eng::Vec2 p : occupants.blockers)
        if (MasterGridManager::world_pos_to_world_tile(p) == tile) return true;
    for (eng::Vec2 p : occupants.doors)
        if (MasterGridManager::world_pos_to_world_tile(p) == tile) return true;
    for (const NavActorPosition& e : occupants.enemies)
        if (e.actor != owner_ && MasterGridManager::world_pos_to_world_tile(e.position) == tile) return true;
    return false;
}

bool NavComponent::search(eng::Vec2i start, eng::Vec2i goal, const NavOccupants& occupants, eng::Vec2i* second,
                          std::vector<eng::Vec2i>* path) const {
    const NavGrid* grid = grid_->master_astar_grid();
    if (!grid || !grid->is_in_bounds(start) || !grid->is_in_bounds(goal)) return false;

    SearchScratch& s = scratch();
    s.begin();
    for (const auto& [tile, actor] : grid_->reserved_positions()) s.add_occupied(tile);
    for (eng::Vec2 p : occupants.blockers) s.add_occupied(MasterGridManager::world_pos_to_world_tile(p));
    for (eng::Vec2 p : occupants.doors) s.add_occupied(MasterGridManager::world_pos_to_world_tile(p));
    for (const NavActorPosition& e : occupants.enemies)
        if (e.actor != owner_) s.add_occupied(MasterGridManager::world_pos_to_world_tile(e.position));

    if (s.occupied(goal)) {
        eng::log_debug(LOG, "Goal tile has object - no path possible");
        return false;
    }

    {
        SearchScratch::Node& n = s.node(key_of(start));
        n.g = 0;
        n.f = heuristic(start, goal);
        s.push_open(n);
    }
    // Up, down, left, right, each with the wall on the tile left and the wall on the tile entered
    // that close the move.
    struct Step {
        eng::Vec2i offset;
        std::uint8_t from_wall;
        std::uint8_t to_wall;
    };
    constexpr std::array<Step, 4> STEPS{{{{0, -1}, WALL_TOP, WALL_BOTTOM},
                                         {{0, 1}, WALL_BOTTOM, WALL_TOP},
                                         {{-1, 0}, WALL_LEFT, WALL_RIGHT},
                                         {{1, 0}, WALL_RIGHT, WALL_LEFT}}};
    int iterations = 0;
    std::uint32_t cur_slot = 0;
    while (s.pop_open(cur_slot)) {
        if (++iterations > MAX_PATH_NODES) return false;
        const std::uint32_t cur_key = s.nodes[cur_slot].key;
        const eng::Vec2i current = tile_of(cur_key);
        if (current == goal) {
            // Walk back to the start; the tile after the start is the first step.
            eng::Vec2i step = current;
            if (path) path->clear();
            std::uint32_t k = cur_key;
            while (true) {
                const SearchScratch::Node& n = s.node(k);
                if (path) path->push_back(tile_of(k));
                if (!n.has_parent) break;
                if (!s.node(n.parent).has_parent) step = tile_of(k);
                k = n.parent;
            }
            if (path) std::reverse(path->begin(), path->end());
            if (second) *second = current == start ? start : step;
            return true;
        }
        const int g_cur = s.nodes[cur_slot].g;
        // The wall test of can_move_between_world_tiles, unrolled for the four orthogonal steps.
        const std::uint8_t here = grid->tile_byte(current);
        if (!(here & NavGrid::HAS_ROOM)) continue;

        for (const Step& st : STEPS) {
            const eng::Vec2i n = current + st.offset;
            // Solid (outside the grid too), in no room, or behind a wall flag.
            const std::uint8_t there = grid->tile_byte(n);
            if ((there & (NavGrid::SOLID | NavGrid::HAS_ROOM)) != NavGrid::HAS_ROOM) continue;
            if ((here & st.from_wall) || (there & st.to_wall)) continue;
            if (s.occupied(n)) continue;
            const int ng = g_cur + 1;
            SearchScratch::Node& node = s.node(key_of(n));
            if (ng < node.g) {
                node.parent = cur_key;
                node.has_parent = true;
                node.g = ng;
                node.f = ng + heuristic(n, goal);
                s.push_open(node);
            }
        }
    }
    return false;
}

std::vector<eng::Vec2i> NavComponent::get_wall_aware_path(eng::Vec2i start, eng::Vec2i goal,
                                                          const NavOccupants& occupants) const {
    std::vector<eng::Vec2i> path;
    if (!search(start, goal, occupants, nullptr, &path)) path.clear();
    return path;
}

eng::Vec2 NavComponent::move(eng::Vec2i end_tile, const NavOccupants& occupants) const {
    const eng::Vec2i start = own_tile();
    const eng::Vec2 fallback = MasterGridManager::world_tile_to_world_pos(start);
    eng::Vec2i second = start;
    if (!search(start, end_tile, occupants, &second, nullptr) || second == start) return fallback;
    return MasterGridManager::world_tile_to_world_pos(second);
}

eng::Vec2 NavComponent::move_random(const NavOccupants& occupants, eng::Rng& rng) const {
    const eng::Vec2i start = own_tile();
    const eng::Vec2 fallback = MasterGridManager::world_tile_to_world_pos(start);
    const NavGrid* grid = grid_->master_astar_grid();
    if (!grid || !grid->is_in_bounds(start)) return fallback;

    std::vector<eng::Vec2i> offsets{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    rng.shuffle(offsets);
    for (eng::Vec2i off : offsets) {
        const eng::Vec2i target = start + off;
        if (!grid->is_in_bounds(target) || grid->is_point_solid(target)) continue;
        if (has_object_at_world_tile(target, occupants) || !can_move_between_world_tiles(start, target)) continue;
        const eng::Vec2 step = move(target, occupants);
        if (!(step == fallback)) return step;
    }
    return fallback;
}

std::optional<eng::Vec2i> NavComponent::reserve_wander_step(const NavOccupants& occupants, eng::Rng& rng) {
    const eng::Vec2 step = move_random(occupants, rng);
    const eng::Vec2i tile = MasterGridManager::world_pos_to_world_tile(step);
    if (tile == own_tile()) return std::nullopt;
    if (!grid_->reserve_position(tile, owner_)) return std::nullopt;
    return tile;
}

}  // namespace game
