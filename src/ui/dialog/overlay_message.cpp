/*
 * Runs a modal message dialog from its slide in to one of three endings. process() types the
 * title, then the page, then unlocks the options; handle_input() lets a press finish the text
 * being typed before the buttons act on it. Button presses lead to next_close() or
 * on_option_pressed(), which turn the page or close. The endings are a plain dismissal, a fade to
 * the village and a slide out, chosen by game state and screen. closing_ is set before any of them
 * begins, and from then on stops typing, input and a second close.
 */
#include "ui/dialog/overlay_message.hpp"

#include <algorithm>
#include <cmath>

#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/frame_panel.hpp"
#include "ui/full_screen_fade.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "UI";
using State = GameState::State;

// The text of a key when it is one, else the text itself.
std::string translated(const std::string& text) {
    auto& translations = eng::TranslationService::global();
    return translations.has(text) ? translations.tr(text) : text;
}

// Unlike translated(), this hands the label the key itself and leaves the lookup to the label.
void show_text(eng::RichTextLabel& label, const std::string& text) {
    if (eng::TranslationService::global().has(text))
        label.set_text_key(text);
    else
        label.set_text(text);
}

eng::RichTextLabel* add_text(eng::Control& parent, const char* name, int font_size, float height, eng::Color colour) {
    auto* label = parent.add<eng::RichTextLabel>(name);
    label->set_unique_name(true);
    label->set_font_size(font_size);
    label->set_custom_minimum_size({0, height});
    label->set_horizontal_alignment(eng::HAlign::CENTER);
    label->set_color(colour);
    // Nothing shows until reveal() raises the count, so a new text is blank until the typewriter
    // reaches it.
    label->set_visible_characters(0);
    // A click anywhere on the dialog reaches the dialog itself.
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

}  // namespace

OverlayMessage::OverlayMessage(Game& game, ThemeManager& theme)
    : eng::Control("OverlayMessage"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    // The dialog is modal: the pointer stops here, and it holds the keys while no option does.
    set_mouse_filter(eng::MouseFilter::STOP);
    set_focus_mode(eng::FocusMode::CLICK);
    // The window comes first: add_default_button() puts its button into the options column made
    // here.
    build_window();
    add_default_button();
}

OverlayMessage::~OverlayMessage() = default;

void OverlayMessage::build_window() {
    auto* centre = add<eng::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    centre->set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = centre->add<FramePanel>("OverlayWindow", WINDOW_PICTURE, WINDOW_PATCH, WINDOW_MARGIN);
    window_->set_unique_name(true);
    window_->set_custom_minimum_size({WINDOW_WIDTH, 0});
    window_->set_mouse_filter(eng::MouseFilter::IGNORE);

    auto* contents = window_->add<eng::VBoxContainer>("Contents");
    contents->set_mouse_filter(eng::MouseFilter::IGNORE);
    contents->add_theme_constant_override("separation", CONTENT_SEPARATION);
    // The title's row also holds the close button at its right end.
    auto* title_row = contents->add<eng::Control>("TitleRow");
    title_row->set_custom_minimum_size({0, TITLE_HEIGHT});
    title_row->set_mouse_filter(eng::MouseFilter::IGNORE);
    title_ = add_text(*title_row, "MessageTitle", TITLE_FONT_SIZE, TITLE_HEIGHT, YELLOW);
    title_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    title_->set_vertical_alignment(eng::VAlign::CENTER);
    message_ = add_text(*contents, "Message", MESSAGE_FONT_SIZE, MESSAGE_HEIGHT, CYAN);
    content_slot_ = contents->add<eng::CenterContainer>("ContentSlot");
    content_slot_->set_unique_name(true);
    content_slot_->set_mouse_filter(eng::MouseFilter::IGNORE);
    // Stays hidden until set_slot_scene() brings a scene.
    content_slot_->hide();
    options_container_ = contents->add<eng::VBoxContainer>("OptionsContainer");
    options_container_->set_unique_name(true);
    options_container_->set_mouse_filter(eng::MouseFilter::IGNORE);
    options_container_->add_theme_constant_override("separation", OPTION_SEPARATION);

    auto* close = title_row->add<eng::TextureButton>("CloseButton");
    close->set_texture(eng::ButtonState::NORMAL, CLOSE_PICTURE, {{0, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    close->set_texture(eng::ButtonState::HOVER, CLOSE_PICTURE, {{CLOSE_SIDE, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    close->set_texture(eng::ButtonState::PRESSED, CLOSE_PICTURE, {{CLOSE_SIDE, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    // Without focus of its own, the close button never takes the keys away from the options.
    close->set_focus_mode(eng::FocusMode::NONE);
    close->set_anchors_and_offsets_preset(eng::LayoutPreset::CENTER_RIGHT);
    // The close button passes its events through handle_input() first, as the option buttons do,
    // so a press during typing is spent on the text.
    close->gui_event.connect([this](eng::InputEvent& ev) { handle_input(ev); }, this);
    close->pressed.connect([this] { next_close(); }, this);
}

// ---- entering the scene -----------------------------------------------------------------------------

void OverlayMessage::ready() {
    GameState& state = game_.game_manager().state;
    // A DEAD state is kept because next_close() and close_window() read it later to choose the
    // ending.
    if (state.current_state() != State::DEAD) state.set_current_state(State::MESSAGE);
    message_->set_color(CYAN);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // Freed as it entered (by whoever heard the state change): nothing to slide in.
    if (!is_queued_for_deletion()) (void)game_.animator().overlay_woosh(this);
    // The options start both transparent and disabled. reveal_choices() lifts the second and
    // fade_in_choices() the first, once the texts are complete.
    options_container_->set_modulate({1, 1, 1, 0});
    for (OptionButton* button : option_buttons()) button->set_disabled_state(true);
    // Keys come here until an option takes the focus.
    grab_focus();
}

// ---- fields -----------------------------------------------------------------------------------------

void OverlayMessage::set_message_array(std::vector<std::string> pages) {
    // An empty list is refused with a warning and the present pages stay, so front() below has a
    // page to return.
    if (pages.empty()) {
        eng::log_warn(LOG, std::string(EMPTY_PAGES_WARNING));
        return;
    }
    message_array_ = std::move(pages);
    current_message_index_ = 0;
    show_page(message_array_.front());
}

void OverlayMessage::push_message(std::string page) {
    // The page on screen is untouched. A page pushed by an option's action still counts, because
    // on_option_pressed() looks at the array after the action has run.
    message_array_.push_back(std::move(page));
}

// title_fraction_ is left as it is, so a title replaced after typing has finished is not typed a
// second time; show_page() does reset its fraction.
void OverlayMessage::set_message_title(std::string title) {
    message_title_ = std::move(title);
    show_text(*title_, message_title_);
}

// Takes ownership of the scene. Null empties the slot and hides it; the old children are only
// queued, so they go later than this call.
void OverlayMessage::set_slot_scene(std::unique_ptr<eng::Control> scene) {
    for (const auto& child : content_slot_->children()) child->queue_free();
    content_slot_->set_visible(scene != nullptr);
    if (scene) content_slot_->add_child(std::move(scene));
}

OverlayMessage& OverlayMessage::add_option(std::string label, std::function<void()> action,
                                           std::string consequence_text, bool disabled) {
    // Works on a copy of the list and rebuilds the whole column at each call, so the first option
    // added also removes the default button. The label and consequence are translated now and kept
    // as plain text, whereas set_message_options() uses its texts as given.
    std::vector<Option> options = message_options_;
    options.push_back({translated(label), consequence_text.empty() ? std::string() : translated(consequence_text),
                       std::move(action), disabled});
    set_message_options(std::move(options));
    return *this;
}

void OverlayMessage::set_message_options(std::vector<Option> options) {
    message_options_ = std::move(options);
    // Must follow at once: the buttons find their option by position, so column and list have to
    // match.
    rebuild_options();
}

// ---- the options column -----------------------------------------------------------------------------

std::vector<OptionButton*> OverlayMessage::option_buttons() const {
    std::vector<OptionButton*> out;
    // Buttons already queued for deletion are skipped, so callers never enable, link or focus one
    // on its way out.
    for (const auto& child : options_container_->children())
        if (auto* b = dynamic_cast<OptionButton*>(child.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

OptionButton* OverlayMessage::add_option_button(std::string text, std::string sub_text) {
    auto* button = options_container_->add<OptionButton>(game_.audio());
    button->set_main_text(std::move(text));
    button->set_sub_text(std::move(sub_text));
    // A press while a text is still typing completes the text instead.
    button->gui_event.connect([this](eng::InputEvent& ev) { handle_input(ev); }, this);
    return button;
}

void OverlayMessage::add_default_button() {
    OptionButton* button = add_option_button(translated(std::string(DEFAULT_OPTION_TEXT)), "");
    button->set_name("DefaultButton");
    button->set_unique_name(true);
    // Goes straight to next_close(), since with no options in the list on_option_pressed() would
    // reject any index.
    button->pressed.connect([this] { next_close(); }, this);
    link_focus_ring();
}

void OverlayMessage::rebuild_options() {
    // Makes process() reveal the new buttons too, even when the earlier ones had been revealed
    // already.
    choices_revealed_ = false;
    // At once, so the new buttons take the old ones' place in this frame's layout.
    // An action may add options from inside the press of a button, so the old buttons are only taken
    // out of the column here and go at the end of the frame.
    while (options_container_->child_count() > 0) {
        // The removed button is handed to the dialog itself, which keeps it alive until the queued
        // deletion, and is hidden so that it does not show there. The cast to CanvasItem holds
        // because only OptionButtons are put into this column.
        eng::Node* gone = add_child(options_container_->remove_child(options_container_->child(0)));
        static_cast<eng::CanvasItem*>(gone)->hide();
        gone->queue_free();
    }
    for (std::size_t i = 0; i < message_options_.size(); ++i) {
        const Option& option = message_options_[i];
        OptionButton* button = add_option_button(option.label, option.consequence_text);
        button->set_disabled_state(true);
        // Captures the position and not the option, because message_options_ may be replaced while
        // the button lives; on_option_pressed() checks the range.
        button->pressed.connect([this, i] { on_option_pressed(i); }, this);
    }
    link_focus_ring();
}

// Up from the first enabled option goes to the last, down from the last to the first; disabled
// options are passed over.
void OverlayMessage::link_focus_ring() {
    // Has to run again whenever a button is enabled, disabled or replaced, as the links are not
    // kept up to date by themselves. Old links are cleared on every button first, so one that has
    // dropped out of the ring keeps none.
    std::vector<OptionButton*> ring;
    for (OptionButton* b : option_buttons()) {
        b->set_focus_neighbour(eng::FocusNeighbour::TOP, nullptr);
        b->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, nullptr);
        if (!b->is_disabled()) ring.push_back(b);
    }
    for (std::size_t i = 0; i < ring.size(); ++i) {
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero.
        // With three enabled options, the first gets (0 + 3 - 1) % 3 = 2 above it, and the last
        // gets (2 + 1) % 3 = 0 below it. A single one is its own neighbour.
        ring[i]->set_focus_neighbour(eng::FocusNeighbour::TOP, ring[(i + ring.size() - 1) % ring.size()]);
        ring[i]->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, ring[(i + 1) % ring.size()]);
    }
}

// ---- the typewriter ---------------------------------------------------------------------------------

void OverlayMessage::show_page(const std::string& page) {
    show_text(*message_, page);
    // A zero fraction makes process() type the page from its start. choices_revealed_ is not
    // reset, so options already revealed are not disabled again by a page turn.
    page_fraction_ = 0;
    message_->set_visible_characters(0);
}

namespace {
void reveal(eng::RichTextLabel& label, double fraction) {
    const auto total = static_cast<double>(label.total_characters());
    // -1 lifts the limit, which spares the finished text any rounding. Before that the count is
    // rounded down: 0.35 of 10 characters is 3.5 and shows 3.
    label.set_visible_characters(fraction >= 1.0 ? -1 : static_cast<int>(std::floor(fraction * total)));
}
}  // namespace

void OverlayMessage::reveal_title(double amount) {
    // Capped at 1, so handle_input() can pass 1.0 to finish the title from wherever it stands.
    title_fraction_ = std::min(1.0, title_fraction_ + amount);
    reveal(*title_, title_fraction_);
}

void OverlayMessage::reveal_page(double amount) {
    page_fraction_ = std::min(1.0, page_fraction_ + amount);
    reveal(*message_, page_fraction_);
}

bool OverlayMessage::input_paused() const {
    // While the ESC menu is open both process() and handle_input() stand still, so typing resumes
    // where it stopped.
    return game_.game_manager().current_esc_state == GameState::ESCState::ESC_MENU;
}

void OverlayMessage::process(double delta) {
    if (input_paused() || closing_) return;
    // The step is a share of the whole text, not a number of characters, so long and short texts
    // take equally long: a speed of 2 finishes either in half a second.
    const double step = game_.c_pan().overlay_message_reveal_speed * delta;
    // The page starts the frame after the title is complete.
    if (!page_complete() && title_complete()) reveal_page(step);
    if (!title_complete()) reveal_title(step);
    if (title_complete() && page_complete() && !choices_revealed_ && !option_buttons().empty()) reveal_choices();
}

void OverlayMessage::reveal_choices() {
    // Set first, so process() does not start the reveal again on the next frame.
    choices_revealed_ = true;
    for (std::size_t i = 0; OptionButton * button : option_buttons()) {
        // Buttons and options are matched by position. The default button has no entry in the
        // list, so the range check leaves it to be enabled; an option marked disabled stays locked
        // for good.
        const bool never = i < message_options_.size() && message_options_[i].disabled;
        if (!never) button->set_disabled_state(false);
        ++i;
    }
    link_focus_ring();
    (void)fade_in_choices();
}

eng::Task<> OverlayMessage::fade_in_choices() {
    co_await eng::wait(CHOICES_DELAY);
    // Replaced options can start a second fade while the first still runs; the older tween is
    // stopped so that two do not drive the same colour.
    if (choices_fade_) choices_fade_->kill();
    choices_fade_ = eng::create_tween(this);
    choices_fade_
        ->tween_property(options_container_, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate,
                         eng::Color{1, 1, 1, 1}, CHOICES_FADE)
        .set_snap(CHOICES_FADE_SNAP);
    // The dialog may have begun closing during the wait, and a closing dialog must not pull the
    // focus to an option.
    if (closing_) co_return;
    for (OptionButton* button : option_buttons()) {
        if (button->is_disabled()) continue;
        // Only the first enabled option gets the focus, without the hover sound. If none is
        // enabled, the focus stays where it was.
        button->grab_focus_silently();
        break;
    }
}

// ---- input ------------------------------------------------------------------------------------------

bool OverlayMessage::on_gui_input(eng::InputEvent& ev) {
    return handle_input(ev);
}

bool OverlayMessage::handle_input(eng::InputEvent& ev) {
    // Closing: nothing on the dialog acts any more (a second close would slide, announce and load twice).
    if (closing_) {
        ev.set_handled();
        return true;
    }
    // Returned unhandled, so the event is left for others while the menu is open.
    if (input_paused()) return false;
    // Key repeats are left out, so holding a key down does not skip through both texts.
    const bool press = (ev.kind == eng::InputEventKind::KEY && ev.pressed && !ev.echo) ||
                       (ev.kind == eng::InputEventKind::MOUSE_BUTTON && ev.pressed) ||
                       eng::event_pressed(ev, "interact");
    if (!press) return false;
    // With both texts complete the focused option answers "interact" itself (on its release).
    if (!title_complete()) {
        // One press finishes one text: the first completes the title, the next the page, and a
        // third falls through to the button.
        reveal_title(1.0);
    } else if (!page_complete()) {
        reveal_page(1.0);
    } else {
        return false;
    }
    ev.set_handled();
    return true;
}

void OverlayMessage::on_option_pressed(std::size_t index) {
    if (closing_ || index >= message_options_.size()) return;
    // The action may free the dialog, so its life is watched through a token taken before the
    // call; no member may be touched after run() until the token has been checked.
    std::weak_ptr<void> alive = life_token();
    if (const auto& action = message_options_[index].action) {
        // A copy: the action may replace the options.
        auto run = action;
        run();
        if (alive.expired() || closing_) return;
        // Fetched after the action, which may have rebuilt the column. Only the last button is
        // left as it was, as the way on from here; i + 1 < size() also keeps an empty list from
        // wrapping around.
        std::vector<OptionButton*> buttons = option_buttons();
        for (std::size_t i = 0; i + 1 < buttons.size(); ++i) buttons[i]->set_disabled_state(true);
        link_focus_ring();
        if (!buttons.empty()) buttons.back()->grab_focus();
    }
    // Tested after the action, so pages it added are shown before the dialog closes.
    if (current_message_index_ + 1 < static_cast<int>(message_array_.size()))
        next_close();
    else
        close_window();
}

// ---- closing ----------------------------------------------------------------------------------------

void OverlayMessage::next_close() {
    if (closing_) return;
    // With three pages, index 0 gives 0 + 1 < 3 and turns the page; at index 2 the test fails and
    // the dialog goes on to close.
    if (page_complete() && current_message_index_ + 1 < static_cast<int>(message_array_.size())) {
        ++current_message_index_;
        show_page(message_array_[static_cast<std::size_t>(current_message_index_)]);
        return;
    }
    GameManager& manager = game_.game_manager();
    if (manager.state.current_state() == State::DEAD && manager.current_screen() == Screen::VILLAGE) {
        // Dismissed in the village after a death: no slide and no announcement.
        closing_ = true;
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        manager.state.set_current_state(State::EXPLORE);
        queue_free();
        return;
    }
    close_window();
}

void OverlayMessage::close_window() {
    if (closing_) return;
    // Set before either coroutine starts, since both wait for a while and a second press in that
    // time must find the dialog closing.
    closing_ = true;
    const GameManager& manager = game_.game_manager();
    // Only a death in the dungeon takes the way through the village load; other cases slide out.
    if (manager.state.current_state() == State::DEAD && manager.current_screen() == Screen::DUNGEON)
        (void)close_to_village();
    else
        (void)slide_out_and_close();
}

eng::Task<> OverlayMessage::close_to_village() {
    SignalBus& bus = game_.signal_bus();
    GameManager& manager = game_.game_manager();
    // Input is locked by hand because this ending does not use the animator's overlay slide, which
    // brings its own lock.
    manager.input_locked = true;
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    const bool covered =
        co_await full_screen_fade(bus, FadeDirection::IN, game_.c_pan().default_full_screen_fade_duration);
    // Overtaken by a newer fade: the dead hero still goes home.
    if (!covered) eng::log_warn(LOG, "The dialog's closing fade was overtaken; the dialog goes on without it");
    // Reached whether or not the fade was overtaken, so the lock is released and the village load
    // requested in both cases.
    manager.input_locked = false;
    bus.load_village_screen.emit(GlobalEnums::VillageLoadState::DEATH);
    queue_free();
}

eng::Task<> OverlayMessage::slide_out_and_close() {
    SignalBus& bus = game_.signal_bus();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    (void)game_.animator().overlay_woosh_out(this);
    // Released by whichever overlay finishes sliding out next.
    co_await bus.woosh_out_finished;
    // The state changes before the announcement, so listeners of overlay_message_closed find
    // EXPLORE, and a state they set themselves is not overwritten here.
    game_.game_manager().state.set_current_state(State::EXPLORE);
    bus.overlay_message_closed.emit();
    // The animator frees the overlay after its slide only if it is not already queued, so this
    // call and that one do not clash.
    queue_free();
}

}  // namespace game
