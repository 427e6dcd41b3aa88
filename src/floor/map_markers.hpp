#pragma once
// Stand-ins for the map objects of the lit view: one small node per object of a room's chunk file,
// at the centre of its tile, carrying its kind and joining the scene groups through which the floor
// and the enemies find the real objects ("door", "switch", "chest", "random_event", "blocker",
// "stairs", "vendor", "portal", "hero_spawn_marker", "torch_light_mask", "enemy_actor"). The map
// objects' own behaviour (opening, looting, removal rolls) replaces them later.
#include <string>

#include "engine/node2d.hpp"
#include "engine/signal.hpp"
#include "floor/chunk_layout.hpp"

namespace game {

class SignalBus;

// The id of the wall torch at a world position, shared by the torch and its light mask.
int torch_id_for(eng::Vec2 world_position);

class MapObjectMarker : public eng::Node2D {
public:
    explicit MapObjectMarker(ChunkObject object, std::string name = "MapObject");
    const char* type_name() const override { return "MapObjectMarker"; }

    ChunkObjectKind kind() const { return object_.kind; }
    const ChunkObject& object() const { return object_; }

    // Doors: a gate of a jail cell, which no switch counts for.
    bool is_special_door = false;
    // A debug lever joins no "switch" group; a debug chest no "chest" group.
    bool is_debug_lever = false;
    bool is_debug_chest = false;

    // The scene groups an object of this kind joins when it starts.
    static std::vector<std::string> groups_for(ChunkObjectKind kind);

    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;
    std::string debug_properties() const override;

protected:
    void enter_tree() override;

private:
    ChunkObject object_;
};

// The arrival marker inside a stairs object: the hero may start the floor here.
class HeroSpawnMarker : public eng::Node2D {
public:
    HeroSpawnMarker() : eng::Node2D("HeroSpawnMarker") {}
    const char* type_name() const override { return "HeroSpawnMarker"; }
    // Tells the stairs holding it that the hero arrived on them.
    void disable_parent_stair() { disable.emit(); }
    eng::Signal<> disable;

protected:
    void enter_tree() override { add_to_group("hero_spawn_marker"); }
};

// Stairs; with an arrival marker when the hero may start the floor on them.
class StairsMarker : public MapObjectMarker {
public:
    explicit StairsMarker(ChunkObject object);
    const char* type_name() const override { return "StairsMarker"; }
    // The hero arrived here: the stairs show their used look and can no longer be taken.
    bool is_disabled() const { return disabled_; }
    HeroSpawnMarker* spawn_marker() const { return spawn_marker_; }

private:
    HeroSpawnMarker* spawn_marker_ = nullptr;
    bool disabled_ = false;
};

// A wall torch's light mask: the visibility-mask view shows light where these stand. It frees
// itself when its torch is taken.
class LightMask : public eng::Node2D {
public:
    LightMask(SignalBus& bus, int id) : eng::Node2D("LightMask"), id(id), bus_(&bus) {}
    const char* type_name() const override { return "LightMask"; }
    const int id;

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    SignalBus* bus_;
    eng::Connection collected_;
};

// A wall torch, holding its light mask.
class WallTorchMarker : public MapObjectMarker {
public:
    WallTorchMarker(ChunkObject object, SignalBus& bus, int id);
    const char* type_name() const override { return "WallTorchMarker"; }
    LightMask* light_mask() const { return mask_; }

private:
    LightMask* mask_ = nullptr;
};

// An enemy on the map.
class EnemyActorMarker : public eng::Node2D {
public:
    EnemyActorMarker() : eng::Node2D("EnemyActor") {}
    const char* type_name() const override { return "EnemyActorMarker"; }
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

protected:
    void enter_tree() override { add_to_group("enemy_actor"); }
};

// An actor spawner: on spawn_dungeon_actors it puts one enemy beside itself, at its own position,
// and frees itself.
class ActorSpawnerMarker : public MapObjectMarker {
public:
    ActorSpawnerMarker(ChunkObject object, SignalBus& bus);
    const char* type_name() const override { return "ActorSpawnerMarker"; }
    void spawn_actor();

protected:
    void ready() override;

private:
    SignalBus* bus_;
    bool spawned_ = false;
};

}  // namespace game
