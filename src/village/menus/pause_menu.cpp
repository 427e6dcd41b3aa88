/*
 * Builds the whole menu once in the constructor, wires it up in ready() and from then on only
 * shows and hides it. Opening and closing by Escape travel over the signal bus: dispatch_escape()
 * emits a request, and show_menu() or hide_menu() answers it. Those two work as a pair around
 * previous_state_ and previous_focus_, which hold what the menu must give back when it closes.
 * GameManager's current_esc_state decides what the next Escape does, so whoever opens or closes
 * something keeps it in step. Compendiums are children of the menu, and one at a time is open.
 */
#include "village/menus/pause_menu.hpp"

#include "audio/audio_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/input_event.hpp"
#include "engine/label.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/platform.hpp"
#include "engine/scene_tree.hpp"
#include "engine/slider.hpp"
#include "engine/texture_rect.hpp"
#include "ui/full_screen_fade.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/theme_manager.hpp"
#include "village/menus/compendium.hpp"
#include "village/title/title_screen.hpp"

namespace game {

namespace {

using State = GameState::State;
using ESCState = GameState::ESCState;

constexpr eng::Color DIM{0, 0, 0, 0.6f};
// 560 on the left, 800 of window and 560 on the right make 1920, so the window is centred on a
// canvas of that width. The privacy panels start at 1400, 40 beyond its right edge at 1360.
constexpr eng::Vec2 WINDOW_POSITION{560, 90};
constexpr eng::Vec2 WINDOW_SIZE{800, 900};
constexpr eng::Vec2 PRIVACY_POSITION{1400, 90};
constexpr eng::Vec2 PRIVACY_SIZE{480, 280};  // its three buttons, the store page's hidden without one
constexpr eng::Vec2 PRIVACY_INFO_POSITION{1400, 530};
constexpr eng::Vec2 PRIVACY_INFO_SIZE{480, 460};
// Margin between a panel's edge and its content, taken off on both sides: the window's column is
// 800 - 2 * 32 = 736 wide.
constexpr float INNER = 32;
constexpr eng::Vec2 SLIDER_SIZE{360, 32};

eng::StyleBox flat(eng::Color c) {
    eng::StyleBox s;
    s.color = c;
    return s;
}

}  // namespace

// The constructor only stores its references and builds the controls. Whatever needs tree(), such
// as the focus and the escape listener, waits for ready().
PauseMenu::PauseMenu(Game& game, ThemeManager& theme, const SceneCatalogue& scenes, eng::Platform& platform,
                     eng::AudioMixer& mixer, WebPages pages)
    : eng::CanvasLayer("EscMenu", LAYER),
      game_(game),
      theme_(theme),
      scenes_(scenes),
      platform_(platform),
      mixer_(mixer),
      pages_(std::move(pages)),
      sounds_(game.audio()) {
    // replace_current_scene() passes over members of this group, which is how the menu survives a
    // change of screen, including the one it starts itself in return_to_title().
    add_to_group(std::string(RESIDENT_GROUP));
    // The menu and its compendiums work while the game they cover is paused.
    set_process_mode(eng::ProcessMode::ALWAYS);
    build();
}

PauseMenu::~PauseMenu() = default;

// Membership of MENU_BUTTON_GROUP is what gets a button its focus sound in ready(); a button made
// without it stays silent.
MenuButton* PauseMenu::add_button(eng::Control& parent, std::string name, std::string key) {
    auto* b = parent.add<MenuButton>(std::move(name), std::move(key));
    b->add_to_group(MENU_BUTTON_GROUP);
    b->set_custom_minimum_size({WINDOW_SIZE.x - 2 * INNER, MenuButton::MIN_SIZE.y});
    return b;
}

// Makes one row of label and slider. The slider starts at the bus's present volume, and its
// value_changed handler is connected later, in ready().
eng::HSlider* PauseMenu::add_volume(eng::Control& parent, std::string name, std::string key, const char* bus) {
    auto* row = parent.add<eng::HBoxContainer>(name + "Row");
    row->add_theme_constant_override("separation", 16);
    auto* label = row->add<eng::Label>(name + "Label");
    label->set_text_key(std::move(key));
    label->set_font_size(MenuButton::FONT_SIZE);
    label->set_color(TEXT_LIGHT);
    // The label takes what the slider and the gap leave: 736 - 360 - 16 = 360, so both volume rows
    // line up with the buttons above them.
    label->set_custom_minimum_size({WINDOW_SIZE.x - 2 * INNER - SLIDER_SIZE.x - 16, SLIDER_SIZE.y});
    auto* slider = row->add<eng::HSlider>(std::move(name));
    slider->set_custom_minimum_size(SLIDER_SIZE);
    // From -60 to 0 in steps of 3 gives 21 positions. The top end leaves the bus at unity gain, so
    // the menu can only turn a sound down from there.
    slider->set_range(MIN_DB, MAX_DB);
    slider->set_step(DB_STEP);
    slider->set_focus_mode(eng::FocusMode::ALL);
    slider->add_theme_style_override("slider", flat({0.25f, 0.25f, 0.3f, 1}));
    slider->add_theme_style_override("grabber_area", flat(TEXT_LIGHT));
    slider->add_theme_style_override("grabber", flat({0.8f, 0.8f, 0.8f, 1}));
    slider->add_theme_style_override("grabber_highlight", flat(TEXT_HIGH));
    slider->set_value(mixer_.bus_volume_db(bus));
    return slider;
}

// Creates the controls in the order they are stacked in their columns. Apart from the close button
// of the privacy text, handlers are connected in ready(), so nothing set here reaches the game.
void PauseMenu::build() {
    root_ = add<eng::Control>("Menu");
    root_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* dim = root_->add<eng::ColorRect>("Dim");
    dim->set_color(DIM);
    dim->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);

    window_ = add_frame_panel(*root_, "Window", {WINDOW_POSITION, WINDOW_SIZE});
    auto* column = window_->add<eng::VBoxContainer>("Buttons");
    column->add_theme_constant_override("separation", 12);
    column->set_rect({{INNER, INNER}, {WINDOW_SIZE.x - 2 * INNER, WINDOW_SIZE.y - 2 * INNER}});
    auto* heading = column->add<eng::Label>("Heading");
    heading->set_text_key("esc_menu_title");
    heading->set_font_size(48);
    heading->set_color(TEXT_HIGH);
    heading->set_horizontal_alignment(eng::HAlign::CENTER);
    resume_ = add_button(*column, "Resume", "esc_menu_resume");
    main_menu_ = add_button(*column, "MainMenu", "esc_menu_main_menu");
    exit_ = add_button(*column, "Exit", "exit");
    compendium_ = add_button(*column, "CompendiumButton", "esc_menu_items");
    achievements_ = add_button(*column, "AchievementsButton", "esc_menu_achievements");
    music_vol_ = add_volume(*column, "MusicVol", "esc_menu_music", "Music");
    sfx_vol_ = add_volume(*column, "SFXVol", "esc_menu_sfx", "SFX");
    auto add_switch = [&](const char* name, const char* key) {
        auto* s = column->add<MenuSwitch>(name, key);
        s->add_to_group(MENU_BUTTON_GROUP);
        s->set_custom_minimum_size({WINDOW_SIZE.x - 2 * INNER, MenuButton::MIN_SIZE.y});
        return s;
    };
    windowed_ = add_switch("WindowedModeButton", "esc_menu_windowed");
    touch_ = add_switch("TouchControlButton", "esc_menu_touch_controls");
    crt_ = add_switch("CRTButton", "esc_menu_crt");

    privacy_options_ = add_frame_panel(*root_, "PrivacyOptions", {PRIVACY_POSITION, PRIVACY_SIZE});
    auto* privacy = privacy_options_->add<eng::VBoxContainer>("PrivacyColumn");
    privacy->add_theme_constant_override("separation", 12);
    privacy->set_rect({{INNER, INNER}, {PRIVACY_SIZE.x - 2 * INNER, PRIVACY_SIZE.y - 2 * INNER}});
    send_analytics_ = privacy->add<MenuSwitch>("SendAnalytics", "send_analytics");
    send_analytics_->add_to_group(MENU_BUTTON_GROUP);
    privacy_info_btn_ = privacy->add<MenuButton>("PrivacyInfoBtn", "analytics_info");
    privacy_info_btn_->add_to_group(MENU_BUTTON_GROUP);
    store_ = privacy->add<MenuButton>("WishlistButton", "store_page");
    store_->add_to_group(MENU_BUTTON_GROUP);
    // Without a store address the button stays in the column but hidden, so
    // _on_wishlist_button_pressed() isn't reached by a player with an empty address.
    store_->set_visible(!pages_.store.empty());

    privacy_info_ = add_frame_panel(*root_, "PrivacyInfo", {PRIVACY_INFO_POSITION, PRIVACY_INFO_SIZE});
    auto* text = privacy_info_->add<eng::Label>("PrivacyText");
    text->set_text_key("what_we_track_body");
    text->set_font_size(24);
    text->set_color(TEXT_LIGHT);
    text->set_autowrap(true);
    // The height leaves room for the close button: 460 - 3 * 32 - 64 = 300, so the text ends at y
    // 332 and the button starts at 460 - 32 - 56 = 372.
    text->set_rect({{INNER, INNER}, {PRIVACY_INFO_SIZE.x - 2 * INNER, PRIVACY_INFO_SIZE.y - 3 * INNER - 64}});
    auto* close = privacy_info_->add<MenuButton>("PrivacyCloseBtn", "close");
    close->set_custom_minimum_size({200, 56});
    close->set_position({INNER, PRIVACY_INFO_SIZE.y - INNER - 56});
    close->pressed.connect([this] { _on_privacy_close_btn_pressed(); }, this);
    privacy_info_->hide();
}

// ---- creation ------------------------------------------------------------------------------------

void PauseMenu::ready() {
    // Just one of the two switches is shown: touch controls on a mobile platform, the window mode
    // elsewhere.
    const bool mobile = platform_.is_mobile();
    windowed_->set_visible(!mobile);
    touch_->set_visible(mobile);
    SignalBus& bus = game_.signal_bus();
    bus.esc_menu_open_requested.connect([this] { show_menu(); }, this);
    bus.esc_menu_close_requested.connect([this] { hide_menu(); }, this);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    theme_.apply_state(*privacy_options_, ThemeManager::ACTIVE);
    theme_.apply_state(*privacy_info_, ThemeManager::ACTIVE);
    root_->set_mouse_filter(eng::MouseFilter::IGNORE);
    touch_->toggled.connect([this](bool on) { _on_touch_controls_toggled(on); }, this);
    // Taken before hide_menu() runs below, so that the first hiding returns the focus to the
    // control that had it when the menu was added.
    previous_focus_ = eng::ControlRef(dynamic_cast<eng::Control*>(tree()->input().focus()));
    // Set without a signal, because this only mirrors the present consent and is no choice by the
    // player.
    send_analytics_->set_button_pressed_no_signal(game_.game_manager().scribe_ok);
    windowed_->set_button_pressed_no_signal(platform_.window_mode() == eng::WindowMode::WINDOWED);
    // Unlike the other switches, this one is connected before its value is set: a change made here
    // runs _on_crt_button_toggled(), which announces the stored filter setting on the bus.
    crt_->toggled.connect([this](bool on) { _on_crt_button_toggled(on); }, this);
    crt_->set_button_pressed(game_.game_progress().crt_filter_enabled);
    // The menu starts closed through the same path as any later close. previous_state_ is still
    // empty here, so EXPLORE would be the fallback if the state were already ESC_MENU.
    hide_menu();

    // The group is looked up in the whole tree and may hold buttons of other screens, hence the
    // ancestor test. The sliders are not buttons and get the same sound separately below.
    for (eng::Node* n : tree()->get_nodes_in_group(MENU_BUTTON_GROUP)) {
        auto* b = dynamic_cast<eng::Button*>(n);
        if (!b || !is_ancestor_of(b)) continue;
        b->focus_entered.connect([this] { sounds_.focused(); }, this);
    }
    for (eng::HSlider* s : {music_vol_, sfx_vol_}) s->focus_entered.connect([this] { sounds_.focused(); }, this);
    resume_->pressed.connect([this] { _on_continue_pressed(); }, this);
    main_menu_->pressed.connect([this] { _on_restart_pressed(); }, this);
    exit_->pressed.connect([this] { _on_exit_pressed(); }, this);
    compendium_->pressed.connect([this] { _on_compendium_button_pressed(); }, this);
    achievements_->pressed.connect([this] { _on_achievements_button_pressed(); }, this);
    windowed_->toggled.connect([this](bool on) { _on_check_button_toggled(on); }, this);
    send_analytics_->toggled.connect([this](bool on) { _on_send_analytics_toggled(on); }, this);
    privacy_info_btn_->pressed.connect([this] { _on_privacy_info_btn_pressed(); }, this);
    store_->pressed.connect([this] { _on_wishlist_button_pressed(); }, this);
    // The volumes are read again, since the mixer may have changed after build(). Connecting the
    // handlers only afterwards keeps these two calls from writing back to the mixer.
    music_vol_->set_value(mixer_.bus_volume_db("Music"));
    sfx_vol_->set_value(mixer_.bus_volume_db("SFX"));
    music_vol_->value_changed.connect([this](double v) { _on_music_vol_changed(v); }, this);
    sfx_vol_->value_changed.connect([this](double v) { _on_sfx_vol_changed(v); }, this);

    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return dispatch_escape(ev); }, this);
}

// ---- open and close --------------------------------------------------------------------------------

bool PauseMenu::is_open() const {
    return is_visible();
}

// Leaves current_esc_state alone: the sender of esc_menu_open_requested sets it to ESC_MENU, as
// dispatch_escape() does, so that the next Escape closes the menu.
void PauseMenu::show_menu() {
    GameState& state = game_.game_manager().state;
    // Must be read before the next line overwrites it, or hide_menu() would restore ESC_MENU
    // itself.
    previous_state_ = state.current_state();
    state.set_current_state(State::ESC_MENU);
    set_visible(true);
    root_->show();
    // The old focus has to be noted before resume_ takes it below, and root_ has to be shown
    // before that, as a hidden control is not in the focus ring.
    previous_focus_ = eng::ControlRef(dynamic_cast<eng::Control*>(tree()->input().focus()));
    send_analytics_->set_button_pressed_no_signal(game_.game_manager().scribe_ok);
    resume_->grab_focus();
    // The root covers the full screen, so while open it stops mouse events from reaching the
    // screen beneath; hide_menu() sets it back to IGNORE.
    root_->set_mouse_filter(eng::MouseFilter::STOP);
    tree()->set_paused(true);
}

// Undoes show_menu() and also runs when the menu is not open, as in ready(). It sets
// current_esc_state itself, so callers that reset it too do no harm.
void PauseMenu::hide_menu() {
    set_visible(false);
    // Hidden controls leave the focus ring, so the direction actions cannot wander into the menu.
    root_->hide();
    GameManager& manager = game_.game_manager();
    manager.current_esc_state = ESCState::NONE;
    // The state is restored only if it is still ESC_MENU. If something else has changed it in the
    // meantime, the newer state stands.
    if (manager.state.current_state() == State::ESC_MENU)
        manager.state.set_current_state(previous_state_.value_or(State::EXPLORE));
    // Emptied so that a later close without an opening can't bring back a stale state.
    previous_state_.reset();
    // The remembered control may have been destroyed or hidden while the menu was open. Then
    // nothing is given the focus, and resume_ only lets go of it.
    if (eng::Control* c = previous_focus_.get(); c && c->is_visible_in_tree())
        c->grab_focus();
    else if (resume_->has_focus())
        resume_->release_focus();
    root_->set_mouse_filter(eng::MouseFilter::IGNORE);
    sounds_.arm();
    tree()->set_paused(false);
}

// ---- the escape dispatcher -------------------------------------------------------------------------

bool PauseMenu::dispatch_escape(eng::InputEvent& ev) {
    // Returning false leaves the event unhandled for others. That happens for other actions, while
    // loading, with a compendium open and on the title screen when there is nothing to close.
    if (!ev.is_action_pressed("esc_menu")) return false;
    GameManager& manager = game_.game_manager();
    if (manager.state.current_state() == State::LOADING) return false;
    // A compendium answers Escape itself: it closes alone, the menu stays.
    if (open_compendium()) return false;
    SignalBus& bus = game_.signal_bus();
    // One press undoes one thing. From NONE the first Escape opens the menu and sets ESC_MENU; the
    // second finds ESC_MENU, closes it and returns to NONE.
    switch (manager.current_esc_state) {
        case ESCState::WINDOW:
            bus.close_all_ui_requested.emit();
            bus.main_ui_window_focus.emit(GlobalEnums::MainUIwindow::DUNGEON);
            manager.current_esc_state = ESCState::NONE;
            break;
        case ESCState::ESC_MENU:
            bus.esc_menu_close_requested.emit();
            manager.current_esc_state = ESCState::NONE;
            break;
        case ESCState::LOOT_SWAP:
            bus.item_swap_cancelled.emit();
            manager.current_esc_state = ESCState::NONE;
            break;
        case ESCState::NONE:
            if (manager.current_screen() == Screen::TITLE) return false;
            bus.esc_menu_open_requested.emit();
            // Set after the signal, so the value holds whatever the listeners did to it while
            // opening.
            manager.current_esc_state = ESCState::ESC_MENU;
            break;
    }
    ev.set_handled();
    return true;
}

// ---- handlers --------------------------------------------------------------------------------------

void PauseMenu::_on_continue_pressed() {
    // Straight to the close, unannounced: a battle paused by the opening stays paused until the
    // player resumes it on the battle screen.
    game_.game_manager().current_esc_state = ESCState::NONE;
    hide_menu();
}

void PauseMenu::_on_restart_pressed() {
    (void)return_to_title();
}

// The steps run in order over several frames: unpause, close the menu, fade, save, and only then
// swap the screen. The old screen therefore remains in the tree until the save is done.
eng::Task<> PauseMenu::return_to_title() {
    eng::SceneTree* t = tree();
    t->set_paused(false);
    co_await eng::next_frame();
    hide_menu();
    SignalBus& bus = game_.signal_bus();
    co_await full_screen_fade(bus, FadeDirection::IN, TITLE_FADE);
    GameProgress& progress = game_.game_progress();
    progress.lastrun_displayed_stats = false;
    // The audio manager may be absent; the return to the title then goes on without changing the
    // track.
    if (AudioManager* audio = AudioManager::of(game_)) audio->play_track(MusicTrack::Id::TITLE);
    // Waits for the state of this moment to be on disk, also when a save was already running.
    co_await progress.save_game();
    bus.load_title_screen.emit();
    if (std::unique_ptr<eng::Node> title = scenes_.instantiate(TitleScreen::SCENE))
        replace_current_scene(*t, std::move(title));
}

void PauseMenu::_on_exit_pressed() {
    tree()->quit();
}

// Off means FULLSCREEN. ready() shows the switch as on only for WINDOWED, so every other window
// mode appears as off.
void PauseMenu::_on_check_button_toggled(bool on) {
    platform_.set_window_mode(on ? eng::WindowMode::WINDOWED : eng::WindowMode::FULLSCREEN);
}

// Changes the running game manager only and starts no save; show_menu() reads the value back at
// each opening.
void PauseMenu::_on_send_analytics_toggled(bool on) {
    game_.game_manager().scribe_ok = on;
}

// A toggle: a second press closes the text again, the same as its close button.
void PauseMenu::_on_privacy_info_btn_pressed() {
    privacy_info_->set_visible(!privacy_info_->is_visible());
}

void PauseMenu::_on_privacy_close_btn_pressed() {
    privacy_info_->hide();
}

// The signal goes out before the progress is updated, so a listener should use the argument and
// not crt_filter_enabled. The save is started and not waited for.
void PauseMenu::_on_crt_button_toggled(bool on) {
    game_.signal_bus().crt_toggle.emit(on);
    game_.game_progress().crt_filter_enabled = on;
    (void)game_.game_progress().save_game();
}

void PauseMenu::_on_touch_controls_toggled(bool on) {
    game_.signal_bus().toggle_touch_controls.emit(on);
}

void PauseMenu::_on_compendium_button_pressed() {
    open_compendium_scene(ITEM_COMPENDIUM_SCENE);
}

void PauseMenu::_on_achievements_button_pressed() {
    open_compendium_scene(ACHIEVEMENT_COMPENDIUM_SCENE);
}

void PauseMenu::_on_wishlist_button_pressed() {
    platform_.open_url(pages_.store);
}

void PauseMenu::_on_music_vol_changed(double db) {
    mixer_.set_bus_volume_db("Music", static_cast<float>(db));
}

void PauseMenu::_on_sfx_vol_changed(double db) {
    mixer_.set_bus_volume_db("SFX", static_cast<float>(db));
}

// ---- compendiums -----------------------------------------------------------------------------------

Compendium* PauseMenu::open_compendium() const {
    // The token is tested first because compendium_shown_ is a plain pointer that dangles once the
    // compendium is gone. The cast back holds because only open_compendium_scene() sets that
    // pointer. One already queued for deletion counts as closed, so a new one can be opened before
    // the old one is deleted.
    if (compendium_life_.expired()) return nullptr;
    auto* c = static_cast<Compendium*>(compendium_shown_);
    return c->is_queued_for_deletion() ? nullptr : c;
}

void PauseMenu::open_compendium_scene(const char* path) {
    // A second request while a compendium is open is ignored. A scene that can't be made or is no
    // Compendium is dropped below without touching the stored pointer.
    if (open_compendium()) return;
    std::unique_ptr<eng::Node> scene = scenes_.instantiate(path);
    auto* compendium = dynamic_cast<Compendium*>(scene.get());
    if (!compendium) return;
    // Signal, pointer and life token are all set before add_child(), which takes the ownership, so
    // the menu already tracks the compendium when it enters the tree.
    compendium->closed.connect([this] { on_compendium_closed(); }, this);
    compendium_shown_ = compendium;
    compendium_life_ = compendium->life_token();
    add_child(std::move(scene));
}

void PauseMenu::on_compendium_closed() {
    // This runs from the compendium's own signal, so deletion is queued; destroying it here would
    // pull the object from under its own call.
    if (Compendium* c = open_compendium()) c->queue_free();
    resume_->grab_focus();
}

}  // namespace game
