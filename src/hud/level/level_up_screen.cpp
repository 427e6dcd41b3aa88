/*
 * Builds the window once in the constructor, then lets each press trade one skill point for a
 * single-stat buff on the hero. Once the screen is ready it switches the game state to VENDOR, and
 * close() switches it to EXPLORE after the closing animation. A press runs through
 * on_bonus_button_pressed, which spends, applies the buff and plays a sound, then through
 * points_test, which locks the bonus buttons once no point is left. The BONUSES table ties a
 * button's place to its name, text and stat.
 */
#include "hud/level/level_up_screen.hpp"

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/sprite.hpp"
#include "hud/framed_panel.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/q_control.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

struct Bonus {
    const char* name;
    const char* text_key;
    int Buff::Stats::*field;
    int amount;
};
// A row's position is the index its button passes to on_bonus_button_pressed, so reordering rows
// reorders the shop. The row count has to match the size of bonus_, which the constructor fills
// row by row.
constexpr std::array<Bonus, 4> BONUSES{{
    {"MaxHpButton", "level_up_bonus_hp", &Buff::Stats::max_hp, 5},
    {"MaxArmorButton", "level_up_bonus_armor", &Buff::Stats::max_armor, 1},
    {"MaxAttackButton", "level_up_bonus_attack", &Buff::Stats::max_attack, 1},
    {"SpeedButton", "level_up_bonus_speed", &Buff::Stats::speed, 1},
}};

}  // namespace

LevelUpScreen::LevelUpScreen(Game& game, ThemeManager& theme) : Control("LevelUpScreen"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = add<FramedPanel>("Window", "UI/Assets/panel_frame.png", 16);
    window_->set_material(std::make_shared<eng::Material>());
    window_->set_rect({WINDOW_POSITION, WINDOW_SIZE});
    auto* column = window_->set_content<eng::VBoxContainer>("Column");
    column->add_theme_constant_override("separation", 12);
    auto* title = column->add<QLabel>("Title");
    title->set_text_key("level_up_screen_title");
    title->set_horizontal_alignment(eng::HAlign::CENTER);
    auto* stage = column->add<eng::Control>("Stage");
    stage->set_custom_minimum_size({0, 96});
    vendor_ = stage->add<eng::AnimatedSprite>("Vendor");
    vendor_->set_position({WINDOW_SIZE.x / 2 - 16, 48});
    // The loaded frames are copied so that turning the loop off changes this screen's own set and
    // not the object load() returned.
    auto frames = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(VENDOR_PICTURE));
    // play_vendor waits for the intro to finish before it starts "default", so the intro must have
    // an end.
    frames->set_loop("intro", false);
    vendor_->set_frames(frames);
    for (std::size_t i = 0; i < BONUSES.size(); ++i) {
        bonus_[i] = column->add<OptionButton>(game_.audio(), BONUSES[i].name);
        bonus_[i]->set_main_text(BONUSES[i].text_key);
        bonus_[i]->add_to_group(BONUS_GROUP);
        bonus_[i]->pressed.connect([this, i] { on_bonus_button_pressed(static_cast<int>(i)); }, this);
        bonus_[i]->mouse_entered.connect([b = bonus_[i]] { b->grab_focus(); }, this);
    }
    exit_ = column->add<OptionButton>(game_.audio(), "ExitButton");
    exit_->set_main_text("level_up_exit");
    exit_->pressed.connect([this] { (void)close(); }, this);
    exit_->mouse_entered.connect([this] { exit_->grab_focus(); }, this);
}

void LevelUpScreen::ready() {
    game_.game_manager().state.set_current_state(GameState::State::VENDOR);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    (void)game_.animator().overlay_woosh(window_);
    // The first bonus takes the focus before points_test runs, because points_test may move it on
    // to the exit button.
    bonus_[0]->grab_focus_silently();
    if (game_.game_progress().v1_sp > 0) (void)play_vendor();
    points_test();
}

eng::Task<> LevelUpScreen::play_vendor() {
    vendor_->play("intro");
    co_await vendor_->animation_finished;
    vendor_->play("default");
}

void LevelUpScreen::points_test() {
    // Reads the count from game progress, while purchases go through the wallet. With 1 or more
    // the buttons stay as they are; at 0 all four are disabled and the exit button gets the focus.
    // Nothing here enables them again.
    if (game_.game_progress().v1_sp >= 1) return;
    for (OptionButton* button : bonus_) button->set_disabled_state(true);
    exit_->grab_focus_silently();
}

void LevelUpScreen::on_bonus_button_pressed(int index) {
    // The range is checked before the index is cast to an unsigned type, where -1 would turn into
    // a huge subscript.
    if (index < 0 || index >= static_cast<int>(BONUSES.size())) {
        (void)close();
        return;
    }
    // The point is spent first, so a refused spend yields only the failure sound and no buff.
    if (game_.wallet().spend_sp(1)) {
        Buff buff;
        buff.buff_stats.name = BUFF_NAME;
        buff.buff_stats.display_name = BUFF_DISPLAY_NAME;
        // The member pointer picks the one stat to raise: index 0 writes 5 to max_hp, index 1
        // writes 1 to max_armor. The other stats keep the values a new Buff starts with.
        buff.buff_stats.*BONUSES[static_cast<std::size_t>(index)].field =
            BONUSES[static_cast<std::size_t>(index)].amount;
        if (game_.game_manager().hero) game_.game_manager().hero->try_apply_buff(buff);
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    } else {
        game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
    }
    points_test();
}

eng::Task<> LevelUpScreen::close() {
    // The flag is set before the wait and never cleared, so a second press during the closing
    // animation neither replays it nor queues another free.
    if (closing_) co_return;
    closing_ = true;
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    (void)game_.animator().overlay_woosh_out(window_);
    // The state change and queue_free wait for the animation to end; freeing comes last because
    // the steps before it still use members.
    co_await game_.signal_bus().woosh_out_finished;
    game_.game_manager().state.set_current_state(GameState::State::EXPLORE);
    queue_free();
}

}  // namespace game
