/*
 * Gives each map object a simple node that draws a coloured square and joins the groups for its
 * kind. Groups are joined on entering the tree, and from then on the signal bus drives the
 * changes: a collected torch removes its light mask, and the spawn signal turns each spawner into
 * an enemy. Stairs instead listen to their own arrival marker. Nodes that remove themselves use
 * queue_free, because they do so while a signal is still being emitted.
 */
#include "floor/map_markers.hpp"

#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "core/enum_names.hpp"
#include "core/signal_bus.hpp"

namespace game {

namespace {

using Kind = ChunkObjectKind;

// How a stand-in shows: a square of the tone and size of its kind (the real objects bring their
// own pictures).
struct Look {
    float side;  // of the 68-unit tile
    eng::Color colour;
};

// Kinds not named here, such as random events, get the default look, so a new kind still shows up
// on the map.
Look look_of(Kind kind) {
    const eng::Color dark{0.25f, 0.22f, 0.2f, 1}, mid{0.6f, 0.5f, 0.35f, 1}, light{0.95f, 0.85f, 0.55f, 1},
        cold{0.55f, 0.7f, 0.85f, 1}, red{0.8f, 0.3f, 0.25f, 1};
    switch (kind) {
        case Kind::DECAL:
            return {8, dark};
        case Kind::DOOR:
        case Kind::SPECIAL_DOOR:
            return {60, mid};
        case Kind::SWITCH:
            return {20, cold};
        case Kind::CHEST:
        case Kind::RARE_CHEST:
            return {40, light};
        case Kind::WALL_TORCH:
            return {16, light};
        case Kind::BLOCKER:
        case Kind::BREAKABLE_BLOCKER:
            return {52, dark};
        case Kind::ACTOR_SPAWNER:
            return {24, red};
        case Kind::STAIRS:
            return {56, cold};
        case Kind::VENDOR:
        case Kind::PORTAL:
        case Kind::CAPTIVE:
        case Kind::RESEARCHER:
            return {44, cold};
        default:
            return {28, mid};
    }
}

// The square is centred on the node's origin because markers are placed at tile centres.
void draw_square(eng::Renderer& r, const eng::Transform2& xf, float side, eng::Color c) {
    const eng::Rect2 square = xf.apply(eng::Rect2{{-side / 2, -side / 2}, {side, side}});
    // A mirrored transform can give the rectangle a negative size; abs() evens that out for the
    // visibility test.
    if (square.abs().intersects(r.visible_rect())) r.fill_rect(square, c);
}

}  // namespace

// Depends on the position alone, so any code that knows where a torch stands gets the same id.
// Rounding first absorbs small float differences: (1, 0.4) and (1, 0) both give 73856093. The
// arithmetic is unsigned because the products overflow, which is defined only for unsigned types;
// the final int may be negative.
int torch_id_for(eng::Vec2 world_position) {
    const auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(world_position.x)));
    const auto y = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(world_position.y)));
    return static_cast<int>((x * 73856093u) ^ (y * 19349663u));
}

MapObjectMarker::MapObjectMarker(ChunkObject object, std::string name) : eng::Node2D(std::move(name)), object_(object) {
    is_special_door = object.kind == Kind::SPECIAL_DOOR;
}

// Decals, torches and spawners get no group here; a torch's mask and a spawned enemy join their
// own groups.
std::vector<std::string> MapObjectMarker::groups_for(ChunkObjectKind kind) {
    switch (kind) {
        case Kind::DOOR:
        case Kind::SPECIAL_DOOR:
            return {"door"};
        case Kind::SWITCH:
            return {"switch"};
        case Kind::CHEST:
        case Kind::RARE_CHEST:
            return {"chest"};
        case Kind::RANDOM_EVENT:
            return {"random_event"};
        case Kind::STAIRS:
            return {"stairs"};
        case Kind::VENDOR:
            return {"vendor"};
        case Kind::PORTAL:
            return {"portal"};
        case Kind::BLOCKER:
        case Kind::BREAKABLE_BLOCKER:
            return {"blocker"};
        default:
            return {};
    }
}

// The debug flags are read only at this moment, so they must be set before the marker enters the
// tree.
void MapObjectMarker::enter_tree() {
    for (const std::string& g : groups_for(object_.kind)) {
        if (g == "switch" && is_debug_lever) continue;
        if (g == "chest" && is_debug_chest) continue;
        add_to_group(g);
    }
}

void MapObjectMarker::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    const Look look = look_of(object_.kind);
    draw_square(r, xf, look.side, look.colour * m);
}

std::string MapObjectMarker::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" kind={}", to_string(object_.kind));
}

StairsMarker::StairsMarker(ChunkObject object) : MapObjectMarker(object, "Stairs") {
    // Without an arrival marker, spawn_marker() stays null and nothing can disable the stairs.
    if (!object.arrival_marker) return;
    spawn_marker_ = add<HeroSpawnMarker>();
    spawn_marker_->disable.connect(
        [this] {
            // A repeated arrival changes nothing.
            if (disabled_) return;
            disabled_ = true;
            set_modulate({0.5f, 0.5f, 0.5f, 1});
        },
        this);
}

void LightMask::enter_tree() {
    add_to_group("torch_light_mask");
    // Each mask in the tree hears of every collected torch and reacts only to its own id. The
    // connection is kept so that exit_tree can drop it; a mask that enters again then listens
    // once, not twice.
    collected_ = bus_->torch_collected.connect(
        [this](int torch_id) {
            if (torch_id == id) queue_free();
        },
        this);
}

void LightMask::exit_tree() {
    collected_.disconnect();
}

WallTorchMarker::WallTorchMarker(ChunkObject object, SignalBus& bus, int id) : MapObjectMarker(object, "WallTorch") {
    // The mask is a child at the torch's own position, and it alone keeps the id.
    mask_ = add<LightMask>(bus, id);
}

void EnemyActorMarker::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    draw_square(r, xf, 36, eng::Color{0.85f, 0.25f, 0.2f, 1} * m);
}

ActorSpawnerMarker::ActorSpawnerMarker(ChunkObject object, SignalBus& bus)
    : MapObjectMarker(object, "ActorSpawner"), bus_(&bus) {}

void ActorSpawnerMarker::ready() {
    bus_->spawn_dungeon_actors.connect([this] { spawn_actor(); }, this);
}

// Runs at most once: spawned_ covers a second signal arriving before the queued removal takes
// effect. Without a parent there is nowhere to put the enemy.
void ActorSpawnerMarker::spawn_actor() {
    if (spawned_ || is_queued_for_deletion() || !parent()) return;
    spawned_ = true;
    auto* enemy = static_cast<EnemyActorMarker*>(parent()->add_child(std::make_unique<EnemyActorMarker>()));
    // Spawner and enemy share a parent, so the local position can be copied as it is.
    enemy->set_position(position());
    queue_free();
}

}  // namespace game
