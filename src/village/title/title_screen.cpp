/*
 * Builds the title's controls in the constructor and brings them to life in ready(), which loads
 * the save, connects the handlers and starts the drifting scenery. One frame later the save
 * decides whether Continue is usable and which button gets the focus. New game and Continue both
 * disable the menu, prepare the managers for a run, wait out their fades and meet in hand_over(),
 * which loads the main game screen once. With a save on disk, New game first goes through a dialog
 * whose cancel option restores the menu.
 */
#include "village/title/title_screen.hpp"

#include <filesystem>

#include "audio/audio_manager.hpp"
#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/services/font_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/platform.hpp"
#include "engine/progress_bar.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};
constexpr eng::Color TEXT_LIGHT{0, 1, 1, 1};
// Centred on the 1920x1080 canvas: 660 + 600 + 660 = 1920 across and 260 + 560 + 260 = 1080 down.
constexpr eng::Vec2 WINDOW_POSITION{660, 260};
constexpr eng::Vec2 WINDOW_SIZE{600, 560};
constexpr eng::Vec2 TRACK_POSITION{40, 860};
constexpr eng::Vec2 TRACK_SIZE{640, 180};
// The explanation sits above the switch it explains: it ends at 520 + 320 = 840, 20 short of the
// track window at 860.
constexpr eng::Vec2 WHAT_WE_TRACK_POSITION{40, 520};
constexpr eng::Vec2 WHAT_WE_TRACK_SIZE{640, 320};
constexpr eng::Vec2 STORE_POSITION{1480, 960};
constexpr eng::Vec2 INFO_VILLAGE_SIZE{480, 240};
constexpr float PANEL_MARGIN = 12;
constexpr float INNER = 24;

eng::NinePatchRect* add_panel(eng::Control& parent, std::string name, eng::Vec2 at, eng::Vec2 size) {
    auto* panel = parent.add<eng::NinePatchRect>(std::move(name));
    panel->set_texture(TitleScreen::PANEL_PICTURE);
    panel->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    panel->set_rect({at, size});
    return panel;
}

// An empty `key` leaves the text unset, for a caller that sets a plain text itself, as the
// population figure does. The label ignores the mouse.
eng::Label* add_label(eng::Control& parent, std::string name, std::string key, int size, eng::Color color) {
    auto* label = parent.add<eng::Label>(std::move(name));
    if (!key.empty()) label->set_text_key(std::move(key));
    label->set_font_size(size);
    label->set_color(color);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

// The error_code overload makes a failed query count as "no save" instead of throwing.
bool save_exists() {
    std::error_code ec;
    return std::filesystem::exists(GameProgress::save_path(), ec);
}

}  // namespace

// ---- the village information panel --------------------------------------------------------------

InfoVillage::InfoVillage(Game& game) : eng::Control("InfoVillage"), game_(game) {
    set_custom_minimum_size(INFO_VILLAGE_SIZE);
    auto* column = add<eng::VBoxContainer>("ContinueStats");
    column->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    population_ = add_label(*column, "StatPopulation", "", 28, TEXT_LIGHT);
    population_->set_text("0");
    research_ = column->add<eng::RichTextLabel>("StatResearch");
    research_->set_font_size(28);
    research_->set_custom_minimum_size({INFO_VILLAGE_SIZE.x, 40});
    unlock_bar_ = column->add<eng::ProgressBar>("UnlockBar");
    unlock_bar_->set_custom_minimum_size({INFO_VILLAGE_SIZE.x, 24});
}

void InfoVillage::ready() {
    SignalBus& bus = game_.signal_bus();
    bus.save_game_loaded.connect(
        [this] {
            // The figure shown is one less than the stored population: 5 stored gives 4 rescued.
            show(game_.game_progress().v1_population - 1, game_.reward_unlocks().get_item_unlock_progress().unlocked);
        },
        this);
    bus.save_game_deleted.connect([this] { show(0, 0); }, this);
}

// The callers pass only the counts; the total is asked for afresh on each call, so text and bar
// agree. With 3 of 12 unlocked the text reads 3/12, the 3 in yellow, and the bar stands at 3 in a
// range of 0 to 12.
void InfoVillage::show(std::int64_t rescued, int unlocked) {
    const int total = game_.reward_unlocks().get_item_unlock_progress().total;
    population_->set_text(std::to_string(rescued));
    research_->set_text("[color=YELLOW]" + std::to_string(unlocked) + "[/color]/" + std::to_string(total));
    unlock_bar_->set_range(0, total);
    unlock_bar_->set_value(unlocked);
}

// ---- building ----------------------------------------------------------------------------------------

TitleScreen::TitleScreen(Game& game, ThemeManager& theme, eng::Platform& platform, WebPages pages)
    : eng::Control("TitleScreen"),
      game_(game),
      theme_(theme),
      platform_(platform),
      pages_(std::move(pages)),
      sounds_(game.audio()) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    build_scenery();
    build_window();
    // Added after the scenery and the window. It spans the whole screen, so it must ignore the
    // mouse to leave the buttons usable. The group is how ask_before_new_game() looks for a place
    // to put its dialog.
    dialog_canvas_ = add<eng::Control>("OverlayMessageCanvas");
    dialog_canvas_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    dialog_canvas_->set_mouse_filter(eng::MouseFilter::IGNORE);
    dialog_canvas_->add_to_group(DIALOG_CANVAS_GROUP);
}

// Each layer reaches from its own y to the bottom of the canvas: "Above", at 760, is 320 high. A
// tiled layer is 2560 + 1920 = 4480 wide.
void TitleScreen::build_scenery() {
    auto layer = [this](const char* name, const char* picture, eng::Vec2 at, bool tiled) {
        auto* rect = add<eng::TextureRect>(name);
        rect->set_texture(picture);
        rect->set_stretch_mode(tiled ? eng::StretchMode::TILE : eng::StretchMode::KEEP);
        rect->set_mouse_filter(eng::MouseFilter::IGNORE);
        // Twice the wrap width, so a layer drifting right never shows its left edge.
        rect->set_rect({at, {tiled ? DRIFT_WRAP + eng::Renderer::CANVAS_W : eng::Renderer::CANVAS_W, 1080 - at.y}});
        return rect;
    };
    layer("Sky", SKY_PICTURE, {0, 0}, true);
    // At x = -2560 a width of 4480 ends exactly at the right edge, 1920. The layer can then move
    // right by up to 2560 before its left edge would come into view, which is the room drift()
    // uses.
    clouds_ = layer("Clouds", CLOUDS_PICTURE, {-DRIFT_WRAP, 60}, true);
    birds_ = layer("Birds", BIRDS_PICTURE, {-DRIFT_WRAP, 260}, true);
    // Clouds and birds are strips, so the height down to the bottom of the canvas that layer()
    // gave them is cut here; the width stays the same.
    clouds_->set_size({DRIFT_WRAP + eng::Renderer::CANVAS_W, 256});
    birds_->set_size({DRIFT_WRAP + eng::Renderer::CANVAS_W, 128});
    above_ = layer("Above", ABOVE_PICTURE, {0, 760}, true);
}

MenuButton* TitleScreen::add_menu_button(eng::Control& parent, std::string name, std::string key) {
    auto* b = parent.add<MenuButton>(std::move(name), std::move(key));
    // Membership is what gives a button its focus sound: ready() goes through this group.
    b->add_to_group(START_BUTTON_GROUP);
    return b;
}

// Everything but the scenery and the dialog canvas hangs under `window_canvas_`, so a single fade
// of that control takes the menu, the analytics panels and the store button together. The scenery
// stays visible behind it.
void TitleScreen::build_window() {
    window_canvas_ = add<eng::Control>("WindowCanvas");
    window_canvas_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    window_canvas_->set_mouse_filter(eng::MouseFilter::IGNORE);

    window_container_ = add_panel(*window_canvas_, "WindowContainer", WINDOW_POSITION, WINDOW_SIZE);
    auto* name = add_label(*window_container_, "GameName", "title_game_name", 64, TEXT_HIGH);
    name->set_rect({{INNER, INNER}, {WINDOW_SIZE.x - 2 * INNER, 96}});
    name->set_horizontal_alignment(eng::HAlign::CENTER);
    auto* menu = window_container_->add<eng::VBoxContainer>("MenuContainer");
    menu->add_theme_constant_override("separation", 24);
    // Centres the column in the window. It ends at 160 + 360 = 520, which leaves 40 below it.
    menu->set_rect({{(WINDOW_SIZE.x - MenuButton::MIN_SIZE.x) / 2, 160}, {MenuButton::MIN_SIZE.x, 360}});
    menu_ = menu;
    new_game_ = add_menu_button(*menu, "new_game_button", "new_game");
    continue_ = add_menu_button(*menu, "continue_button", "continue");
    exit_ = add_menu_button(*menu, "exit_button", "exit");

    track_window_ = add_panel(*window_canvas_, "TrackWindow", TRACK_POSITION, TRACK_SIZE);
    auto* row = track_window_->add<eng::HBoxContainer>("TrackRow");
    row->add_theme_constant_override("separation", 16);
    row->set_rect({{INNER, INNER}, {TRACK_SIZE.x - 2 * INNER, TRACK_SIZE.y - 2 * INNER}});
    send_analytics_ = row->add<MenuSwitch>("SendAnalytics", "send_analytics");
    info_button_ = row->add<MenuButton>("AnalyticInfoButton", "analytics_info");
    info_button_->set_custom_minimum_size({200, MenuButton::MIN_SIZE.y});

    what_we_track_ = add_panel(*window_canvas_, "WhatWeTrack", WHAT_WE_TRACK_POSITION, WHAT_WE_TRACK_SIZE);
    auto* body = add_label(*what_we_track_, "WhatWeTrackText", "what_we_track_body", 26, TEXT_LIGHT);
    body->set_autowrap(true);
    body->set_rect({{INNER, INNER}, {WHAT_WE_TRACK_SIZE.x - 2 * INNER, WHAT_WE_TRACK_SIZE.y - 2 * INNER}});
    what_we_track_->hide();

    store_ = window_canvas_->add<MenuButton>("WishlistButton", "store_page");
    store_->set_position(STORE_POSITION);
    // This button is not made by add_menu_button(), so it joins the group here to get the focus
    // sound too.
    store_->add_to_group(START_BUTTON_GROUP);
    // Without a store address there is nothing to open, so the button is not shown.
    store_->set_visible(!pages_.store.empty());

    // The village-choice panel: Continue goes straight to the forest village, so it stays hidden.
    auto* choice = window_canvas_->add<eng::Control>("VillageChoice");
    choice->hide();
    choose_label_ = add_label(*choice, "ChooseLabel", "choose_village", 32, TEXT_HIGH);
    footer_controls_ = add_label(*choice, "FooterControls", "key_hint_interact", 24, TEXT_LIGHT);
    choice->add<InfoVillage>(game_);
}

// ---- entering the tree -------------------------------------------------------------------------------

void TitleScreen::ready() {
    game_.fonts().set_locale("cmn");
    game_.audio().music_fade_in(MUSIC_OPEN);
    GameProgress& progress = game_.game_progress();
    // The file is read only when no save data is in memory. The result can be dropped because
    // continue_allowed() checks the file and the progress itself; the load must still come before
    // focus_after_entry().
    if (progress.save_data.empty()) (void)progress.load_game();
    theme_.set_active_theme("default");
    theme_.apply_state(*window_container_, ThemeManager::ACTIVE);
    theme_.apply_state(*track_window_, ThemeManager::ACTIVE);
    theme_.apply_state(*what_we_track_, ThemeManager::ACTIVE);
    theme_.apply_state(*store_, ThemeManager::ACTIVE);
    // Shows the stored consent without the toggled signal, which is left to changes made by the
    // player.
    send_analytics_->set_button_pressed_no_signal(game_.game_manager().scribe_ok);
    choose_label_->set_modulate({1, 1, 1, 0});
    footer_controls_->set_modulate({1, 1, 1, 0});
    window_canvas_->set_modulate({1, 1, 1, 0});
    stepped_fade(*window_canvas_, game_.c_pan(), 0, 1, WINDOW_FADE);

    // Up and down run New game, Continue, Exit. Both ends point at themselves, so the focus stops
    // there instead of wrapping or leaving the menu.
    new_game_->set_focus_neighbour(eng::FocusNeighbour::TOP, new_game_);
    new_game_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, continue_);
    continue_->set_focus_neighbour(eng::FocusNeighbour::TOP, new_game_);
    continue_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, exit_);
    exit_->set_focus_neighbour(eng::FocusNeighbour::TOP, continue_);
    exit_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, exit_);
    for (eng::Node* n : tree()->get_nodes_in_group(START_BUTTON_GROUP)) {
        auto* b = dynamic_cast<eng::Button*>(n);
        // The group is looked up in the whole tree, so buttons that belong to another screen are
        // passed over.
        if (!b || !is_ancestor_of(b)) continue;
        b->focus_entered.connect([this] { sounds_.focused(); }, this);
    }
    new_game_->pressed.connect([this] { _on_new_game_pressed(); }, this);
    continue_->pressed.connect([this] { _on_continue_pressed(); }, this);
    exit_->pressed.connect([this] { _on_exit_pressed(); }, this);
    send_analytics_->toggled.connect([this](bool on) { _on_send_analytics_toggled(on); }, this);
    info_button_->pressed.connect([this] { _on_analytic_info_pressed(); }, this);
    store_->pressed.connect([this] { _on_wishlist_button_pressed(); }, this);

    game_.game_manager().set_current_screen(Screen::TITLE);
    (void)drift(clouds_, CLOUD_STEP);
    (void)drift(birds_, BIRD_STEP);
    SignalBus& bus = game_.signal_bus();
    bus.esc_menu_close_requested.emit();
    if (platform_.is_mobile()) bus.toggle_touch_controls.emit(true);
    (void)focus_after_entry();
}

// Endless loop that moves a layer 8 to the right at each step. A full wrap takes 2560 / 8 = 320
// steps: 240 s for the clouds at 0.75 s a step, 720 s for the birds at 2.25 s. The jump subtracts
// the wrap width rather than resetting to the start, so the overshoot is kept: 8 becomes -2552.
eng::Task<> TitleScreen::drift(eng::Control* layer, double every) {
    for (;;) {
        co_await eng::wait_pausable(every);
        eng::Vec2 at = layer->position();
        at.x += DRIFT;
        // The layer starts one wrap to the left of the screen (its tiles cover the gap a drift
        // opens), so passing the wrap width from there means passing 0.
        if (at.x > 0) at.x -= DRIFT_WRAP;
        layer->set_position(at);
    }
}

// The rule has to be applied before the focus is given, since Continue's disabled state decides
// who gets it. The wait lets ready() finish first.
eng::Task<> TitleScreen::focus_after_entry() {
    co_await eng::next_frame();
    apply_continue_rule();
    if (continue_->is_disabled())
        new_game_->grab_focus();
    else
        continue_->grab_focus();
}

// Both conditions are needed: a save left before the end of the tutorial floor cannot be
// continued, and neither can progress held in memory without a file.
bool TitleScreen::continue_allowed() const {
    return save_exists() && game_.game_progress().tutorial_floor_complete;
}

void TitleScreen::apply_continue_rule() {
    continue_->set_available(continue_allowed());
}

// Enabling here takes no account of the save, so it must be followed by apply_continue_rule(). The
// analytics and store controls are not touched.
void TitleScreen::set_menu_enabled(bool enabled) {
    new_game_->set_disabled(!enabled);
    continue_->set_disabled(!enabled);
    exit_->set_disabled(!enabled);
}

// ---- the menu ----------------------------------------------------------------------------------------

void TitleScreen::_on_new_game_pressed() {
    new_game_->release_focus();
    // Disabled before any fade or dialog begins, so a second press cannot start another run
    // meanwhile.
    set_menu_enabled(false);
    if (!save_exists()) {
        (void)load_new_game();
        return;
    }
    ask_before_new_game();
}

void TitleScreen::ask_before_new_game() {
    // New game has already let go of the focus; this releases whatever other control may hold it
    // now, so that none behind the dialog keeps it.
    if (eng::Control* focused = dynamic_cast<eng::Control*>(tree()->input().focus())) focused->release_focus();
    stepped_fade(*menu_, game_.c_pan(), 1, 0, MENU_FADE);
    // Any canvas in the group will do, the first one found being used; the screen's own is the
    // fallback.
    eng::Node* canvas = tree()->get_first_node_in_group(DIALOG_CANVAS_GROUP);
    if (!canvas) canvas = dialog_canvas_;
    // The cast relies on add_child() returning the node it was given.
    auto* dialog = static_cast<OverlayMessage*>(canvas->add_child(std::make_unique<OverlayMessage>(game_, theme_)));
    dialog->set_message_title("newgame_confirm_title");
    auto picture = std::make_unique<eng::TextureRect>("deletesave");
    picture->set_texture(DELETE_SAVE_PICTURE);
    picture->set_custom_minimum_size({128, 96});
    picture->set_mouse_filter(eng::MouseFilter::IGNORE);
    dialog->set_slot_scene(std::move(picture));
    dialog->add_option("newgame_confirm_delete", [this] { (void)load_new_game(); });
    dialog->add_option("newgame_confirm_cancel", [this] { cancel_new_game(); });
    dialog->set_message_array({"newgame_confirm_body"});
}

// Undoes what the press did. All three buttons are enabled first and the rule comes after, because
// it may have to turn Continue off again, for instance with a save whose tutorial floor is
// unfinished.
void TitleScreen::cancel_new_game() {
    new_game_->set_disabled(false);
    exit_->set_disabled(false);
    continue_->set_disabled(false);
    apply_continue_rule();
    stepped_fade(*menu_, game_.c_pan(), 0, 1, MENU_FADE);
    (void)focus_new_game_at_frame_end();
}

// Waits a frame so that the dialog option's handler has returned before the focus moves.
eng::Task<> TitleScreen::focus_new_game_at_frame_end() {
    co_await eng::next_frame();
    new_game_->grab_focus();
}

// All changes to the game's state come before the wait, so they are complete when hand_over()
// loads the main screen 1 s later.
eng::Task<> TitleScreen::load_new_game() {
    GameManager& manager = game_.game_manager();
    manager.set_hero();
    game_.game_progress().new_game();
    // The quest manager holds these apart from the progress, and those of the old game must not
    // carry over.
    game_.quest_manager().unclaimed_quests.clear();
    manager.new_run();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    stepped_fade(*window_canvas_, game_.c_pan(), 1, 0, WINDOW_FADE);
    co_await eng::wait(WINDOW_FADE);
    hand_over();
}

void TitleScreen::_on_continue_pressed() {
    continue_->release_focus();
    set_menu_enabled(false);
    (void)continue_game();
}

// Keeps the saved progress and only starts a new run in each manager. The steps overlap: the menu
// fades until 0.5 s, the "Above" layer from 0.5 to 1.5 s, the window from 1 to 2 s, and the
// hand-over comes at 2 s.
eng::Task<> TitleScreen::continue_game() {
    game_.analytics().write_session_start();
    GameManager& manager = game_.game_manager();
    manager.set_hero();
    manager.new_run();
    game_.game_progress().new_run();
    game_.quest_manager().new_run();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    stepped_fade(*menu_, game_.c_pan(), 1, 0, MENU_FADE);
    co_await eng::wait(MENU_FADE);
    menu_->hide();
    // go_to_village, then load_village(FOREST).
    stepped_fade(*above_, game_.c_pan(), 1, 0, ABOVE_FADE);
    co_await eng::wait(VILLAGE_AFTER_ABOVE);
    // Must be set before hand_over(), so that the main screen is loaded with the village already
    // chosen.
    manager.current_village = GlobalEnums::Village::FOREST;
    // of() can yield null, and then the music is left alone. The 1 s fade matches the window's, so
    // both end together.
    if (AudioManager* audio = AudioManager::of(game_)) audio->music_fade_out(MUSIC_CLOSE);
    stepped_fade(*window_canvas_, game_.c_pan(), 1, 0, WINDOW_FADE);
    co_await eng::wait(WINDOW_FADE);
    hand_over();
}

// Common end of both starts. The flag is never cleared, as the screen is about to be freed;
// without it a second call would load the main screen twice.
void TitleScreen::hand_over() {
    if (handed_over_) return;
    handed_over_ = true;
    game_.dungeon_screens().load_main_with_dungeon_map(MAIN_GAME_SCREEN, GameManager::DEFAULT_DUNGEON_MAP);
    // The loader frees the screen it replaces; the title is not one of its screens, so it goes itself.
    queue_free();
}

void TitleScreen::_on_exit_pressed() {
    tree()->quit();
}

void TitleScreen::_on_send_analytics_toggled(bool on) {
    // ready() reads the same flag back, which is how the switch shows the choice when the title is
    // opened again.
    game_.game_manager().scribe_ok = on;
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
}

void TitleScreen::_on_analytic_info_pressed() {
    // The same button opens and closes the explanation.
    what_we_track_->set_visible(!what_we_track_->is_visible());
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
}

void TitleScreen::_on_wishlist_button_pressed() {
    platform_.open_url(pages_.store);
}

}  // namespace game
