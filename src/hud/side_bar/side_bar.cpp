/*
 * Builds the character and equipment windows in the constructor, then keeps them current from the
 * game's signals and a poll in process(). A window focus signal goes to both focus_character() and
 * focus_equipment(), so at most one window lights up, and a signal for some third window puts both
 * in the background. The panel visibility signal shows or hides the contents of both windows
 * through fading_panels() while their frames stay.
 */
#include "hud/side_bar/side_bar.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "engine/texture_rect.hpp"
#include "engine/tween.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/level/level_panel.hpp"
#include "hud/side_bar/side_bar_panel.hpp"
#include "hud/stats/change_label.hpp"
#include "hud/stats/stat_fly_out.hpp"
#include "hud/stats/stats_display.hpp"
#include "ui/q_control.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using Window = GlobalEnums::MainUIwindow;
constexpr eng::Color YELLOW{1, 1, 0, 1};

// Walks the tree depth first, a parent before its children, so `out` keeps tree order and its
// front is the button that focus_equipment() gives the focus to. A node that is no Control is not
// listed, but its children are still searched, as are those of a button already found.
void collect_bag_buttons(eng::Node* node, std::vector<eng::Control*>& out) {
    for (const auto& child : node->children()) {
        if (auto* c = dynamic_cast<eng::Control*>(child.get()); c && c->is_in_group(SideBar::BAG_BUTTON_GROUP))
            out.push_back(c);
        collect_bag_buttons(child.get(), out);
    }
}

eng::TextureRect* add_icon(eng::Control* row, const char* name, const char* picture) {
    auto* icon = row->add<eng::TextureRect>(name);
    icon->set_texture(picture);
    icon->set_v_size_flags(eng::SIZE_SHRINK_CENTER);
    icon->set_mouse_filter(eng::MouseFilter::IGNORE);
    return icon;
}

}  // namespace

SubWindowPanel::SubWindowPanel(std::string name)
    : FramedPanel(std::move(name), SideBar::WINDOW_PICTURE, SideBar::WINDOW_MARGIN) {
    set_focus_mode(eng::FocusMode::ALL);
    set_theme_type_variation(VARIATION);
    focus_entered.connect([this] { set_theme_type_variation(FOCUS_VARIATION); }, this);
    focus_exited.connect([this] { set_theme_type_variation(VARIATION); }, this);
}

SideBar::SideBar(Game& game, ThemeManager& theme, const SceneCatalogue& scenes)
    : VBoxContainer("SideBar"), game_(game), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    add_theme_constant_override("separation", SEPARATION);
    build_character_window(scenes);
    build_equipment_window(scenes);
    // The two windows share the bar's height, so neither shrinks to a bare frame while it waits for its contents.
    for (FramedPanel* window : {character_window_, equipment_window_}) {
        window->set_v_size_flags(eng::SIZE_EXPAND_FILL);
        theme_.apply_state(*window, ThemeManager::INACTIVE);
    }

    // Connected after both windows are built, since the handlers use the panels, the bag and
    // gold_change_ without waiting for them.
    SignalBus& bus = game_.signal_bus();
    bus.main_ui_window_focus.connect([this](Window w) { on_main_ui_window_focus(w); }, this);
    bus.set_character_panel_info_visible.connect([this](bool v) { on_set_character_panel_info_visible(v); }, this);
    bus.gold_gain.connect([this](int n) { gold_change_->show_change(n, true); }, this);
    bus.gold_loss.connect([this](int n) { gold_change_->show_change(n, false); }, this);
}

SideBar::~SideBar() = default;

void SideBar::build_character_window(const SceneCatalogue&) {
    character_window_ = add<FramedPanel>("CharacterWindow", WINDOW_PICTURE, WINDOW_MARGIN);
    character_window_->set_material(std::make_shared<eng::Material>());
    auto* row = character_window_->set_content<eng::HBoxContainer>("Panels");
    row->add_theme_constant_override("separation", SEPARATION);
    row->set_mouse_filter(eng::MouseFilter::IGNORE);

    level_container_ = row->add<SideBarPanel>(
        game_, theme_, SideBarPanel::LEVEL,
        SideBarPanel::make_flyout(SideBarPanel::LEVEL, "level_flyout_title", "level_flyout_desc"));
    level_panel_ = level_container_->set_content<LevelPanel>(game_);

    gold_container_ =
        row->add<SideBarPanel>(game_, theme_, SideBarPanel::GOLD,
                               SideBarPanel::make_flyout(SideBarPanel::GOLD, "gold_flyout_title", "gold_flyout_desc"));
    auto* purse = gold_container_->set_content<eng::VBoxContainer>("Purse");
    // The contents let the pointer through, so that hovering over the icons' rows counts for the
    // panel around them, whose filter is STOP in the background.
    purse->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* gold_row = purse->add<eng::HBoxContainer>("GoldRow");
    gold_row->set_mouse_filter(eng::MouseFilter::IGNORE);
    add_icon(gold_row, "GoldIcon", GOLD_ICON);
    gold_amount_ = gold_row->add<QLabel>("GoldAmount");
    gold_change_ = gold_row->add<ChangeLabel>("GoldChange");
    auto* sp_row = purse->add<eng::HBoxContainer>("SpRow");
    sp_row->set_mouse_filter(eng::MouseFilter::IGNORE);
    add_icon(sp_row, "SpIcon", SP_ICON);
    sp_amount_ = sp_row->add<QLabel>("SpAmount");

    // Filled before it is handed over: the move into the panel below leaves stat_flyout empty.
    auto stat_flyout = SideBarPanel::make_flyout(SideBarPanel::STATS);
    auto* stat_title = stat_flyout->body()->add<QLabel>("Title");
    stat_title->set_text_key("stats_flyout_title");
    stat_title->set_color(YELLOW);
    stat_flyout->body()->add<StatFlyOut>(game_);
    stats_container_ = row->add<SideBarPanel>(game_, theme_, SideBarPanel::STATS, std::move(stat_flyout));
    stats_display_ = stats_container_->set_content<StatsDisplay>(game_, ContainerRole::side_bar);

    // The same modes focus_character(false) sets, so the panels answer to hovering before the
    // first focus signal arrives.
    for (SideBarPanel* panel : {level_container_, gold_container_, stats_container_}) {
        panel->set_focus_mode(eng::FocusMode::NONE);
        panel->set_mouse_filter(eng::MouseFilter::STOP);
    }
}

void SideBar::build_equipment_window(const SceneCatalogue& scenes) {
    equipment_window_ = add<FramedPanel>("EquipmentWindow", WINDOW_PICTURE, WINDOW_MARGIN);
    equipment_window_->set_material(std::make_shared<eng::Material>());
    auto* holder = equipment_window_->set_content<eng::VBoxContainer>("BagHolder");
    holder->set_mouse_filter(eng::MouseFilter::IGNORE);
    std::unique_ptr<eng::Node> bag = scenes.has(ITEM_BAG_SCENE) ? scenes.instantiate(ITEM_BAG_SCENE) : nullptr;
    // A null bag and a scene whose root is no Control both fail this cast and get the placeholder;
    // in the second case `bag` still owns the node and frees it on return.
    if (dynamic_cast<eng::Control*>(bag.get())) {
        item_bag_ = static_cast<eng::Control*>(holder->add_child(std::move(bag)));
    } else {
        // Where the bag stands until its scene is added to the catalogue.
        item_bag_ = holder->add<QControl>("ItemBag");
        item_bag_->set_custom_minimum_size({0, 48});
    }
    // A snapshot of raw pointers: a button added to the bag later is not in it, and the buttons in
    // it must live as long as focus signals are handled.
    collect_bag_buttons(item_bag_, bag_buttons_);
}

// Reads both amounts anew each frame, so they need no signal; the gold signals drive the change
// label beside the amount.
void SideBar::process(double) {
    const GameProgress& progress = game_.game_progress();
    gold_amount_->set_text(std::to_string(progress.v1_gold));
    sp_amount_->set_text(std::to_string(progress.v1_sp));
}

// The character window goes first, so on a move to the equipment window its panels have released
// the focus before a bag button grabs it.
void SideBar::on_main_ui_window_focus(Window window) {
    focus_character(window == Window::CHARACTER);
    focus_equipment(window == Window::EQUIPMENT);
}

void SideBar::focus_character(bool mine) {
    // Written on gaining the focus and left alone on losing it, so a window losing the focus does
    // not overwrite the state.
    if (mine) game_.game_manager().current_esc_state = GameState::ESCState::WINDOW;
    theme_.apply_state(*character_window_, mine ? ThemeManager::ACTIVE : ThemeManager::INACTIVE);
    for (SideBarPanel* panel : {level_container_, gold_container_, stats_container_}) {
        if (!mine) panel->release_focus();
        panel->set_focus_mode(mine ? eng::FocusMode::ALL : eng::FocusMode::NONE);
        // With the window focused only the keyboard opens the fly-outs; in the background the pointer does.
        panel->set_mouse_filter(mine ? eng::MouseFilter::IGNORE : eng::MouseFilter::STOP);
    }
    // Comes last, because the panel's focus mode is NONE until the loop has set it to ALL.
    if (mine) level_container_->grab_focus();
}

void SideBar::focus_equipment(bool mine) {
    if (mine) game_.game_manager().current_esc_state = GameState::ESCState::WINDOW;
    theme_.apply_state(*equipment_window_, mine ? ThemeManager::ACTIVE : ThemeManager::INACTIVE);
    for (eng::Control* button : bag_buttons_) {
        theme_.apply_state(*button, mine ? ThemeManager::ACTIVE : ThemeManager::INACTIVE);
        if (!mine) button->release_focus();
        // The group is read at each focus signal, so a slot locked or unlocked in between gets its
        // new focus mode here at the next one.
        const bool usable = mine && !button->is_in_group(DISABLED_SLOT_GROUP);
        button->set_focus_mode(usable ? eng::FocusMode::ALL : eng::FocusMode::NONE);
    }
    // A locked first slot refuses the focus, and then nothing in the bag has it.
    if (mine && !bag_buttons_.empty()) bag_buttons_.front()->grab_focus();
}

std::vector<eng::Control*> SideBar::fading_panels() const {
    return {level_container_, gold_container_, stats_container_, item_bag_};
}

// Showing restarts the fade from full transparency, even for panels already visible; hiding takes
// effect at once.
void SideBar::on_set_character_panel_info_visible(bool value) {
    const std::vector<eng::Control*> panels = fading_panels();
    for (eng::Control* panel : panels)
        if (!panel) return;
    // A running fade would go on writing modulate, so it is stopped first. Hiding halfway through
    // a fade leaves the panels part transparent, which does no harm: the next show sets their
    // alpha back to 0.
    if (fade_) fade_->kill();
    fade_.reset();
    for (eng::Control* panel : panels) {
        panel->set_visible(value);
        if (value) panel->set_modulate({1, 1, 1, 0});
    }
    if (!value) return;
    fade_ = eng::create_tween(this);
    // The four panels fade together within FADE_SECONDS, 0.5 s in all; one after another they
    // would take 2 s.
    fade_->set_parallel(true);
    for (eng::Control* panel : panels)
        fade_
            ->tween_property(static_cast<eng::CanvasItem*>(panel), &eng::CanvasItem::modulate,
                             &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1}, FADE_SECONDS)
            .set_snap(FADE_SNAP);
}

}  // namespace game
