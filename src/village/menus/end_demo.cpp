/*
 * Runs two full-screen menus that share one input filter, FreshInteract. Each ready() arms the
 * filter with the key's present state and then registers the listener that consults it. The box
 * holds the game in the MESSAGE state until close() returns it to EXPLORE, while the win screen
 * sets the hero and loads the main game. Both free themselves with queue_free(), and a flag set at
 * the start of the ending keeps a second press or click from running it again.
 */
#include "village/menus/end_demo.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/input_event.hpp"
#include "engine/label.hpp"
#include "engine/platform.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using State = GameState::State;
constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};
constexpr eng::Color TEXT_LIGHT{0, 1, 1, 1};
// With the position above, the box's centre falls at (560 + 400, 260 + 280) = (960, 540), the
// middle of a 1920 by 1080 canvas.
constexpr eng::Vec2 BOX_POSITION{560, 260};
constexpr eng::Vec2 BOX_SIZE{800, 560};
constexpr float INNER = 32;
constexpr float PANEL_MARGIN = 12;
constexpr eng::Vec2 WIN_COLUMN_POSITION{760, 420};
constexpr eng::Vec2 SWORD_OFFSET{-72, 8};

// A button of the win screen leaves "interact" to the screen, which starts the game whatever
// button has the focus; clicks and taps press it as usual.
class WinButton final : public eng::Button {
public:
    using eng::Button::Button;

protected:
    bool on_gui_input(eng::InputEvent& ev) override {
        // Lets releases through as well as presses: the screen's FreshInteract must see the
        // release that ends an opening hold.
        if (ev.is_action("interact")) return false;
        return eng::Button::on_gui_input(ev);
    }
};

}  // namespace

// If the key was down at opening, presses are refused until a release clears the flag, and the
// next press returns true. If it was up, the very first press counts. The release itself is never
// something to act on.
bool FreshInteract::take(const eng::InputEvent& ev) {
    if (ev.is_action_released("interact")) {
        waiting_for_release_ = false;
        return false;
    }
    return ev.is_action_pressed("interact") && !waiting_for_release_;
}

// ---- the end-of-demo box ---------------------------------------------------------------------------

EndDemoBox::EndDemoBox(Game& game, ThemeManager& theme, eng::Platform& platform, WebPages pages)
    : eng::Control("EndDemo"), game_(game), theme_(theme), platform_(platform), pages_(std::move(pages)) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* window = add<eng::NinePatchRect>("Window");
    window->set_texture("UI/Assets/panel_frame.png");
    window->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    window->set_rect({BOX_POSITION, BOX_SIZE});
    window_ = window;
    auto* column = window_->add<eng::VBoxContainer>("Content");
    column->add_theme_constant_override("separation", 16);
    column->set_rect({{INNER, INNER}, {BOX_SIZE.x - 2 * INNER, BOX_SIZE.y - 2 * INNER}});
    auto* title = column->add<eng::Label>("Title");
    title->set_text_key("end_demo_title");
    title->set_font_size(44);
    title->set_color(TEXT_HIGH);
    auto* message = column->add<eng::Label>("Message");
    message->set_text_key("end_demo_body");
    message->set_font_size(28);
    message->set_color(TEXT_LIGHT);
    message->set_autowrap(true);
    message->set_custom_minimum_size({BOX_SIZE.x - 2 * INNER, 180});
    maker_ = column->add<MenuButton>("LinkButton", "end_demo_maker_page");
    // Reads the member, since the parameter has been moved from. An empty page hides its button,
    // so the player is not offered a link that leads nowhere.
    maker_->set_visible(!pages_.maker.empty());
    store_ = column->add<MenuButton>("WishlistButton", "store_page");
    store_->set_visible(!pages_.store.empty());
    close_ = column->add<MenuButton>("CloseButton", "close");
    maker_->pressed.connect([this] { _on_button_pressed(); }, this);
    store_->pressed.connect([this] { _on_wishlist_button_pressed(); }, this);
    close_->pressed.connect([this] { _on_close_button_pressed(); }, this);
}

void EndDemoBox::ready() {
    game_.game_manager().state.set_current_state(State::MESSAGE);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // Armed before the listener is added, so a key already held when the box opens cannot close
    // it.
    interact_.arm(tree()->input().is_action_pressed("interact"));
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled_input(ev); }, this);
}

bool EndDemoBox::on_unhandled_input(eng::InputEvent& ev) {
    // Once closed, the box leaves further events unhandled while it waits to be freed.
    if (closed_ || !interact_.take(ev)) return false;
    ev.set_handled();
    close();
    return true;
}

// Reached from the key and from the close button. The state is back to EXPLORE before
// overlay_message_closed goes out, so its listeners already find the game exploring; freeing comes
// last.
void EndDemoBox::close() {
    if (closed_) return;
    closed_ = true;
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    game_.game_manager().state.set_current_state(State::EXPLORE);
    game_.signal_bus().overlay_message_closed.emit();
    queue_free();
}

void EndDemoBox::_on_button_pressed() {
    platform_.open_url(pages_.maker);
}

// The clicked text is ignored: any link in the message opens the maker's page.
void EndDemoBox::_on_message_meta_clicked(const std::string&) {
    platform_.open_url(pages_.maker);
}

void EndDemoBox::_on_wishlist_button_pressed() {
    platform_.open_url(pages_.store);
}

// ---- the win screen --------------------------------------------------------------------------------

WinScreen::WinScreen(Game& game, ThemeManager& theme) : eng::Control("WinScreenDemo"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* back = add<eng::ColorRect>("Background");
    back->set_color({0, 0, 0, 1});
    back->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* column = add<eng::VBoxContainer>("Buttons");
    column->add_theme_constant_override("separation", 24);
    column->set_position(WIN_COLUMN_POSITION);
    // The order matters: continue_button(), start_button() and exit_button() read buttons_ by the
    // fixed indices 0, 1 and 2.
    for (auto [name, key] : {std::pair{"continue_button", "continue"}, std::pair{"start_button", "new_game"},
                             std::pair{"exit_button", "exit"}}) {
        // The column places the row, and the button and sword sit freely inside it. That lets the
        // sword stand 72 pixels left of the button, and lets sword_of() find it as the button's
        // sibling.
        auto* holder = column->add<eng::Control>(std::string(name) + "_row");
        holder->set_custom_minimum_size({400, 64});
        auto* button = holder->add<WinButton>(name);
        button->set_rect({{0, 0}, {400, 64}});
        button->set_focus_mode(eng::FocusMode::ALL);
        button->add_to_group(START_BUTTON_GROUP);
        auto* text = button->add<eng::Label>("text");
        text->set_text_key(key);
        text->set_font_size(40);
        text->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
        // The text covers the whole button, so it must ignore the mouse or it could take the
        // clicks.
        text->set_mouse_filter(eng::MouseFilter::IGNORE);
        auto* sword = holder->add<eng::TextureRect>("Sword");
        sword->set_texture(SWORD_PICTURE);
        sword->set_position(SWORD_OFFSET);
        sword->add_to_group(START_ICON_GROUP);
        buttons_.push_back(button);
    }
}

// Gives null for a null button, one without a parent, or a row without a sword; set_sword_modulate
// then does nothing.
eng::TextureRect* WinScreen::sword_of(const eng::Button* button) const {
    return button && button->parent() ? dynamic_cast<eng::TextureRect*>(button->parent()->find_child("Sword", false))
                                      : nullptr;
}

void WinScreen::ready() {
    theme_.apply_state(*this, ThemeManager::ACTIVE);
    for (eng::Button* b : buttons_) {
        auto* text = dynamic_cast<eng::Label*>(b->find_child("text", false));
        if (!text) continue;
        text->set_color(TEXT_NORMAL);
        b->focus_entered.connect([this, b] { _on_button_focus_entered(b); }, this);
        b->focus_exited.connect([this, b] { _on_button_focus_exited(b); }, this);
    }
    // Hides the swords before the focus is given, as doing it afterwards would also hide the
    // focused button's sword. The focus handlers are connected by then, so grab_focus() can colour
    // the text too.
    set_all_swords_modulate(HIDDEN_HIGHLIGHT);
    start_button()->grab_focus();
    set_sword_modulate(start_button(), HIGHLIGHT);
    start_button()->pressed.connect([this] { _on_start_button_pressed(); }, this);
    exit_button()->pressed.connect([this] { _on_exit_button_pressed(); }, this);
    interact_.arm(tree()->input().is_action_pressed("interact"));
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled_input(ev); }, this);
}

bool WinScreen::on_unhandled_input(eng::InputEvent& ev) {
    if (started_ || !interact_.take(ev)) return false;
    ev.set_handled();
    _on_start_button_pressed();
    return true;
}

void WinScreen::_on_button_focus_entered(eng::Button* button) {
    game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
    if (auto* text = dynamic_cast<eng::Label*>(button->find_child("text", false))) text->set_color(HIGHLIGHT);
    set_sword_modulate(button, HIGHLIGHT);
}

void WinScreen::_on_button_focus_exited(eng::Button* button) {
    if (auto* text = dynamic_cast<eng::Label*>(button->find_child("text", false))) text->set_color(TEXT_NORMAL);
    // The same colour with zero alpha: the sword turns transparent but stays where it is.
    set_sword_modulate(button, HIDDEN_HIGHLIGHT);
}

void WinScreen::set_all_swords_modulate(eng::Color c) {
    // Groups span the whole tree, so the ancestor test keeps this to the screen's own swords.
    for (eng::Node* n : tree()->get_nodes_in_group(START_ICON_GROUP))
        if (auto* item = dynamic_cast<eng::CanvasItem*>(n); item && is_ancestor_of(item)) item->set_modulate(c);
}

void WinScreen::set_sword_modulate(eng::Button* button, eng::Color c) {
    if (eng::TextureRect* sword = sword_of(button)) sword->set_modulate(c);
}

void WinScreen::_on_start_button_pressed() {
    // Reached by click and by "interact"; without the flag, a second one before the node is freed
    // would set the hero and load the game twice.
    if (started_) return;
    started_ = true;
    // The hero is set before the main game is loaded, so it is in place when loading starts.
    game_.game_manager().set_hero();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    game_.dungeon_screens().load_main_with_dungeon_map(MAIN_GAME_SCREEN, GameManager::DEFAULT_DUNGEON_MAP);
    queue_free();
}

void WinScreen::_on_exit_button_pressed() {
    tree()->quit();
}

}  // namespace game
