#pragma once
// The random-event tester, a developer window for trying the text-template events without walking a
// floor: it builds an event from the authored record, lists its choices with their costs and
// rewards, applies a chosen one to the live hero (again each time it is pressed, with no check that
// the hero can pay) with a random outcome, and builds a new event on demand.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/random_events/random_event.hpp"
#include "engine/control.hpp"
#include "engine/node2d.hpp"

namespace eng {
class Button;
class Label;
class RichTextLabel;
class VBoxContainer;
}  // namespace eng

namespace game {

class FramePanel;
class Game;
class ThemeManager;

class RandomEventTester final : public eng::Control {
public:
    static constexpr std::string_view SCENE = "Events/random_event_testing";
    static constexpr std::string_view NO_HERO = "No hero to try the event on: start or continue a run first";
    static constexpr eng::Vec2 WINDOW_POSITION{480, 160};
    static constexpr float WINDOW_WIDTH = 960;
    static constexpr float BUTTON_HEIGHT = 48;
    static constexpr int FONT_SIZE = 24;

    RandomEventTester(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "RandomEventTester"; }

    void ready() override;

    // Shows an event: its title and text, one button a choice, the outcome emptied.
    void show_event(BuiltEvent event);
    const BuiltEvent& event() const { return event_; }
    // The choice buttons standing now (not the ones going at the end of the frame).
    std::vector<eng::Button*> choice_buttons() const;
    std::string outcome() const;
    std::string title() const;

    void on_choice_pressed(std::size_t index);
    void on_generate_button_pressed();
    void on_close_window_button_pressed();

private:
    Game& game_;
    ThemeManager& theme_;
    std::shared_ptr<const RandomEvent> event_data_;
    BuiltEvent event_;
    FramePanel* window_ = nullptr;
    eng::RichTextLabel* title_ = nullptr;
    eng::RichTextLabel* desc_ = nullptr;
    eng::VBoxContainer* choice_container_ = nullptr;
    eng::RichTextLabel* outcome_ = nullptr;
};

// The empty scene a trailer clip is recorded in: a forest root with a hero body, doing nothing.
class TrailerForest final : public eng::Node2D {
public:
    static constexpr std::string_view SCENE = "Dungeons/TestTrailerClips/forest";
    TrailerForest();
    const char* type_name() const override { return "TrailerForest"; }
};

}  // namespace game
