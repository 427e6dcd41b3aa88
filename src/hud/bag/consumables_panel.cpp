/*
 * Shows the counts of four consumables in a grid built from one table, and keeps them current by
 * listening to the signal bus. The constructor builds an entry per table row and connects the
 * signals; ready gives the panel its inactive look and the first counts. refresh_counts reads the
 * hero's inventory afresh on each call, so no count is stored here apart from the label text.
 * Window focus switches the entries between keyboard focus and mouse hover, and the visibility
 * signal fades the grid in.
 */
#include "hud/bag/consumables_panel.hpp"

#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/signal_bus.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using Kind = GlobalEnums::ConsumableItem;

// Holds what differs between entries; the constructor supplies what they share. The role is a
// reference, so the object it names must have static storage for the table to be constexpr.
struct EntrySpec {
    Kind kind;
    const WindowSubFrameRole& role;  // names the entry and its fly-out
    const char* icon;
    const char* count;
    int frame;  // of the icon sheet
    const char* title_key;
    const char* description_key;
};
// Row i fills entries_[i] and takes the next grid cell, so this order is both the order entries()
// returns and the one on screen: potion and key above, torch and portal below.
constexpr std::array<EntrySpec, 4> ENTRIES{{
    {Kind::HEALING_POTION, SideBarPanel::HEALTH_POTION, "HealthPotionIcon", "HealthPotionCountLabel", 0,
     "consumable_potion_name", "consumable_potion_description"},
    {Kind::BASIC_KEY, SideBarPanel::BASIC_KEY, "BasicKeyIcon", "BasicKeyCountLabel", 1, "consumable_key_name",
     "consumable_key_description"},
    {Kind::EXTRA_TORCH, SideBarPanel::TORCH, "TorchIcon", "TorchCountLabel", 2, "consumable_torch_name",
     "consumable_torch_description"},
    {Kind::PORTAL, SideBarPanel::PORTAL, "PortalIcon", "PortalCountLabel", 3, "consumable_portal_name",
     "consumable_portal_description"},
}};

}  // namespace

ConsumablesPanel::ConsumablesPanel(Game& game, ThemeManager& theme)
    : FramePanel("ItemPanel", PICTURE, PATCH, MARGIN), game_(game), theme_(theme) {
    grid_ = add<eng::GridContainer>("GridConsumables");
    grid_->set_columns(COLUMNS);
    grid_->add_theme_constant_override("v_separation", ROW_SEPARATION);
    grid_->add_theme_constant_override("h_separation", COLUMN_SEPARATION);
    grid_->set_mouse_filter(eng::MouseFilter::IGNORE);
    for (std::size_t i = 0; i < ENTRIES.size(); ++i) {
        const EntrySpec& spec = ENTRIES[i];
        Entry& e = entries_[i];
        e.kind = spec.kind;
        e.panel = grid_->add<SideBarPanel>(game, theme, spec.role,
                                           SideBarPanel::make_flyout(spec.role, spec.title_key, spec.description_key));
        // The entry starts with no focus and with the mouse stopped, the same settings
        // on_window_focus gives it when another window takes over.
        e.panel->add_to_group(ENTRY_GROUP);
        e.panel->set_focus_mode(eng::FocusMode::NONE);
        e.panel->set_mouse_filter(eng::MouseFilter::STOP);
        auto* row = e.panel->set_content<eng::HBoxContainer>("Row");
        row->set_mouse_filter(eng::MouseFilter::IGNORE);
        e.icon = row->add<eng::TextureRect>(spec.icon);
        // The frames lie side by side, ICON_SIDE wide: frame 2, the torch, starts at x = 2 * 40 =
        // 80.
        e.icon->set_texture(ICONS, {{spec.frame * ICON_SIDE, 0}, {ICON_SIDE, ICON_SIDE}});
        e.icon->set_mouse_filter(eng::MouseFilter::IGNORE);
        e.count = row->add<eng::Label>(spec.count);
        e.count->set_font_size(COUNT_FONT_SIZE);
        e.count->set_custom_minimum_size({48, ICON_SIDE});
        e.count->set_vertical_alignment(eng::VAlign::CENTER);
        e.count->set_mouse_filter(eng::MouseFilter::IGNORE);
    }

    SignalBus& bus = game.signal_bus();
    bus.add_consumable.connect([this] { refresh_counts(); }, this);
    bus.use_consumable.connect([this] { refresh_counts(); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_window_focus(w); }, this);
    bus.set_character_panel_info_visible.connect([this](bool value) { set_info_visible(value); }, this);
}

// A kind without an entry gets the first one, the healing potion, so the returned reference is
// valid for whatever kind is asked.
const ConsumablesPanel::Entry& ConsumablesPanel::entry(GlobalEnums::ConsumableItem kind) const {
    for (const Entry& e : entries_)
        if (e.kind == kind) return e;
    return entries_.front();
}

void ConsumablesPanel::ready() {
    theme_.apply_state(*this, ThemeManager::INACTIVE);
    refresh_counts();
}

// Without a hero, or with a hero who has no consumable inventory, the four counts read 0 in the
// NONE colour.
void ConsumablesPanel::refresh_counts() {
    const GameManager& manager = game_.game_manager();
    const ConsumableInventory* held =
        manager.hero && manager.hero->consumable_inventory ? manager.hero->consumable_inventory.get() : nullptr;
    for (Entry& e : entries_) {
        const int count = held ? held->get_item_count(e.kind) : 0;
        const eng::Color tint = count > 0 ? HELD : NONE;
        e.count->set_text(std::to_string(count));
        e.count->set_color(tint);
        e.icon->set_modulate(tint);
    }
}

void ConsumablesPanel::on_window_focus(GlobalEnums::MainUIwindow window) {
    using Window = GlobalEnums::MainUIwindow;
    if (window == Window::ITEMS) {
        game_.game_manager().current_esc_state = GameState::ESCState::WINDOW;
        theme_.apply_state(*this, ThemeManager::ACTIVE);
        for (Entry& e : entries_) {
            // The focus mode has to be opened before grab_focus below, since an entry in mode NONE
            // takes no focus. Ignoring the mouse leaves the fly-outs to the focus alone.
            e.panel->set_focus_mode(eng::FocusMode::ALL);
            e.panel->set_mouse_filter(eng::MouseFilter::IGNORE);
        }
        // The key entry, top right in the grid, is the starting point; the focus can be taken only
        // inside a tree.
        if (is_inside_tree()) entry(Kind::BASIC_KEY).panel->grab_focus();
    } else {
        theme_.apply_state(*this, ThemeManager::INACTIVE);
        for (Entry& e : entries_) {
            // The focus is given up before the mode closes, so no entry keeps it after the window
            // has lost its turn.
            e.panel->release_focus();
            e.panel->set_focus_mode(eng::FocusMode::NONE);
            e.panel->set_mouse_filter(eng::MouseFilter::STOP);
        }
    }
    // Windows other than these two leave the counts as they stand.
    if (window == Window::ITEMS || window == Window::DUNGEON) refresh_counts();
}

void ConsumablesPanel::set_info_visible(bool value) {
    // A fade still running would go on writing the grid's modulate against the new one, so it is
    // stopped first.
    if (fade_) fade_->kill();
    fade_ = nullptr;
    if (!value) {
        grid_->hide();
        return;
    }
    // Made transparent before it is shown, so the grid does not appear at full strength ahead of
    // the fade.
    grid_->set_modulate({1, 1, 1, 0});
    grid_->show();
    if (!is_inside_tree()) return;
    fade_ = eng::create_tween(this);
    fade_
        ->tween_property(grid_, &eng::CanvasItem::modulate, &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1},
                         FADE_DURATION)
        .set_snap(FADE_SNAP);
}

}  // namespace game
