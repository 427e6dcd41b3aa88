// The on-screen touch controls on a headless game: each button's tap reaches the game as its
// input action, the direction pad steers the focus as the keys do, each state shows its buttons,
// and the consumable buttons follow the hero's stock from the start.
#include "ui/touch/touch_controls.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/inventory.hpp"
#include "engine/button.hpp"
#include "engine/touch_button.hpp"
#include "engine/ui_support.hpp"
#include "ui/theme_manager.hpp"
#include "ui_driver.hpp"

using namespace game;
using Button = TouchControls::Button;
using State = GameState::State;
using Kind = GlobalEnums::ConsumableItem;

namespace {

struct TouchGame : ui_test::UiGame {
    ThemeManager themes{game().resources()};
    TouchControls* touch = nullptr;

    void make_controls(bool shown = true) { touch = d().root()->add<TouchControls>(game(), themes, shown); }
    eng::TouchButton& button(Button which) { return *touch->button(which); }

    // A finger down on the button's middle and lifted a few frames later; whether the action was
    // seen pressed (just pressed in some frame, and held) while the finger stayed down.
    bool tap_sends(Button which, std::string_view action) {
        const eng::Rect2 r = button(which).canvas_rect();
        const eng::Vec2 middle = r.position + r.size * 0.5F;
        bool pressed = false;
        d().input().push_event(ui_test::finger(middle, true, 3));
        for (int i = 0; i < 3; ++i) {
            d().step();
            pressed = pressed || (d().input().is_action_just_pressed(action) && d().input().is_action_pressed(action));
        }
        d().input().push_event(ui_test::finger(middle, false, 3));
        d().step(2);
        EXPECT_FALSE(d().input().is_action_pressed(action)) << action;
        return pressed;
    }

    // A bag swapped in without a word to anyone, as a loaded save or a new hero does.
    void give_bag_silently(std::vector<std::pair<Kind, int>> counts) {
        auto bag = std::make_shared<ConsumableInventory>();
        for (auto [item, count] : counts) bag->set_item_count(item, count);
        manager().hero->consumable_inventory = bag;
    }
    // The consumables enabled, in the order potion, torch, portal.
    std::vector<bool> enabled() {
        return {!button(Button::POTION).is_disabled(), !button(Button::TORCH).is_disabled(),
                !button(Button::PORTAL).is_disabled()};
    }
};

}  // namespace

TEST(TouchControlsTest, EachButtonsTapIsSeenAsItsActionsPress) {
    TouchGame t;
    t.manager().set_hero();
    t.give_bag_silently({{Kind::HEALING_POTION, 1}, {Kind::EXTRA_TORCH, 1}, {Kind::PORTAL, 1}});
    t.make_controls();
    for (const auto& row : TouchControls::BUTTONS) {
        EXPECT_EQ(t.button(row.button).name(), row.node);
        EXPECT_EQ(t.button(row.button).focus_mode(), eng::FocusMode::NONE) << row.node;
        EXPECT_TRUE(t.tap_sends(row.button, row.action)) << row.node;
    }

    // Hidden, the set takes no touches; shown again, it does.
    t.bus().toggle_touch_controls.emit(false);
    EXPECT_FALSE(t.tap_sends(Button::INTERACT, "interact"));
    t.bus().toggle_touch_controls.emit(true);
    EXPECT_TRUE(t.tap_sends(Button::INTERACT, "interact"));
}

TEST(TouchControlsTest, TheSetStartsShownOnlyWhenAskedTo) {
    for (bool shown : {false, true}) {
        TouchGame t;
        t.make_controls(shown);
        EXPECT_EQ(t.touch->is_visible(), shown);
        EXPECT_EQ(t.tap_sends(Button::MENU, "esc_menu"), shown);
    }
}

TEST(TouchControlsTest, ADirectionTapMovesTheFocusOnceToTheAuthoredNeighbourAndSendsTheAction) {
    TouchGame t;
    t.make_controls();
    // Three options in a column; the first's authored neighbour below is the third, so a move by
    // nearness (or a second move) would end elsewhere.
    std::vector<eng::Button*> options;
    for (int i = 0; i < 3; ++i) {
        auto* b = t.d().root()->add<eng::Button>("Option" + std::to_string(i));
        b->set_rect({{800, 200.0F + 60.0F * static_cast<float>(i)}, {200, 40}});
        b->set_focus_mode(eng::FocusMode::ALL);
        options.push_back(b);
    }
    options[0]->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, options[2]);
    options[2]->set_focus_neighbour(eng::FocusNeighbour::TOP, options[0]);
    options[0]->grab_focus();
    t.d().step();

    EXPECT_TRUE(t.tap_sends(Button::DOWN, "down"));
    EXPECT_TRUE(options[2]->has_focus());
    EXPECT_TRUE(t.tap_sends(Button::UP, "up"));
    EXPECT_TRUE(options[0]->has_focus());
    // The tap itself never takes the focus.
    EXPECT_TRUE(t.tap_sends(Button::INTERACT, "interact"));
    EXPECT_TRUE(options[0]->has_focus());
}

TEST(TouchControlsTest, EachStateShowsItsButtons) {
    // Shown, in the order up, down, left, right, rest, potion, portal, torch.
    using Shown = std::vector<bool>;
    const Shown all(8, true);
    struct Case {
        std::vector<State> states;  // set in turn
        Shown shown;
    };
    const Case cases[] = {
        {.states = {State::EXPLORE}, .shown = all},
        {.states = {State::VILLAGE}, .shown = all},
        {.states = {State::BATTLE}, .shown = {false, false, true, true, false, false, false, false}},
        {.states = {State::CLASS_SELECT}, .shown = {false, false, true, true, false, false, false, false}},
        {.states = {State::ESC_MENU}, .shown = {true, true, false, false, false, false, false, false}},
        // A message leaves up and down as they were.
        {.states = {State::EXPLORE, State::MESSAGE}, .shown = {true, true, false, false, false, false, false, false}},
        {.states = {State::CLASS_SELECT, State::MESSAGE}, .shown = Shown(8, false)},
        {.states = {State::BATTLE, State::EXPLORE}, .shown = all},
    };
    TouchGame t;
    t.make_controls();
    const Button order[] = {Button::UP,   Button::DOWN,   Button::LEFT,   Button::RIGHT,
                            Button::REST, Button::POTION, Button::PORTAL, Button::TORCH};
    for (const Case& c : cases) {
        for (State s : c.states) t.manager().state.set_current_state(s);
        Shown shown;
        for (Button b : order) shown.push_back(t.button(b).is_visible());
        EXPECT_EQ(shown, c.shown) << to_string(c.states.back());
        EXPECT_TRUE(t.button(Button::INTERACT).is_visible());
        EXPECT_TRUE(t.button(Button::MENU).is_visible());
    }
}

TEST(TouchControlsTest, TheConsumableButtonsFollowTheStockFromTheStartWhenShownAndOnEveryStateChange) {
    using Enabled = std::vector<bool>;  // potion, torch, portal
    {
        // No hero (the title, the village before a run): they stay disabled whatever comes.
        TouchGame t;
        t.manager().hero = nullptr;
        t.make_controls(false);
        EXPECT_EQ(t.enabled(), Enabled(3, false));
        t.bus().toggle_touch_controls.emit(true);
        t.manager().state.set_current_state(State::EXPLORE);
        t.bus().add_consumable.emit();
        t.bus().use_consumable.emit();
        EXPECT_EQ(t.enabled(), Enabled(3, false));
    }
    TouchGame t;
    t.manager().set_hero();
    // At start: a bag loaded before the controls existed.
    t.give_bag_silently({{Kind::HEALING_POTION, 1}, {Kind::EXTRA_TORCH, 2}});
    t.make_controls(false);
    EXPECT_EQ(t.enabled(), (Enabled{true, true, false}));

    // When shown: the bag changed while the set was away.
    t.give_bag_silently({{Kind::PORTAL, 1}});
    t.bus().toggle_touch_controls.emit(true);
    EXPECT_EQ(t.enabled(), (Enabled{false, false, true}));

    // On a state change: a new, empty bag.
    t.give_bag_silently({});
    t.manager().state.set_current_state(State::EXPLORE);
    EXPECT_EQ(t.enabled(), (Enabled{false, false, false}));

    // Adding and using announce themselves: the last potion used disables its button at once.
    auto& bag = *t.manager().hero->consumable_inventory;
    bag.try_add_item(Kind::HEALING_POTION);
    t.bus().add_consumable.emit();
    EXPECT_EQ(t.enabled(), (Enabled{true, false, false}));
    bag.try_remove_item(Kind::HEALING_POTION);
    EXPECT_EQ(t.enabled(), (Enabled{false, false, false}));
}
