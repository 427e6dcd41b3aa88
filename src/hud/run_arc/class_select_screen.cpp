/*
 * Runs the choice of a class at the start of a run. The constructor builds the window, the cards
 * and the panels; ready() sets the game state, wires the cards and fills in the origin. Focus
 * drives the look: gaining it lights a card and picks the panel below, losing it puts the card
 * back to rest. A press on an unlocked card starts choose(), a coroutine that waits for the
 * slide-out before it changes the game.
 */
#include "hud/run_arc/class_select_screen.hpp"

#include <string>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/origin.hpp"
#include "core/origin_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "hud/run_arc/class_description.hpp"
#include "hud/run_arc/run_arc_text.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using run_arc::add_label;
using run_arc::CYAN;

using State = GameState::State;
// The origin texts' placeholders, each filled with the translation of the key of its name.
constexpr std::array<const char*, 6> ORIGIN_PLACEHOLDERS{
    "consumable_torch_name",
    "consumable_potion_name",
    "consumable_portal_name",
    "consumable_key_name",
    "stat_hp",
    "stat_gold",
};

eng::TextureRect* add_mark(eng::Control& parent, const char* name, const char* picture) {
    auto* mark = parent.add<eng::TextureRect>(name);
    mark->set_texture(picture);
    mark->set_mouse_filter(eng::MouseFilter::IGNORE);
    return mark;
}

}  // namespace

// ---- a card -----------------------------------------------------------------------------------------

ClassCard::ClassCard(std::string name, const char* figure_picture) : eng::Button(std::move(name)) {
    set_custom_minimum_size(SIZE);
    set_focus_mode(eng::FocusMode::ALL);
    auto* frame = add<FramePanel>("Frame", FRAME_PICTURE, FRAME_PATCH, FRAME_PATCH);
    frame->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    frame->set_mouse_filter(eng::MouseFilter::IGNORE);
    sprite_ = add<eng::AnimatedSprite>("Sprite");
    sprite_->set_frames(eng::SpriteFrames::load(figure_picture));
    // On the first frame of its animation, not the whole sheet, until it is played.
    sprite_->play("default");
    sprite_->stop();
    // At (112, 126), 24 above the card's middle, which leaves more room for the strip of marks
    // from y 220 to 284.
    sprite_->set_position({SIZE.x / 2, SIZE.y / 2 - 24});
    auto* marks = add<eng::CenterContainer>("Marks");
    marks->set_rect({{0, SIZE.y - 80}, {SIZE.x, 64}});
    marks->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* row = marks->add<eng::HBoxContainer>("Row");
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    icon_ = add_mark(*row, "Icon", ICON_PICTURE);
    locked_ = add_mark(*row, "Locked", LOCKED_PICTURE);
    // Hovering takes the focus, so pointer and keyboard light a card through the same focus
    // handlers.
    mouse_entered.connect([this] { grab_focus(); }, this);
}

// ---- the screen -------------------------------------------------------------------------------------

ClassSelectScreen::ClassSelectScreen(Game& game, ThemeManager& theme)
    : eng::Control("ClassSelectScreen"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    set_mouse_filter(eng::MouseFilter::STOP);
    // Built here and not in ready(), so the pointers the accessors return are set as soon as the
    // screen exists.
    build();
}

void ClassSelectScreen::build() {
    const auto [window, contents] = run_arc::add_framed_window(*run_arc::add_centre(*this), WINDOW_WIDTH, 20);
    window_ = window;
    auto* title = add_label(*contents, "Title", TITLE_FONT_SIZE, YELLOW);
    title->set_horizontal_alignment(eng::HAlign::CENTER);
    title->set_text_key("class_select_title");

    auto* cards = contents->add<eng::HBoxContainer>("ClassCards");
    cards->set_mouse_filter(eng::MouseFilter::IGNORE);
    cards->add_theme_constant_override("separation", 24);
    // One card for each entry of UNLOCKED, so the array also sets how many cards there are. Names
    // count from 1: index 0 becomes "ClassButton1".
    for (std::size_t i = 0; i < UNLOCKED.size(); ++i) {
        auto* card = cards->add<ClassCard>("ClassButton" + std::to_string(i + 1),
                                           i == 0 ? KNIGHT_PICTURE : HIDDEN_CLASS_PICTURE);
        card->add_to_group(std::string(CARD_GROUP));
        class_buttons_.push_back(card);
    }
    // Left and right run round the row of cards.
    for (std::size_t i = 0; i < class_buttons_.size(); ++i) {
        const std::size_t n = class_buttons_.size();
        // With five cards, left of index 0 is (0 + 5 - 1) % 5 = 4, and right of index 4 is 0.
        // Adding n before taking 1 away keeps the unsigned index from wrapping below zero.
        class_buttons_[i]->set_focus_neighbour(eng::FocusNeighbour::LEFT, class_buttons_[(i + n - 1) % n]);
        class_buttons_[i]->set_focus_neighbour(eng::FocusNeighbour::RIGHT, class_buttons_[(i + 1) % n]);
    }

    auto* lower = contents->add<eng::HBoxContainer>("Lower");
    lower->set_mouse_filter(eng::MouseFilter::IGNORE);
    lower->add_theme_constant_override("separation", 48);
    auto* panels = lower->add<eng::VBoxContainer>("ClassPanels");
    panels->set_mouse_filter(eng::MouseFilter::IGNORE);
    panels->set_custom_minimum_size({(WINDOW_WIDTH - 2 * run_arc::WINDOW_MARGIN) / 2, 0});
    knight_desc_ = panels->add<ClassDescription>(game_, true);
    auto* locked = panels->add<eng::VBoxContainer>("ClassLocked");
    locked->set_mouse_filter(eng::MouseFilter::IGNORE);
    add_label(*locked, "LockedTitle", TITLE_FONT_SIZE, MAGENTA)->set_text_key("class_locked_title");
    add_label(*locked, "LockedBody", TEXT_FONT_SIZE, CYAN, ClassDescription::TEXT_WIDTH)
        ->set_text_key("class_locked_body");
    // The description and this panel share the column, and one of them is visible at a time. The
    // description starts visible, to match the first card.
    locked->hide();
    class_locked_ = locked;

    auto* origin = lower->add<eng::VBoxContainer>("Origin");
    origin->set_mouse_filter(eng::MouseFilter::IGNORE);
    // The 48 taken off is the separation of the row, so both columns and the space between them
    // fit the window's inner width.
    origin->set_custom_minimum_size({(WINDOW_WIDTH - 2 * run_arc::WINDOW_MARGIN) / 2 - 48, 0});
    add_label(*origin, "OriginCaption", TEXT_FONT_SIZE, CYAN)->set_text_key("class_select_origin");
    origin_name_ = add_label(*origin, "OriginName", TITLE_FONT_SIZE, YELLOW);
    origin_desc_ = add_label(*origin, "OriginDesc", TEXT_FONT_SIZE, CYAN, ClassDescription::TEXT_WIDTH);
}

void ClassSelectScreen::ready() {
    game_.game_manager().state.set_current_state(State::CLASS_SELECT);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    (void)game_.animator().overlay_woosh(this);
    for (std::size_t i = 0; i < class_buttons_.size(); ++i) {
        ClassCard* card = class_buttons_[i];
        card->icon()->set_visible(UNLOCKED[i]);
        card->locked_mark()->set_visible(!UNLOCKED[i]);
        // Puts each card into its resting look by the same path that a lost focus takes. It runs
        // before the signals are connected and before a card is given the focus, so it cannot dim
        // the focused one.
        on_card_focus_exited(i);
        card->focus_entered.connect([this, i] { on_card_focus_entered(i); }, this);
        card->focus_exited.connect([this, i] { on_card_focus_exited(i); }, this);
        card->pressed.connect([this, i] { on_card_pressed(i); }, this);
    }
    // Must follow the connections: the focus handler lights the first card and uses up the one
    // silent focus.
    class_buttons_.front()->grab_focus();

    // Without a current origin, the name and description labels stay without text.
    if (const auto& origin = game_.origin_manager().current_origin) {
        origin_name_->set_text(eng::tr(origin->name));
        eng::Placeholders names;
        for (const char* key : ORIGIN_PLACEHOLDERS) names.emplace_back(key, eng::tr(key));
        origin_desc_->set_text(eng::tr(origin->description, names));
    }
}

void ClassSelectScreen::on_card_focus_entered(std::size_t index) {
    // The focus the screen gives itself on opening is silent.
    if (first_focus_done_) game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
    // Set after the test above, so just the first call is silent and later ones play the hover
    // sound.
    first_focus_done_ = true;
    ClassCard* card = class_buttons_[index];
    card->sprite()->play("default");
    // The casts give the braced list a single element type; with three different pointer types the
    // loop would not compile.
    for (eng::CanvasItem* item :
         {static_cast<eng::CanvasItem*>(card->sprite()), static_cast<eng::CanvasItem*>(card->icon()),
          static_cast<eng::CanvasItem*>(card->locked_mark())})
        item->set_modulate(YELLOW);
    // Index 0 alone has a description of its own; the other cards share the locked panel.
    knight_desc_->set_visible(index == 0);
    class_locked_->set_visible(index != 0);
}

void ClassSelectScreen::on_card_focus_exited(std::size_t index) {
    ClassCard* card = class_buttons_[index];
    card->sprite()->stop();
    // Stopping can leave the figure in the middle of its animation, so it is set back to the first
    // frame.
    card->sprite()->set_frame(0);
    for (eng::CanvasItem* item :
         {static_cast<eng::CanvasItem*>(card->sprite()), static_cast<eng::CanvasItem*>(card->icon()),
          static_cast<eng::CanvasItem*>(card->locked_mark())})
        item->set_modulate(MAGENTA);
}

void ClassSelectScreen::on_card_pressed(std::size_t index) {
    // The method is public, so the index is checked before it reads UNLOCKED. Once a class is
    // chosen, choosing_ is not cleared again and further presses do nothing, not even the failure
    // sound.
    if (choosing_ || index >= UNLOCKED.size()) return;
    if (!UNLOCKED[index]) {
        game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
        return;
    }
    // Set before choose() starts, since that waits for the slide and more presses can come
    // meanwhile.
    choosing_ = true;
    (void)choose();
}

eng::Task<> ClassSelectScreen::choose() {
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    // Our own slide's end; the slide frees the screen at the end of that frame.
    co_await game_.animator().overlay_woosh_out(this);
    // From here on the run begins, after the slide has ended: the side-bar information shows, the
    // state leaves CLASS_SELECT, and then the origin is applied.
    game_.signal_bus().set_character_panel_info_visible.emit(true);
    game_.game_manager().state.set_current_state(State::EXPLORE);
    game_.origin_manager().apply_origin();
    // The slide may have queued the screen for deletion already, so it is queued here only if that
    // has not happened.
    if (!is_queued_for_deletion()) queue_free();
}

}  // namespace game
