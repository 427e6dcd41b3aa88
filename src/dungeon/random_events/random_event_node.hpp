#pragma once
// The random event on the map: a mark the hero steps on and uses once, which opens a dialog of the
// event built with its floor. Each choice trades its cost for its reward and is offered only when the
// hero can pay at the moment of use; a last option leaves.
#include <memory>
#include <string_view>

#include "dungeon/interaction/interactable.hpp"
#include "dungeon/random_events/random_event.hpp"

namespace game {

class OverlayMessage;

class RandomEventNode final : public Interactable {
public:
    static constexpr std::string_view GROUP = "random_event";
    static constexpr std::string_view CONTENT_SCENE = "UI/OverlayMessage/VisualScenes/map_event";
    static constexpr std::string_view LEAVE_KEY = "text_leave";

    // Built from the game's "Events/living_things" record; the Game and the theme must outlive it.
    RandomEventNode(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "RandomEventNode"; }

    // The event as drawn when the node entered its floor (empty before).
    const BuiltEvent& event() const { return event_; }
    // The dialog of the last use while it stands; null otherwise.
    OverlayMessage* dialog() const;

    void _interact() override;

protected:
    void ready() override;

private:
    ThemeManager& theme_;
    std::shared_ptr<const RandomEvent> record_;
    BuiltEvent event_;
    OverlayMessage* dialog_ = nullptr;
    std::weak_ptr<void> dialog_life_;
};

}  // namespace game
