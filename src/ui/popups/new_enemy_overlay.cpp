/*
 * Builds a card for the current enemy, fills it on a signal and ends it by starting the battle.
 * Both the button and the interact press lead to close(), whose visibility check drops repeats.
 * The enemy is read from the manager at filling and again at closing, so it has to stay the same
 * one while the card is up.
 */
#include "ui/popups/new_enemy_overlay.hpp"

#include <memory>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/style_box.hpp"
#include "engine/texture_rect.hpp"
#include "ui/popups/popup_parts.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
constexpr float COMBAT_SCALE = 2;  // the battle picture drawn at twice its sheet size
}  // namespace

NewEnemyOverlay::NewEnemyOverlay(Game& game, ThemeManager& theme)
    : eng::Control("NewEnemyOverlay"),
      theme_(theme),
      manager_(game.game_manager()),
      bus_(game.signal_bus()),
      audio_(game.audio()),
      animator_(game.animator()) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_ = add<eng::Control>("WindowWrapper");
    wrapper_->set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_->set_rect({WRAPPER_POSITION, WINDOW_SIZE});
    window_ = add_popup_window(*wrapper_, "Window", {{0, 0}, WINDOW_SIZE});

    // Name, pictures and description are laid out on this width: 600 - 2 * 36 = 528.
    const float inner = WINDOW_SIZE.x - 2 * PADDING;
    enemy_name_ = window_->add<eng::Label>("EnemyName");
    enemy_name_->set_rect({{PADDING, PADDING}, {inner, NAME_HEIGHT}});
    enemy_name_->set_font_size(NAME_FONT_SIZE);
    enemy_name_->set_color(TONE_HIGH);
    enemy_name_->set_horizontal_alignment(eng::HAlign::CENTER);
    enemy_name_->set_vertical_alignment(eng::VAlign::CENTER);

    // The battle picture on the left, the map picture on the right.
    const float picture_y = PICTURES_TOP + PICTURES_HEIGHT / 2;
    combat_idle_ = window_->add<eng::AnimatedSprite>("CombatIdle");
    // Each picture is placed at the middle of its half of the inner width: x is 36 + 528 / 4 = 168
    // here and 36 + 528 * 3 / 4 = 432 for the map picture, both at y 110 + 200 / 2 = 210.
    combat_idle_->set_position({PADDING + inner / 4, picture_y});
    combat_idle_->set_scale({COMBAT_SCALE, COMBAT_SCALE});
    map_idle_ = window_->add<eng::AnimatedSprite>("MapIdle");
    map_idle_->set_position({PADDING + inner * 3 / 4, picture_y});

    enemy_desc_ = window_->add<eng::Label>("EnemyDesc");
    enemy_desc_->set_rect({{PADDING, DESC_TOP}, {inner, DESC_HEIGHT}});
    enemy_desc_->set_autowrap(true);
    enemy_desc_->set_color(TONE_MID);
    enemy_desc_->set_horizontal_alignment(eng::HAlign::CENTER);

    close_button_ = window_->add<eng::Button>("CloseButton");
    eng::StyleBox style;
    style.texture = std::string(BUTTON_PICTURE);
    style.margins = {BUTTON_MARGIN, BUTTON_MARGIN, BUTTON_MARGIN, BUTTON_MARGIN};
    // The same box is set for each of these states, so hover, focus or a press does not change the
    // button's frame.
    for (const char* state : {"normal", "hover", "focus", "pressed", "disabled"})
        close_button_->add_theme_style_override(state, style);
    close_button_->add_theme_color_override("font_color", TONE_HIGH);
    close_button_->set_text_key(std::string(BUTTON_TEXT));
    // The top is 600 - 36 - 64 = 500, which leaves 20 below the description's end at 330 + 150 =
    // 480.
    close_button_->set_rect(
        {{(WINDOW_SIZE.x - BUTTON_SIZE.x) / 2, WINDOW_SIZE.y - PADDING - BUTTON_SIZE.y}, BUTTON_SIZE});
    close_button_->pressed.connect([this] { close(); }, this);
    hide();
}

void NewEnemyOverlay::ready() {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    // Connected before the alert layer around it connects its own: the card is filled first.
    bus_.show_new_enemy_overlay.connect([this] { fill_from_enemy(); }, this);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    tree()->input().add_unhandled_listener([this](eng::InputEvent& e) { return on_unhandled_input(e); }, this);
}

void NewEnemyOverlay::fill_from_enemy() {
    const Character* enemy = manager_.enemy.get();
    // Checked before anything is written, so the card is not left half old and half new.
    if (!enemy || !enemy->stats) {
        eng::log_warn("NewEnemyOverlay", "no enemy to present");
        return;
    }
    const CharacterStats& stats = *enemy->stats;
    enemy_name_->set_text_key(stats.name);
    enemy_desc_->set_text_key(stats.description);
    auto show_sheet = [](eng::AnimatedSprite& sprite, const std::string& sheet, std::string_view animation) {
        // An empty path clears the frames, so the last enemy's picture does not stay under the new
        // name.
        sprite.set_frames(sheet.empty() ? nullptr : eng::SpriteFrames::load(sheet));
        play_sheet_animation(sprite, std::string(animation));
    };
    show_sheet(*combat_idle_, stats.combat_sprite_frames, COMBAT_ANIMATION);
    show_sheet(*map_idle_, stats.map_sprite_frames, MAP_ANIMATION);
}

bool NewEnemyOverlay::on_unhandled_input(eng::InputEvent& event) {
    if (!event.is_action_pressed("interact")) return false;
    // The press counts only in the overlay's own state and with the card visible; otherwise false
    // leaves it unhandled for others.
    if (manager_.state.current_state() != GameState::State::NEW_ENEMY_OVERLAY || !is_visible()) return false;
    close();
    return true;  // handled: nothing else acts on this press
}

void NewEnemyOverlay::close() {
    // The button and the key can both ask to close; the first call ends with hide(), so a later
    // one returns here without a second sound or battle.
    if (!is_visible()) return;
    audio_.play_sfx(SfxSlot::SELECT_BUTTON);
    bus_.overlay_message_closed.emit();
    bus_.begin_battle_against.emit(manager_.enemy.get());
    auto slide = animator_.interactive_popup_woosh_out(this, wrapper_);
    (void)slide;  // runs on by itself; its end puts the wrapper back at rest
    hide();
}

}  // namespace game
