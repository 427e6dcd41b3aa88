/*
 * Runs one chest from draw to close. The constructor builds the nodes, ready() connects buttons
 * and bus signals and reseeds the random source, and prepare_open_chest() then fills items_, whose
 * indices match offers_. Moving the focus brings one choice forward and sets its focused flag,
 * which the interact key reads later. A press either levels up an owned item, adds a new one, or
 * hides the window for a bag swap. The bus signals item_looted and item_swapped, a skip and a
 * failed draw all end in close(), where closing_ lets the slide-out start a single time.
 */
#include "hud/loot/open_chest_window.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <chrono>

#include "core/ability.hpp"
#include "core/character.hpp"
#include "core/enum_names.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/gui.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "hud/items/item_ui.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Loot";
// The first three name the offers and the fourth names the exit's marker, so node_name() accepts 0
// to 3. An index outside that range would read past the array.
constexpr std::array<const char*, 4> ORDINALS{"First", "Second", "Third", "Fourth"};
constexpr float ARROW_SIDE = 24;

std::string node_name(int i, const char* suffix) {
    return std::string(ORDINALS[static_cast<std::size_t>(i)]) + suffix;
}

// Pictures start hidden and ignore the mouse, so a marker lying over a button does not take the
// hover or click meant for it. The parent holds the node; the returned pointer is for later show
// and hide calls.
eng::TextureRect* add_picture(eng::Control& parent, std::string name, const char* picture) {
    auto* rect = parent.add<eng::TextureRect>(std::move(name));
    rect->set_texture(picture);
    rect->set_mouse_filter(eng::MouseFilter::IGNORE);
    rect->hide();
    return rect;
}

// Analytics gets the text "None" both for an item with an empty ability list and for one whose
// first entry is null, so the front pointer is tested before its name is read.
std::string first_ability_name(const Item& item) {
    return item.abilities.empty() || !item.abilities.front() ? "None" : item.abilities.front()->name;
}

}  // namespace

// The node tree is built here rather than in ready(), so the accessors for buttons, slots and
// labels return real nodes before the window enters the scene. The window covers the whole canvas
// and stops the pointer, which keeps clicks off whatever lies beneath until close() switches the
// filter to IGNORE.
OpenChestWindow::OpenChestWindow(Game& game, ThemeManager& theme, bool seeded_rng)
    : eng::Control("OpenChest"), game_(game), theme_(theme), seeded_rng_(seeded_rng) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    set_mouse_filter(eng::MouseFilter::STOP);
    build();
}

OpenChestWindow::~OpenChestWindow() = default;

// ---- the window's nodes ---------------------------------------------------------------------------

void OpenChestWindow::build() {
    auto* centre = add<eng::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    centre->set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = centre->add<FramePanel>("Window", WINDOW_PICTURE, WINDOW_PATCH, WINDOW_MARGIN);
    window_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* column = window_->add<eng::VBoxContainer>("Column");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->add_theme_constant_override("separation", SEPARATION);

    auto* title = column->add<eng::HBoxContainer>("TitleContainer");
    title->set_alignment(eng::BoxAlignment::CENTER);
    title->set_mouse_filter(eng::MouseFilter::IGNORE);
    // The label is added during the first pass, between the two icons, which gives the order mark,
    // title, mark. Adding it after the loop would put both marks on the left.
    for (std::size_t i = 0; i < rare_marks_.size(); ++i) {
        auto* icon = title->add<eng::CenterContainer>(i == 0 ? "Icon" : "Icon2");
        icon->set_mouse_filter(eng::MouseFilter::IGNORE);
        rare_marks_[i] = add_picture(*icon, "RareSprite", RARE_PICTURE);
        if (i == 0) {
            chest_label_ = title->add<eng::Label>("ChestLabel");
            chest_label_->set_font_size(TITLE_FONT_SIZE);
            chest_label_->set_color(YELLOW);
            chest_label_->set_uppercase(true);
        }
    }

    auto* row = column->add<eng::HBoxContainer>("Offers");
    row->set_alignment(eng::BoxAlignment::CENTER);
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    row->add_theme_constant_override("separation", 3 * SEPARATION);
    // The three cards and the exit text share this one container and take turns being visible, so
    // the code that shows one must hide the others. The minimum height reserves their space even
    // while all of them are hidden.
    auto* cards = column->add<eng::CenterContainer>("Cards");
    cards->set_custom_minimum_size({0, CARD_HEIGHT});
    cards->set_mouse_filter(eng::MouseFilter::IGNORE);
    for (int i = 0; i < OFFER_COUNT; ++i) build_offer(i, *row, *cards);

    exit_text_ = cards->add<eng::Label>("ExitText");
    exit_text_->set_text_key("open_chest_exit_text");
    exit_text_->set_color(CYAN);
    exit_text_->set_font_size(TEXT_FONT_SIZE);
    exit_text_->hide();
    build_exit(*column);
}

// Fills offers_[i] and puts its button in the row and its card in the shared card area. The button
// is OFFER_SIDE wide but ARROW_SIDE taller, 112 by 136, which leaves a strip under the slot for
// the arrow.
void OpenChestWindow::build_offer(int i, eng::Control& row, eng::Control& cards) {
    Choice& c = offers_[static_cast<std::size_t>(i)];
    c.button = row.add<eng::Button>(node_name(i, "ItemButton"));
    c.button->add_to_group(CHEST_BUTTON_GROUP);
    c.button->set_custom_minimum_size({OFFER_SIDE, OFFER_SIDE + ARROW_SIDE});
    c.button->set_focus_mode(eng::FocusMode::ALL);
    // One fully transparent box replaces the theme's box in the five listed button states, so
    // focus and hover show through the marker and arrow pictures instead.
    eng::StyleBox clear;
    clear.color = eng::Color{0, 0, 0, 0};
    for (eng::ButtonState s : {eng::ButtonState::NORMAL, eng::ButtonState::HOVER, eng::ButtonState::FOCUS,
                               eng::ButtonState::PRESSED, eng::ButtonState::DISABLED})
        c.button->add_theme_style_override(eng::button_state_name(s), clear);
    c.selected = add_picture(*c.button, node_name(i, "ItemSelected"), MARKER_PICTURE);
    c.selected->set_rect({{0, 0}, {OFFER_SIDE, OFFER_SIDE}});
    c.selected->set_stretch_mode(eng::StretchMode::SCALE);
    c.slot = c.button->add<ItemSelection>(theme_, node_name(i, "ItemSelection"));
    c.slot->set_position({(OFFER_SIDE - ItemSelection::SIDE) / 2, (OFFER_SIDE - ItemSelection::SIDE) / 2});
    c.swap = add_picture(*c.button, node_name(i, "ItemSwap"), SWAP_PICTURE);
    c.swap->set_position({OFFER_SIDE - ARROW_SIDE, 0});
    c.arrow = add_picture(*c.button, "SelectedArrow", ARROW_PICTURE);
    // Centres the arrow below the slot: (112 - 24) / 2 puts it at x 44, and y 112 is where the
    // extra strip begins.
    c.arrow->set_position({(OFFER_SIDE - ARROW_SIDE) / 2, OFFER_SIDE});
    c.card = cards.add<ItemInfoCard>();
    c.card->set_name(node_name(i, "ItemSelectionInfo"));
    c.card->hide();
}

// Fills exit_, which shares the Choice type with the offers but leaves swap, slot and card null.
// Loops that touch those three pointers must therefore run over offers_ and leave exit_ out.
void OpenChestWindow::build_exit(eng::Control& column) {
    auto* row = column.add<eng::HBoxContainer>("ExitRow");
    row->set_alignment(eng::BoxAlignment::CENTER);
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    row->add_theme_constant_override("separation", SEPARATION);
    exit_.button = row->add<eng::Button>("ExitButton");
    exit_.button->set_text_key("open_chest_skip");
    exit_.button->set_font_size(TEXT_FONT_SIZE);
    exit_.button->set_custom_minimum_size({200, 56});
    style_slot_button(*exit_.button);
    exit_.button->set_focus_mode(eng::FocusMode::ALL);
    exit_.arrow = add_picture(*exit_.button, "SelectedArrow", ARROW_PICTURE);
    // The arrow sits outside the button, 28 to the left, which leaves a gap of 4 beside its width
    // of 24. At y 16 it is centred on the minimum height: (56 - 24) / 2.
    exit_.arrow->set_position({-ARROW_SIDE - 4, 16});
    exit_.selected = add_picture(*row, node_name(3, "ItemSelected"), ARROW_PICTURE);
    gold_label_ = row->add<eng::Label>("GoldLabel");
    gold_label_->set_color(YELLOW);
    gold_label_->set_font_size(TEXT_FONT_SIZE);
}

// ---- opening --------------------------------------------------------------------------------------

void OpenChestWindow::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    SignalBus& bus = game_.signal_bus();
    // on_offer_pressed() does not call close() itself. It emits item_looted and the window closes
    // through this connection; item_swapped does the same when the bag completes a swap.
    bus.item_looted.connect([this] { close(); }, this);
    bus.item_swapped.connect([this] { close(); }, this);
    bus.cancel_item_swap.connect([this] { on_swap_cancelled(); }, this);
    game_.game_manager().state.set_current_state(GameState::State::LOOT);
    (void)game_.animator().overlay_woosh(this);
    connect_buttons();
    gold_label_->set_text(fmt::format("{} {}", SKIP_GOLD, eng::tr("stat_gold")));
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled_input(ev); }, this);
    reseed_random_source();
}

void OpenChestWindow::connect_buttons() {
    // The lambdas take i by value, because the loop variable is gone when a signal fires.
    // Capturing b by reference is fine, since it refers to the button itself and not to a loop
    // local. Hovering grabs the focus, so mouse and keyboard go through the same focus handlers.
    for (int i = 0; i < OFFER_COUNT; ++i) {
        eng::Button& b = *offer_button(i);
        b.focus_entered.connect([this, i] { on_offer_focus_entered(i); }, this);
        b.focus_exited.connect([this, i] { on_offer_focus_exited(i); }, this);
        b.mouse_entered.connect([&b] { b.grab_focus(); }, this);
        b.pressed.connect([this, i] { on_offer_pressed(i); }, this);
    }
    eng::Button& exit = *exit_.button;
    exit.focus_entered.connect([this] { on_exit_focus_entered(); }, this);
    exit.focus_exited.connect([this] { on_exit_focus_exited(); }, this);
    exit.mouse_entered.connect([&exit] { exit.grab_focus(); }, this);
    exit.pressed.connect([this] { on_exit_pressed(); }, this);
}

// A fresh seed for the shared source at every chest. With a seed given at launch the new seed comes
// from the seeded source itself, so a scripted session replays the same chests.
void OpenChestWindow::reseed_random_source() {
    eng::Rng& rng = game_.rng();
    if (seeded_rng_) {
        // The two draws are separate statements so that their order is fixed and a replay gets the
        // same seed. The first becomes the upper half: high 1 and low 2 give 4294967298.
        const std::uint64_t high = rng.randi();
        const std::uint64_t low = rng.randi();
        rng.seed((high << 32u) | low);
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    rng.seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

// ---- preparing the offer --------------------------------------------------------------------------

bool OpenChestWindow::prepare_open_chest(GlobalEnums::ItemRarity rarity) {
    // Expects ready() to have run, since the closing grab_focus() relies on the handlers connected
    // there, and expects one call per window, since items_ is appended to and not cleared first.
    // All three items are made before any is presented, so a failed load reports no offer to
    // analytics.
    chest_rarity_ = rarity;
    chest_id_ = game_.analytics().get_uuid();
    const bool rare = rarity == GlobalEnums::ItemRarity::RARE;
    chest_label_->set_text_key(rare ? "rare_chest" : "normal_chest");
    for (eng::TextureRect* mark : rare_marks_) mark->set_visible(rare);
    offer_card(1)->hide();
    offer_card(2)->hide();

    const std::vector<std::string> pool = item_pool();
    if (pool.empty()) {
        eng::log_error(LOG, std::string(EMPTY_POOL_ERROR));
        return give_up();
    }
    // The bump counts for owned items, both in the level shown and in the level-up on a press. An
    // item owned at level 2 is offered at 3 from a normal chest and at 4 from a rare one.
    level_bump_ = rare ? 2 : 1;
    const std::vector<std::string> selectable = selectable_paths(pool);

    std::vector<std::string> drawn;
    // Each draw leaves out the paths already drawn, so offers differ while enough paths remain.
    // With two selectable paths the third draw finds fresh empty and picks from the full list
    // again, which repeats one of them. The list cannot be empty here, because an empty pool has
    // already returned.
    for (int n = 0; n < OFFER_COUNT; ++n) {
        std::vector<std::string> fresh;
        for (const std::string& path : selectable)
            if (std::find(drawn.begin(), drawn.end(), path) == drawn.end()) fresh.push_back(path);
        const std::string& path = *game_.rng().pick(fresh.empty() ? selectable : fresh);
        drawn.push_back(path);
        std::shared_ptr<Item> item = make_item(game_.resources(), path);
        if (!item) {
            eng::log_error(LOG, std::string(LOAD_ERROR) + path);
            return give_up();
        }
        items_.push_back(std::move(item));
    }
    for (int position = 0; position < OFFER_COUNT; ++position) present_offer(position, level_bump_);
    // This focus brings the first offer forward and shows its card. It also uses up the silent
    // first focus, so the window opens without a hover sound.
    offer_button(0)->grab_focus();
    return true;
}

std::vector<std::string> OpenChestWindow::item_pool() const {
    const RewardUnlockManager& unlocks = game_.reward_unlocks();
    return game_.game_progress().tutorial_floor_complete ? unlocks.get_unlocked_items() : unlocks.get_tutorial_items();
}

// Leaves out items the hero already owns at their top level, as a level-up would gain nothing. If
// that removes everything, the whole pool is returned, so a non-empty pool gives a non-empty
// result and the chest can still draw.
std::vector<std::string> OpenChestWindow::selectable_paths(const std::vector<std::string>& pool) const {
    std::vector<std::string> out;
    for (const std::string& path : pool) {
        const std::shared_ptr<Item> item = make_item(game_.resources(), path);
        const std::shared_ptr<Item> owned = item ? owned_item(item->info.name) : nullptr;
        // An item that cannot be read stays in: its draw reports it.
        if (!item || !owned || owned->info.level < item->get_max_level_count()) out.push_back(path);
    }
    return out.empty() ? pool : out;
}

// Returns null when there is no hero or no inventory as well as when the item is not owned.
// Callers then treat the item as new, at level 1 with no upgrade hint.
std::shared_ptr<Item> OpenChestWindow::owned_item(const std::string& name) const {
    const GameManager& manager = game_.game_manager();
    if (!manager.hero || !manager.hero->inventory) return nullptr;
    return manager.hero->inventory->get_owned_item(name);
}

// Sets the level before reporting and displaying, because the analytics record, the slot and the
// card all take the item after that change. An owned_level of 0 tells the slot and card that the
// hero does not have the item.
void OpenChestWindow::present_offer(int position, int bump) {
    const std::shared_ptr<Item>& item = items_[static_cast<std::size_t>(position)];
    const std::shared_ptr<Item> owned = owned_item(item->info.name);
    const int owned_level = owned ? owned->info.level : 0;
    item->set_stats_by_item_level(owned ? owned_level + bump : 1);

    game_.analytics().write_open_chest({.chest_id = chest_id_,
                                        .chest_rarity = std::string(to_string(chest_rarity_)),
                                        .item_position = position,
                                        .name = item->info.name,
                                        .item_rarity = std::string(to_string(item->info.rarity)),
                                        .ability = first_ability_name(*item),
                                        .level = item->info.level});
    offer_slot(position)->setup_item_with_upgrade(item, owned_level);
    offer_card(position)->setup_item_selection_info(item, owned_level, true);
}

bool OpenChestWindow::give_up() {
    eng::log_warn(LOG, "The chest has nothing to offer; its window closes");
    // Emptying items_ makes on_offer_pressed() and bring_forward() treat each index as having no
    // item, so a partly filled draw cannot be picked or shown while the window slides out.
    items_.clear();
    close();
    return false;
}

// ---- focus ----------------------------------------------------------------------------------------

void OpenChestWindow::on_offer_focus_entered(int i) {
    if (first_focus_given_) game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
    first_focus_given_ = true;
    Choice& c = offers_[static_cast<std::size_t>(i)];
    c.arrow->show();
    // During a bag swap only the arrow follows the focus. The selected marker and the card stay
    // with the offer that is being swapped in.
    if (game_.game_manager().item_swap) return;
    c.selected->show();
    bring_forward(i);
}

void OpenChestWindow::on_offer_focus_exited(int i) {
    Choice& c = offers_[static_cast<std::size_t>(i)];
    c.arrow->hide();
    if (!game_.game_manager().item_swap) c.selected->hide();
}

// Also called directly by on_exit_pressed(), so it must work without a real focus change. During a
// bag swap it stops after the markers and leaves cards, flags and the upgrade hint as they are.
void OpenChestWindow::on_exit_focus_entered() {
    exit_.arrow->show();
    for (Choice& c : offers_) c.selected->hide();
    exit_.selected->show();
    if (game_.game_manager().item_swap) return;
    for (Choice& c : offers_) {
        c.card->hide();
        c.slot->off_focus();
    }
    exit_text_->show();
    clear_flags();
    exit_.focused = true;
    hint_upgrade(nullptr);
    game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
}

void OpenChestWindow::on_exit_focus_exited() {
    exit_.arrow->hide();
    if (!game_.game_manager().item_swap) exit_.selected->hide();
}

// Resets all offers and the exit text first, then raises offer i, so one choice at a time is in
// front. It is reached both from a focus change and from a press; on a press, grab_focus() makes
// sure the pressed button is also the focused one.
void OpenChestWindow::bring_forward(int i) {
    for (Choice& c : offers_) {
        c.card->hide();
        c.slot->off_focus();
    }
    exit_text_->hide();
    clear_flags();
    Choice& c = offers_[static_cast<std::size_t>(i)];
    c.button->grab_focus();
    // items_ can be shorter than the row of buttons, for instance before the draw or after
    // give_up(). The card then stays hidden and the hint is cleared instead of indexing past the
    // end.
    if (static_cast<std::size_t>(i) < items_.size()) c.card->show();
    c.slot->on_focus();
    c.focused = true;
    hint_upgrade(static_cast<std::size_t>(i) < items_.size() ? items_[static_cast<std::size_t>(i)].get() : nullptr);
}

// Callers set one flag straight after this, which keeps at most one choice focused.
// on_unhandled_input() depends on that to decide what the interact key activates.
void OpenChestWindow::clear_flags() {
    for (Choice& c : offers_) c.focused = false;
    exit_.focused = false;
}

void OpenChestWindow::hint_upgrade(const Item* offered) {
    // hinted_ is a raw pointer to a bag slot this window does not own. The life token is tested
    // before the slot is touched, because the bag may have destroyed it since the hint began.
    if (hinted_ && !hinted_life_.expired()) hinted_->clear_upgrade_hint();
    hinted_ = nullptr;
    if (!offered || !owned_item(offered->info.name)) return;
    hinted_ = first_bag_slot_holding(offered->info.name);
    if (!hinted_) return;
    hinted_life_ = hinted_->life_token();
    hinted_->play_upgrade_hint();
}

ItemSelection* OpenChestWindow::first_bag_slot_holding(const std::string& name) const {
    if (!is_inside_tree()) return nullptr;
    for (eng::Node* node : tree()->get_nodes_in_group(ITEM_SLOT_GROUP))
        if (auto* slot = dynamic_cast<ItemSelection*>(node);
            slot && slot->has_item() && slot->item()->info.name == name)
            return slot;
    return nullptr;
}

// Lets the interact key activate the choice whose flag is set. It returns false while closing or
// during a bag swap, leaving the event for other listeners, and marks the event handled when it
// has acted on it.
bool OpenChestWindow::on_unhandled_input(eng::InputEvent& ev) {
    if (closing_ || !eng::event_pressed(ev, "interact") || game_.game_manager().item_swap) return false;
    for (int i = 0; i < OFFER_COUNT; ++i)
        if (offers_[static_cast<std::size_t>(i)].focused) {
            on_offer_pressed(i);
            ev.set_handled();
            return true;
        }
    if (!exit_.focused) return false;
    on_exit_pressed();
    ev.set_handled();
    return true;
}

// Affects the pointer and not keyboard focus. Since hovering a button grabs the focus, turning the
// pointer off stops a mouse movement from changing the choice after a press.
void OpenChestWindow::set_buttons_take_pointer(bool take) {
    const eng::MouseFilter filter = take ? eng::MouseFilter::STOP : eng::MouseFilter::IGNORE;
    for (Choice& c : offers_) c.button->set_mouse_filter(filter);
    exit_.button->set_mouse_filter(filter);
}

// ---- choosing -------------------------------------------------------------------------------------

void OpenChestWindow::on_offer_pressed(int i) {
    if (closing_ || static_cast<std::size_t>(i) >= items_.size()) return;
    GameManager& manager = game_.game_manager();
    SignalBus& bus = game_.signal_bus();
    // A copy of the shared pointer, so the item stays alive through the signals below whatever
    // their listeners do to items_.
    std::shared_ptr<Item> item = items_[static_cast<std::size_t>(i)];
    offers_[static_cast<std::size_t>(i)].swap->show();
    set_buttons_take_pointer(false);
    bring_forward(i);

    std::weak_ptr<void> alive = life_token();
    Inventory* bag = manager.hero ? manager.hero->inventory.get() : nullptr;
    if (bag && bag->get_owned_item(item->info.name)) {
        // The owned item is the one that gains levels; the offered item serves as the description
        // of what to raise. The bag slot is set up again with its own item so that it shows the
        // new level.
        bag->try_level_up_item(*item, level_bump_);
        bus.item_looted.emit();
        game_.audio().play_sfx(SfxSlot::EQUIP);
        bus.inventory_updated.emit();
        release_interface_focus(*this);
        if (ItemSelection* slot = first_bag_slot_holding(item->info.name)) {
            slot->setup_item(slot->item());
            slot->play_upgraded();
        }
    } else if (bag && bag->try_add_item(item)) {
        bus.item_looted.emit();
        game_.audio().play_sfx(SfxSlot::EQUIP);
        bus.add_item_to_inventory.emit(item.get());
        release_interface_focus(*this);
    } else {
        // The bag is full: try_add_item left the item in temp_item for the bag's swap.
        manager.state.set_current_state(GameState::State::LOOT);
        manager.current_esc_state = GameState::ESCState::LOOT_SWAP;
        // Set before the focus is released, because on_offer_focus_exited() keeps the selected
        // marker when a swap is running. Releasing first would hide the marker of the chosen
        // offer.
        manager.item_swap = true;
        hide();
        for (Choice& c : offers_) c.button->release_focus();
        exit_.button->release_focus();
        bus.inventory_full_item_swap.emit(item.get());
    }
    // Listeners to the signals above may have destroyed the window, and every line from here on
    // uses its members. The token was taken before the first emit for this test.
    if (alive.expired()) return;
    focus_button_ = i;
    game_.analytics().write_item_selected({.name = item->info.name,
                                           .level = item->info.level,
                                           .ability = first_ability_name(*item),
                                           .chest_id = chest_id_,
                                           .item_position = i + 1});
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
}

void OpenChestWindow::on_exit_pressed() {
    if (closing_) return;
    on_exit_focus_entered();
    // Tells slide_out_and_close() to pay SKIP_GOLD. Picks and failed draws leave it false and pay
    // nothing.
    skipped_ = true;
    close();
}

void OpenChestWindow::on_swap_cancelled() {
    if (closing_) return;
    show();
    // The group may hold buttons from elsewhere in the tree, so it is narrowed to this window's
    // own. focus_button_ then indexes the result, which relies on the group listing them in the
    // order build_offer() added them. The exit button is not in the group.
    std::vector<eng::Node*> buttons;
    for (eng::Node* node : tree()->get_nodes_in_group(CHEST_BUTTON_GROUP))
        if (is_ancestor_of(node)) buttons.push_back(node);
    if (static_cast<std::size_t>(focus_button_) < buttons.size())
        if (auto* b = dynamic_cast<eng::Button*>(buttons[static_cast<std::size_t>(focus_button_)])) b->grab_focus();
    set_buttons_take_pointer(true);
    for (Choice& c : offers_) c.swap->hide();
}

// ---- closing --------------------------------------------------------------------------------------

void OpenChestWindow::close() {
    // Several paths can ask for a close, such as a skip and a bus signal. The flag is set before
    // anything else happens, so later calls return here and the gold and the closing signal are
    // not handed out twice.
    if (closing_) return;
    closing_ = true;
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_buttons_take_pointer(false);
    for (Choice& c : offers_) c.button->set_focus_mode(eng::FocusMode::NONE);
    exit_.button->set_focus_mode(eng::FocusMode::NONE);
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    GameManager& manager = game_.game_manager();
    // Clears the swap state whichever way the chest ended, so an item left in temp_item or a
    // raised item_swap flag does not carry over into the map or the next chest.
    manager.item_swap = false;
    manager.current_esc_state = GameState::ESCState::NONE;
    manager.temp_item = nullptr;
    hint_upgrade(nullptr);
    (void)slide_out_and_close();
}

eng::Task<> OpenChestWindow::slide_out_and_close() {
    SignalBus& bus = game_.signal_bus();
    (void)game_.animator().overlay_woosh_out(this);
    // Released by whichever overlay finishes sliding out next.
    co_await bus.woosh_out_finished;
    // The skip's gold arrives as the slide-out ends.
    if (skipped_) game_.wallet().add_gold(SKIP_GOLD);
    // Runs after the slide-out, so the game stays in its loot state while the window is still
    // visible. queue_free() comes last because the steps before it still use the window's members.
    game_.game_manager().state.set_current_state(GameState::State::EXPLORE);
    bus.chest_window_closed.emit();
    queue_free();
}

}  // namespace game
