#pragma once
// A standing floor with a stand-in for the hero's body (an area of the group "hero" on his body's
// layer) that a test moves onto the objects, and the objects made beside the floor's own rooms. The
// floor's own hero is kept out of the objects' reach.
#include <memory>

#include "app/chest_window_scene.hpp"
#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "engine/area.hpp"
#include "hud/loot/open_chest_window.hpp"
#include "screen_world.hpp"

namespace dungeon_test {

// Removal chances a test sets, in place of the floor configuration's.
struct SetFloorOverrides final : game::FloorRemovalChances {
    game::RemovalOverrides removal_overrides() const override { return overrides; }
    game::RemovalOverrides overrides;
};

struct ObjectWorld : ScreenWorld {
    // The sounds asked for are recorded.
    ObjectWorld() : ScreenWorld({}, {.recording_audio = true}) {}

    static constexpr eng::Vec2 FAR_AWAY{-5000, -5000};
    eng::Area2D* hero_body = nullptr;
    eng::Node2D* holder = nullptr;

    // False when no floor stood within a minute.
    bool start() {
        if (!into_dungeon()) return false;
        holder = lit_floor()->lit_only_objects()->add<eng::Node2D>("TestObjects");
        hero_body = lit_floor()->lit_only_objects()->add<eng::Area2D>("HeroBody");
        hero_body->add_to_group("hero");
        hero_body->set_collision_layer(game::HeroActor::BODY_LAYER);
        hero_body->set_monitoring(false);
        if (game::HeroActor* hero = loader().floor_hero()) hero->body()->set_monitorable(false);
        hero_body->set_size({40, 40});
        hero_body->set_offset({-20, -20});
        hero_body->set_global_position(FAR_AWAY);
        driver->step(2);
        return true;
    }
    // Adds `object` at `at`, its removal draws kept (each draw 99.01).
    template <class T>
    T* place(std::unique_ptr<T> object, eng::Vec2 at, int kept_draws = 1) {
        for (int i = 0; i < kept_draws; ++i) driver->rng().queue_randf({0.9999});
        object->set_position(at);
        return static_cast<T*>(holder->add_child(std::move(object)));
    }
    void hero_to(eng::Vec2 at) {
        hero_body->set_global_position(at);
        driver->step(2);
    }
    // The floor's own doors out of the trigger router's reach.
    void forget_floor_doors() {
        for (eng::Node* door : driver->tree().get_nodes_in_group("door")) door->remove_from_group("door");
    }
    game::ThemeManager& theme() { return *services.theme(); }
    game::RecordingAudio& sounds() { return dynamic_cast<game::RecordingAudio&>(game().audio()); }
    std::size_t sfx_count(std::string_view name) {
        std::size_t n = 0;
        for (const game::ServiceCall& c : sounds().calls_of("play_sfx"))
            if (c.args == name) ++n;
        return n;
    }
    void interact() { driver->tap("interact"); }
    // Past a prompt's slide out, which hides it at its end.
    void until_prompt_slid() { driver->run_for(game().c_pan().interactive_popup_woosh_duration + 0.05); }
    // The chest window in the tree, if any.
    game::OpenChestWindow* open_chest_window() {
        for (const auto& child : driver->root()->children())
            if (auto* window = find_chest_window(*child)) return window;
        return nullptr;
    }
    static game::OpenChestWindow* find_chest_window(eng::Node& node) {
        if (auto* window = dynamic_cast<game::OpenChestWindow*>(&node)) return window;
        for (const auto& child : node.children())
            if (auto* window = find_chest_window(*child)) return window;
        return nullptr;
    }
    game::ConsumableInventory& consumables() { return *manager().hero->consumable_inventory; }
    SetFloorOverrides& overrides() { return floor_overrides; }
    SetFloorOverrides floor_overrides;
};

}  // namespace dungeon_test
