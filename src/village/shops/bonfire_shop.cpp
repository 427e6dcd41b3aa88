/*
 * The constructor stacks a title, an animated picture, the price and two buttons into the
 * overlay's window; ready() then opens it, wires the signals and focuses the buy button. Pressing
 * that button runs press(0), which tests the light and then the purse and answers with a sound,
 * while the exit button goes straight to close(). Two members link the stages: bonus_buttons_ is
 * filled while building and read in ready(), and first_focus_done_ keeps the opening focus silent.
 */
#include "village/shops/bonfire_shop.hpp"

#include <string>

#include "core/game.hpp"
#include "core/services/audio_service.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "engine/translation.hpp"
#include "ui/frame_panel.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {
constexpr std::string_view BONUS_GROUP = "bonus_button";
constexpr float TITLE_HEIGHT = 64;
constexpr float COST_HEIGHT = 56;
constexpr int ROW_SEPARATION = 16;
}  // namespace

BonfireShop::BonfireShop(Game& game, ThemeManager& theme) : VendorOverlay(game, theme, "ShopBonfire", WINDOW_SIZE) {
    auto* rows = window_->add<eng::VBoxContainer>("Rows");
    rows->set_mouse_filter(eng::MouseFilter::IGNORE);
    rows->add_theme_constant_override("separation", ROW_SEPARATION);
    auto* title = add_label(*rows, "Title", TEXT_SIZE, YELLOW);
    title->set_custom_minimum_size({0, TITLE_HEIGHT});
    title->set_text_key("bonfire_title");
    auto* stage = rows->add<eng::Control>("Stage");
    stage->set_custom_minimum_size({0, DETAIL_SIZE.y});
    stage->set_mouse_filter(eng::MouseFilter::IGNORE);
    detail_ = stage->add<eng::AnimatedSprite>("Detail");
    detail_->set_frames(eng::SpriteFrames::load(DETAIL_SHEET));
    // Half the width inside the window's margins and half the stage's height, so y is 136 / 2 =
    // 68.
    detail_->set_position({(WINDOW_SIZE.x - 2 * WINDOW_MARGIN) / 2, DETAIL_SIZE.y / 2});
    auto* cost = rows->add<QLabel>("CostLabel");
    cost->set_font_size(TEXT_SIZE);
    cost->set_color(CYAN);
    cost->set_horizontal_alignment(eng::HAlign::CENTER);
    cost->set_custom_minimum_size({0, COST_HEIGHT});
    cost_label_ = cost;
    auto* column = rows->add<eng::VBoxContainer>("Buttons");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->add_theme_constant_override("separation", ROW_SEPARATION);
    eng::Button* buy = add_shop_button(*column, "BuyLight", "bonfire_buy_light");
    buy->add_to_group(std::string(BONUS_GROUP));
    bonus_buttons_.push_back(buy);
    exit_button_ = add_shop_button(*column, "ExitButton", "vendor_exit");
    // The two buttons form a closed ring: up or down from either one leads to the other.
    buy->set_focus_neighbour(eng::FocusNeighbour::TOP, exit_button_);
    buy->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, exit_button_);
    exit_button_->set_focus_neighbour(eng::FocusNeighbour::TOP, buy);
    exit_button_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, buy);
}

eng::Button* BonfireShop::add_shop_button(eng::Control& column, std::string name, std::string text_key) {
    auto* button = column.add<eng::Button>(std::move(name));
    button->set_unique_name(true);
    button->set_custom_minimum_size(BUTTON_SIZE);
    button->set_focus_mode(eng::FocusMode::ALL);
    auto* contents = add_label(*button, "Contents", TEXT_SIZE, YELLOW);
    contents->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    contents->set_text_key(std::move(text_key));
    tint_button(*button, *contents, YELLOW);
    // Hovering moves the focus, so mouse and keyboard share the sound that ready() wires to
    // focus_entered.
    button->mouse_entered.connect([button] { button->grab_focus(); }, this);
    return button;
}

void BonfireShop::ready() {
    open();
    cost_label_->set_text(std::to_string(PRICE) + " " + eng::tr("stat_gold"));
    for (std::size_t i = 0; i < bonus_buttons_.size(); ++i) {
        eng::Button* button = bonus_buttons_[i];
        button->focus_entered.connect(
            [this] {
                // The grab at the end of ready() arrives here first and only sets the flag; later
                // returns to the button are heard.
                if (first_focus_done_) play_hover();
                first_focus_done_ = true;
            },
            this);
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        button->pressed.connect([this, i] { press(static_cast<int>(i)); }, this);
    }
    exit_button_->focus_entered.connect([this] { play_hover(); }, this);
    exit_button_->pressed.connect([this] { close(); }, this);
    detail_->play("default");
    // Must follow the connections above, or the opening focus would go unnoticed and the player's
    // first return to the button would be the silent one.
    bonus_buttons_.front()->grab_focus();
}

void BonfireShop::press(int index) {
    // A press that arrives while the window is closing must not spend gold.
    if (closing()) return;
    if (index != 0) {
        close();
        return;
    }
    TorchlightManager& light = game_.torchlight();
    // The light is looked at before the purse, so a full torch never costs anything.
    if (light.current_torchlight() < light.max_torchlight() && game_.wallet().spend_gold(PRICE)) {
        light.add_torchlight(LIGHT_PER_PURCHASE);
        game_.audio().play_sfx(SfxSlot::EQUIP);
        return;
    }
    // Reached with a full light or too little gold; both get the same refusal.
    play_refused();
}

}  // namespace game
