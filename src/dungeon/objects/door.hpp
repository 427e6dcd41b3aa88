#pragma once
// A door: it blocks its tile until the hero opens it with a key, or a switch of its trigger opens
// it for him after the camera has panned to it. Jail cells' gates are special doors, which no
// switch counts for.
#include <string>

#include "dungeon/interaction/interact_listener.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"
#include "floor/map_object_factory.hpp"

namespace eng {
class Area2D;
class Sprite;
}  // namespace eng

namespace game {

class Game;
class InteractComponent;
class ObjectRandomizer;
class ThemeManager;

class Door final : public eng::Node2D, public FloorDoor, public TriggerTarget {
public:
    static constexpr int USED_SPRITE_DEPTH = 3;
    static constexpr const char* KEY_TEXT = "use_key";
    static constexpr const char* LOCKED_TEXT = "text_locked";
    static constexpr const char* KEY_WARNING = "notif_key_warning";
    // The failed attempt that warns about keys.
    static constexpr int WARNING_ATTEMPT = 2;

    // The prompt takes its palette state from `theme`.
    Door(Game& game, ThemeManager& theme, bool is_special_door);
    ~Door() override;
    const char* type_name() const override { return "Door"; }

    std::string trigger_id;
    const bool is_special_door;
    double base_removal_chance = 25.0;
    int knock_attempts = 0;

    eng::Sprite* sprite() const { return sprite_; }
    eng::Sprite* used_sprite() const { return used_sprite_; }
    eng::Area2D* body() const { return body_; }
    InteractComponent* interact_component() const { return interact_component_; }
    bool is_open() const;

    void _use_door(bool force_open = false);
    // Pans the camera here, then opens without a key.
    void _on_trigger_activated() override;

    bool special_door() const override { return is_special_door; }
    const std::string& target_trigger_id() const override { return trigger_id; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    eng::Task<> pan_then_open();

    Game& game_;
    eng::Sprite* sprite_ = nullptr;
    eng::Sprite* used_sprite_ = nullptr;
    eng::Area2D* body_ = nullptr;
    InteractComponent* interact_component_ = nullptr;
    ObjectRandomizer* object_randomizer_ = nullptr;
    bool has_key_shown_ = false;
    bool prompt_set_ = false;
};

}  // namespace game
