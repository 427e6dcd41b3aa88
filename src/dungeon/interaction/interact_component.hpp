#pragma once
// The part every usable thing on the map carries: an area that tells when the hero's body comes in
// range, the prompt it raises, and the "interact" release that uses the thing. Its owner listens to
// `interacted` and marks it `used` once the thing is spent.
#include <memory>
#include <string>

#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/node2d.hpp"
#include "engine/signal.hpp"

namespace eng {
class Area2D;
struct InputEvent;
}  // namespace eng

namespace game {

class Game;
class InteractivePopUpText;
class ThemeManager;

class InteractComponent final : public eng::Node2D {
public:
    // Things the hero stands on: one tile, held inside its edges so the next tile is out of range.
    static constexpr eng::Vec2 STEP_ON_AREA{64, 64};
    // Solid things (doors, blockers) are used from the tiles around them.
    static constexpr eng::Vec2 BESIDE_AREA{196, 196};

    // The prompt takes its palette state from `theme`, which must outlive it.
    InteractComponent(Game& game, ThemeManager& theme, std::string prompt_message, eng::Vec2 area_size = STEP_ON_AREA);
    ~InteractComponent() override;
    const char* type_name() const override { return "InteractComponent"; }

    // A secret thing never shows or hides its prompt.
    bool secret = false;

    eng::Area2D* area_2d() const { return area_2d_; }
    // Null once the prompt layer that took it has freed it.
    InteractivePopUpText* interact_text() const;
    bool in_range() const { return in_range_; }
    bool used() const { return used_; }
    // True hides the prompt at once; a used thing ignores the hero's entries and the release.
    void set_used(bool used);

    void show_prompt();
    void hide_prompt();

    eng::Signal<> interacted;
    eng::Signal<> stepped_on;
    eng::Signal<> stepped_off;

    std::string debug_properties() const override;

    // A body of the hero: an area in the group "hero", or the area of a node in it. The areas that
    // watch for him look at the hero's body layer only.
    static bool is_hero(const eng::Area2D* body);
    static void watch_hero_body(eng::Area2D& area);
    // The view a node is drawn in (its nearest viewport; null for the root view).
    static const eng::Node* view_of(const eng::Node* node);

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void _on_area_2d_body_entered(eng::Area2D* body);
    void _on_area_2d_body_exited(eng::Area2D* body);
    bool _on_input(eng::InputEvent& event);

    Game& game_;
    // The tree may outlive the Game: a component leaving a tree whose Game is gone touches none of it.
    std::weak_ptr<void> game_life_;
    eng::Area2D* area_2d_ = nullptr;
    InteractivePopUpText* prompt_ = nullptr;
    std::weak_ptr<void> prompt_life_;
    eng::InputListenerId listener_ = 0;
    bool in_range_ = false;
    bool used_ = false;
    bool prompt_shown_ = false;
};

}  // namespace game
