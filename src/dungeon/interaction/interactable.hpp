#pragma once
// The base of the map objects the hero uses by standing on them: its picture (`Sprite`), the
// picture its use leaves (`UsedSprite`), its interaction component and its removal draw. Subclasses
// replace or extend `_interact` (what a use does) and `_hide` (what stepping on and off does).
#include <memory>
#include <string>

#include "engine/node2d.hpp"

namespace game {

class Game;
class InteractComponent;
class ObjectRandomizer;
class ThemeManager;

class Interactable : public eng::Node2D {
public:
    // `sprite` and `used_sprite` become the children "Sprite" and "UsedSprite"; the prompt takes its
    // palette state from `theme`.
    Interactable(Game& game, ThemeManager& theme, std::string name, std::unique_ptr<eng::Node2D> sprite,
                 std::unique_ptr<eng::Node2D> used_sprite, std::string prompt_message);
    ~Interactable() override;
    const char* type_name() const override { return "Interactable"; }

    double base_removal_chance = 25.0;
    // Fired when used; empty fires none.
    std::string trigger_id;

    eng::Node2D* sprite() const { return sprite_; }
    eng::Node2D* used_sprite() const { return used_sprite_; }
    InteractComponent* interact_component() const { return interact_component_; }
    ObjectRandomizer* object_randomizer() const { return object_randomizer_; }

    virtual void _interact();
    virtual void _hide(bool hide);

    std::string debug_properties() const override;

protected:
    // The shared set-up, once: the removal draw at `base_removal_chance`, the used picture hidden.
    void ready() override;
    // The usual end of a use: the used picture instead of the picture, and the component spent.
    void show_used();

    Game& game_;

private:
    eng::Node2D* sprite_ = nullptr;
    eng::Node2D* used_sprite_ = nullptr;
    InteractComponent* interact_component_ = nullptr;
    ObjectRandomizer* object_randomizer_ = nullptr;
};

}  // namespace game
