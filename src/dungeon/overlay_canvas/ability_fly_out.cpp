/*
 * Shows a framed title and description while an item ability is hovered. The constructor builds
 * both labels and connects to the bus; after that the hover signal fills and shows the panel, and
 * the mouse-off signal hides it.
 */
#include "dungeon/overlay_canvas/ability_fly_out.hpp"

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"

namespace game {

namespace {
constexpr eng::Color CYAN{0, 1, 1, 1};
constexpr eng::Color YELLOW{1, 1, 0, 1};
}  // namespace

AbilityFlyOut::AbilityFlyOut(Game& game) : FramePanel("FlyOut", PICTURE, PATCH, MARGIN) {
    set_position(POSITION);
    // Only the width is fixed; the zero height sets no minimum, and the description wraps to take
    // more lines.
    set_custom_minimum_size({WIDTH, 0});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* column = add<eng::VBoxContainer>("Column");
    column->add_theme_constant_override("separation", SEPARATION);
    title_ = column->add<eng::Label>("Title");
    title_->set_font_size(TITLE_FONT_SIZE);
    title_->set_color(YELLOW);
    description_ = column->add<eng::Label>("Description");
    description_->set_font_size(DESCRIPTION_FONT_SIZE);
    description_->set_autowrap(true);
    description_->set_color(CYAN);
    SignalBus& bus = game.signal_bus();
    bus.item_ability_hover.connect(
        [this](const std::string& name, const std::string& text) { on_item_ability_hover(name, text); }, this);
    bus.item_ability_mouse_off.connect([this] { hide(); }, this);
}

void AbilityFlyOut::ready() {
    hide();
}

void AbilityFlyOut::on_item_ability_hover(const std::string& ability_name, const std::string& description) {
    // A hover that comes while the panel is already visible simply replaces both texts.
    title_->set_text(ability_name);
    description_->set_text(description);
    show();
}

}  // namespace game
