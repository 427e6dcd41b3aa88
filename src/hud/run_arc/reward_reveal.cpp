/*
 * Presents one waiting reward as a chest to open. ready() takes the reward from the unlock manager
 * and titles the window after its quest or achievement. From then on the close button and
 * "interact" share one handler, and current_state_ decides what a press does: PROMPT starts
 * claim(), ANIMATING ignores it, REVEALED starts close(). claim() and close() are coroutines that
 * wait on fades, the chest's animation and the slide, so the state is set before they first wait.
 */
#include "hud/run_arc/reward_reveal.hpp"

#include <utility>

#include "core/achievement_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/item.hpp"
#include "core/quest_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "engine/tween.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/run_arc/run_arc_text.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

// Centred, and wrapped at the column's width.
eng::Label* add_centred(eng::Control& parent, const char* name, int size, eng::Color colour) {
    eng::Label* label = run_arc::add_label(parent, name, size, colour);
    label->set_horizontal_alignment(eng::HAlign::CENTER);
    label->set_autowrap(true);
    return label;
}

using GameStateId = GameState::State;
constexpr eng::Color CLEAR{1, 1, 1, 0};
constexpr eng::Color OPAQUE{1, 1, 1, 1};

// The chest's sheet with its "open" animation played once, so its end can be waited for.
std::shared_ptr<const eng::SpriteFrames> chest_frames() {
    // Works on a copy of the loaded sheet, so turning the loop off changes this chest alone.
    auto frames = std::make_shared<eng::SpriteFrames>(*eng::SpriteFrames::load(RewardReveal::CHEST_PICTURE));
    frames->set_loop(RewardReveal::OPEN_ANIMATION, false);
    return frames;
}

}  // namespace

RewardReveal::RewardReveal(Game& game, ThemeManager& theme)
    : eng::Control("overlay_quest_reward"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    set_mouse_filter(eng::MouseFilter::STOP);
    build();
}

void RewardReveal::build() {
    auto* column = run_arc::add_centre(*this)->add<eng::VBoxContainer>("Column");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->add_theme_constant_override("separation", 16);
    const auto [window, contents] = run_arc::add_framed_window(*column, WINDOW_WIDTH, 12);
    window_ = window;
    header_ = add_centred(*contents, "HeaderLabel", HEADER_FONT_SIZE, run_arc::YELLOW);
    message_title_ = add_centred(*contents, "MessageTitle", TEXT_FONT_SIZE, run_arc::YELLOW);
    message_title_->set_text_key("reward_reveal_title");
    flavor_text_ = add_centred(*contents, "FlavorText", TEXT_FONT_SIZE, run_arc::CYAN);
    flavor_text_->set_text_key("reward_reveal_flavor");

    // The chest, with the item's picture and its cover over it.
    auto* stage = contents->add<eng::Control>("RewardStage");
    stage->set_custom_minimum_size({0, STAGE_HEIGHT});
    stage->set_mouse_filter(eng::MouseFilter::IGNORE);
    chest_ = stage->add<eng::AnimatedSprite>("RewardAnimatedSprite");
    chest_->set_frames(chest_frames());
    // Shut, on the first frame of its opening, until the claim.
    chest_->play(OPEN_ANIMATION);
    chest_->stop();
    // The chest below; the item's picture, under its cover, above it, as if lifted out.
    const float stage_width = WINDOW_WIDTH - 2 * run_arc::WINDOW_MARGIN;
    chest_->set_position({stage_width / 2, STAGE_HEIGHT - CHEST_HALF_HEIGHT});
    auto* picture_box = stage->add<eng::CenterContainer>("PictureBox");
    picture_box->set_rect({{0, 0}, {stage_width, PICTURE_HEIGHT}});
    picture_box->set_mouse_filter(eng::MouseFilter::IGNORE);
    reward_image_ = picture_box->add<eng::TextureRect>("RewardImage");
    reward_image_->set_mouse_filter(eng::MouseFilter::IGNORE);
    reward_image_->hide();
    // Has the same rectangle as the picture's box and is added after it, so the cover is drawn on
    // top and its fade uncovers the picture.
    auto* cover_box = stage->add<eng::CenterContainer>("CoverBox");
    cover_box->set_rect({{0, 0}, {stage_width, PICTURE_HEIGHT}});
    cover_box->set_mouse_filter(eng::MouseFilter::IGNORE);
    reward_cover_ = cover_box->add<eng::TextureRect>("RewardCover");
    reward_cover_->set_texture(COVER_PICTURE);
    reward_cover_->set_mouse_filter(eng::MouseFilter::IGNORE);

    // The item's card, or the line that says no item came.
    reward_details_ = contents->add<eng::VBoxContainer>("RewardDetails");
    reward_details_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* card_box = reward_details_->add<eng::CenterContainer>("CardBox");
    card_box->set_mouse_filter(eng::MouseFilter::IGNORE);
    item_card_ = card_box->add<ItemInfoCard>();
    item_card_->hide();
    no_item_ = add_centred(*reward_details_, "NoItemLabel", HEADER_FONT_SIZE, run_arc::YELLOW);
    no_item_->set_text_key(NO_ITEM_TEXT);
    // Both the card and this line start hidden; set_item() shows one of them.
    no_item_->hide();

    auto* close_button = column->add<eng::Button>("CloseButton");
    close_button->set_focus_mode(eng::FocusMode::NONE);
    close_button->pressed.connect([this] { _on_close_button_pressed(); }, this);
    close_label_ = add_centred(*close_button, "CloseLabel", TEXT_FONT_SIZE, run_arc::CYAN);
    close_label_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    close_label_->set_text_key("reward_reveal_claim");
    // Under the window, so it takes the palette through a material of its own.
    close_label_->set_material(std::make_shared<eng::Material>());
    close_button->set_custom_minimum_size({WINDOW_WIDTH, 48});
}

void RewardReveal::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    theme_.apply_state(*close_label_, ThemeManager::ACTIVE);
    // The card draws through a material of its own.
    theme_.apply_state(*item_card_, ThemeManager::ACTIVE);
    reward_ = game_.reward_unlocks().take_next_reward();
    // From here on an empty reward_ marks a reveal with nothing to show; process() and the press
    // handler both test it until the node is freed.
    if (!reward_) {
        // Nothing waits: nothing shows and nothing is announced.
        queue_free();
        return;
    }
    GameState& state = game_.game_manager().state;
    // DEAD is kept when the reveal opens in that state, so the reveals after a death do not
    // replace it with MESSAGE.
    if (state.current_state() != GameStateId::DEAD) state.set_current_state(GameStateId::MESSAGE);
    if (reward_->kind == RewardUnlockManager::GoalKind::QUEST)
        set_quest_id(reward_->id);
    else
        set_achievement_id(reward_->id);
    // Made transparent and not hidden, so the details keep their place in the layout; claim()
    // fades them in at the end.
    reward_details_->set_modulate(CLEAR);
}

void RewardReveal::set_quest_id(std::string id) {
    quest_id_ = std::move(id);
    is_achievement_reward_ = false;
    const QuestRecord* quest = game_.quest_manager().find_quest(quest_id_);
    // An id with no quest record is shown as it is, so the header is not left blank.
    header_->set_text(quest ? eng::tr(quest->title) : quest_id_);
}

void RewardReveal::set_achievement_id(std::string id) {
    achievement_id_ = std::move(id);
    const AchievementRecord* achievement = game_.achievement_manager().find_achievement(achievement_id_);
    header_->set_text(achievement ? eng::tr(achievement->title) : achievement_id_);
}

// Shows either the card or the no-item line. A null item is a normal result of a claim and also
// hides the picture.
void RewardReveal::set_item(std::shared_ptr<Item> item) {
    item_ = std::move(item);
    item_card_->set_visible(item_ != nullptr);
    no_item_->set_visible(item_ == nullptr);
    if (!item_) {
        reward_image_->hide();
        return;
    }
    item_card_->setup_item_selection_info(item_);
    // An item without a texture keeps its card but shows no picture above the chest.
    reward_image_->set_visible(!item_->info.texture.empty());
    if (!item_->info.texture.empty()) reward_image_->set_texture(item_->info.texture);
}

// Polls the key each frame, because the button has no focus and so gets no key press of its own.
void RewardReveal::process(double) {
    if (!reward_ || is_queued_for_deletion()) return;
    if (tree()->input().is_action_just_pressed("interact")) _on_close_button_pressed();
}

void RewardReveal::_on_close_button_pressed() {
    if (!reward_ || closing_ || is_queued_for_deletion()) return;
    // While the escape menu is open a press is dropped, and the state stays as it was, so the same
    // press works once the menu is closed.
    if (game_.game_manager().current_esc_state == GameState::ESCState::ESC_MENU) return;
    switch (current_state_) {
        case State::PROMPT:
            // ANIMATING before anything waits, so a second press cannot claim again.
            current_state_ = State::ANIMATING;
            (void)claim();
            break;
        case State::ANIMATING:
            break;
        case State::REVEALED:
            // The state stays REVEALED while the overlay slides out, so this flag is what stops a
            // second close().
            closing_ = true;
            (void)close();
            break;
    }
}

// Fades one or two items side by side and returns when the tween has finished; second may be null.
// Only the alpha moves: the target starts as the item's current colour, so a tint is kept.
eng::Task<> RewardReveal::fade(eng::CanvasItem* first, eng::CanvasItem* second, float to, double seconds) {
    auto tween = eng::create_tween(this);
    tween->set_parallel(true);
    for (eng::CanvasItem* item : {first, second}) {
        if (!item) continue;
        eng::Color target = item->modulate();
        target.a = to;
        tween->tween_property(item, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate, target, seconds);
    }
    co_await tween->finished;
}

eng::Task<> RewardReveal::claim() {
    // The item this claim unlocked, or none: never an earlier claim's.
    set_item(game_.reward_unlocks().claim_reward(*reward_));
    co_await fade(message_title_, flavor_text_, 0.0f, TITLE_FADE);
    // A sheet without the animation skips this step; waiting for the end of an animation that does
    // not play would hold the reveal in ANIMATING. The wait also relies on chest_frames() having
    // turned the loop off.
    if (chest_->frames() && chest_->frames()->animation(OPEN_ANIMATION)) {
        chest_->play(OPEN_ANIMATION);
        co_await chest_->animation_finished;
    }
    // Set before the hold and the last fades, so a press can close the reveal from here on, even
    // before the label changes to the closing text.
    current_state_ = State::REVEALED;
    co_await eng::wait(REVEAL_HOLD);
    co_await fade(reward_cover_, nullptr, 0.0f, COVER_FADE);
    close_label_->set_text_key("text_close");
    // Brings the details from the zero alpha set in ready() up to 1, after the cover has gone.
    co_await fade(reward_details_, nullptr, OPAQUE.a, DETAILS_FADE);
}

eng::Task<> RewardReveal::close() {
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    // Our own slide's end, so another overlay's slide cannot move the queue on for us.
    co_await game_.animator().overlay_woosh_out(this);
    // The state, the next reveal (or the end of the delivery) and the save.
    game_.reward_unlocks().reward_reveal_closed();
    // The slide may already have queued the reveal for deletion, so it is queued here only if
    // needed.
    if (!is_queued_for_deletion()) queue_free();
}

}  // namespace game
