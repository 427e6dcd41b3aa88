#include "ui/touch/touch_controls.hpp"

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "engine/control.hpp"
#include "engine/material.hpp"
#include "engine/touch_button.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using Button = TouchControls::Button;
using State = GameState::State;
using ConsumableItem = GlobalEnums::ConsumableItem;

// What a state does to the buttons that come and go (interact and the menu always show).
enum class Show { SHOWN, HIDDEN, UNCHANGED };
struct StateRow {
    State state;
    Show vertical;    // up, down
    Show horizontal;  // left, right
    Show extras;      // rest and the three consumables
};
constexpr std::array<StateRow, 4> STATES{{
    {State::MESSAGE, Show::UNCHANGED, Show::HIDDEN, Show::HIDDEN},
    {State::CLASS_SELECT, Show::HIDDEN, Show::SHOWN, Show::HIDDEN},
    {State::ESC_MENU, Show::SHOWN, Show::HIDDEN, Show::HIDDEN},
    {State::BATTLE, Show::HIDDEN, Show::SHOWN, Show::HIDDEN},
}};
constexpr StateRow EVERY_OTHER_STATE{State::EXPLORE, Show::SHOWN, Show::SHOWN, Show::SHOWN};

struct StockRow {
    Button button;
    ConsumableItem item;
};
constexpr std::array<StockRow, 3> STOCK{{
    {Button::POTION, ConsumableItem::HEALING_POTION},
    {Button::TORCH, ConsumableItem::EXTRA_TORCH},
    {Button::PORTAL, ConsumableItem::PORTAL},
}};

eng::Rect2 frame_region(std::size_t row, int frame) {
    const float size = TouchControls::BUTTON_SIZE;
    return {{size * static_cast<float>(3 * row + static_cast<std::size_t>(frame)), 0}, {size, size}};
}

}  // namespace

TouchControls::TouchControls(Game& game, ThemeManager& theme, bool shown)
    : eng::CanvasLayer("TouchControls", LAYER), game_(game) {
    build_buttons();
    // One material for the set: the buttons draw with the nearest one above them.
    buttons_root_->set_material(std::make_shared<eng::Material>());
    theme.apply_state(*buttons_root_, ThemeManager::ACTIVE);
    // The consumables start disabled and the first stock check decides.
    for (const StockRow& row : STOCK) button(row.button)->set_disabled(true);
    check_stock();
    set_visible(shown);
    connect_events();
}

void TouchControls::build_buttons() {
    buttons_root_ = add<eng::Control>("Buttons");
    buttons_root_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    buttons_root_->set_mouse_filter(eng::MouseFilter::IGNORE);
    const std::string sheet(SHEET);
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        const ButtonRow& row = BUTTONS[i];
        // Never focused (TouchButton): a tap leaves the focus on what the player steers, and a
        // direction action moves it on to the focused control's neighbour as a key would.
        auto* b = buttons_root_->add<eng::TouchButton>(std::string(row.node), std::string(row.action));
        b->set_unique_name(true);
        b->set_texture(eng::ButtonState::NORMAL, sheet, frame_region(i, 0));
        b->set_texture(eng::ButtonState::PRESSED, sheet, frame_region(i, 1));
        b->set_texture(eng::ButtonState::DISABLED, sheet, frame_region(i, 2));
        b->set_rect({row.position, {BUTTON_SIZE, BUTTON_SIZE}});
        buttons_[static_cast<std::size_t>(row.button)] = b;
    }
}

void TouchControls::connect_events() {
    SignalBus& bus = game_.signal_bus();
    bus.toggle_touch_controls.connect([this](bool on) { on_toggle_touch_controls(on); }, this);
    bus.add_consumable.connect([this] { check_stock(); }, this);
    bus.use_consumable.connect([this] { check_stock(); }, this);
    bus.gamestate_changed.connect([this](State s) { on_gamestate_changed(s); }, this);
}

void TouchControls::on_toggle_touch_controls(bool on) {
    set_visible(on);
    // A bag loaded or reset while the set was away announces nothing to it.
    if (on) check_stock();
}

void TouchControls::on_gamestate_changed(State new_state) {
    StateRow row = EVERY_OTHER_STATE;
    for (const StateRow& r : STATES)
        if (r.state == new_state) row = r;
    auto apply = [this](Show show, std::initializer_list<Button> which) {
        if (show == Show::UNCHANGED) return;
        for (Button b : which) button(b)->set_visible(show == Show::SHOWN);
    };
    apply(row.vertical, {Button::UP, Button::DOWN});
    apply(row.horizontal, {Button::LEFT, Button::RIGHT});
    apply(row.extras, {Button::REST, Button::POTION, Button::PORTAL, Button::TORCH});
    check_stock();
}

void TouchControls::check_stock() {
    const Character* hero = game_.game_manager().hero.get();
    const ConsumableInventory* bag = hero ? hero->consumable_inventory.get() : nullptr;
    for (const StockRow& row : STOCK) button(row.button)->set_disabled(!bag || bag->get_item_count(row.item) <= 0);
}

}  // namespace game
