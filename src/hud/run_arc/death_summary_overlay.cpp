/*
 * Shows the last run's figures and the carried items, then leads on to the next run. The
 * constructor builds empty labels from the two row tables; ready() marks the run as over, fills
 * the labels by name, lights the bag and saves. The close button and the "interact" key end in one
 * handler, which starts the reset and the slide-out and passes the reset task to
 * continue_after_death_summary(). That coroutine uses nothing of the overlay, so it can go on
 * after the overlay is freed.
 */
#include "hud/run_arc/death_summary_overlay.hpp"

#include <array>
#include <utility>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "hud/bag/item_bag.hpp"
#include "hud/run_arc/run_arc_text.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

using run_arc::add_label;
using run_arc::CYAN;
using run_arc::YELLOW;

using State = GameState::State;

// The figure rows: the caption's key and the label's scene name.
struct FigureRow {
    const char* caption;
    const char* label;
};
constexpr std::array<FigureRow, 5> RUN_ROWS{{
    {"death_summary_steps", "StepsLabel"},
    {"death_summary_floor", "FloorsLabel"},
    {"death_summary_kills", "KillsLabel"},
    {"death_summary_rescues", "RescuesLabel"},
    {"death_summary_gold", "GoldLabel"},
}};
// The hero rows: each health and armor row shows the maximum twice, as current / maximum.
struct HeroRow {
    const char* caption;
    const char* first;
    // Null for a row with a single figure; build() then puts an empty label in the third column.
    const char* second;
};
constexpr std::array<HeroRow, 4> HERO_ROWS{{
    {"stat_hp", "CurrentHealth", "MaxHealth"},
    {"stat_armor", "CurrentArmor", "MaxArmor"},
    {"stat_attack", "LabelMinAttack", "LabelMaxAttack"},
    {"stat_speed", "LabelSpeed", nullptr},
}};

std::string number(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

DeathSummaryOverlay::DeathSummaryOverlay(Game& game, ThemeManager& theme)
    : eng::Control("DeathSummaryOverlay"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    // Modal: the pointer stops here.
    set_mouse_filter(eng::MouseFilter::STOP);
    build();
}

void DeathSummaryOverlay::build() {
    const auto [window, contents] = run_arc::add_framed_window(*run_arc::add_centre(*this), WINDOW_WIDTH, 16);
    window_ = window;

    auto* head = contents->add<eng::HBoxContainer>("Head");
    head->set_mouse_filter(eng::MouseFilter::IGNORE);
    head->add_theme_constant_override("separation", 16);
    auto* skull = head->add<eng::TextureRect>("Skull");
    skull->set_texture(SKULL_PICTURE);
    skull->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* lead = add_label(*head, "DeathSummaryLabel", TITLE_FONT_SIZE, YELLOW);
    lead->set_autowrap(true);
    // The row is shared with the skull and the close button, so the lead wraps at the inner width
    // less two button sides (72) and 64 more.
    lead->set_custom_minimum_size({WINDOW_WIDTH - 2 * run_arc::WINDOW_MARGIN - 2 * CLOSE_SIDE - 64, 0});
    auto* close = head->add<eng::TextureButton>("CloseButton");
    close->set_texture(eng::ButtonState::NORMAL, CLOSE_PICTURE, {{0, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    // The picture is a strip: the normal look starts at x 0, and hover and pressed share the part
    // that starts at x 36.
    close->set_texture(eng::ButtonState::HOVER, CLOSE_PICTURE, {{CLOSE_SIDE, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    close->set_texture(eng::ButtonState::PRESSED, CLOSE_PICTURE, {{CLOSE_SIDE, 0}, {CLOSE_SIDE, CLOSE_SIDE}});
    // The button takes no focus; the keyboard closes the summary through on_unhandled() instead.
    close->set_focus_mode(eng::FocusMode::NONE);
    close->pressed.connect([this] { _on_close_button_pressed(); }, this);

    auto* body = contents->add<eng::HBoxContainer>("Body");
    body->set_mouse_filter(eng::MouseFilter::IGNORE);
    body->add_theme_constant_override("separation", 48);
    auto* figures = body->add<eng::GridContainer>("Figures");
    figures->set_columns(3);
    figures->set_mouse_filter(eng::MouseFilter::IGNORE);
    figures->add_theme_constant_override("h_separation", 24);
    for (const FigureRow& row : RUN_ROWS) {
        add_label(*figures, (std::string(row.label) + "Caption").c_str(), FIGURE_FONT_SIZE, CYAN)
            ->set_text_key(row.caption);
        add_label(*figures, row.label, FIGURE_FONT_SIZE, YELLOW);
        // The grid fills cell by cell in three columns, so each row must add three labels. Without
        // this empty one, the next caption would move up into the third column and shift all that
        // follows.
        add_label(*figures, (std::string(row.label) + "Gap").c_str(), FIGURE_FONT_SIZE, YELLOW);
    }
    for (const HeroRow& row : HERO_ROWS) {
        add_label(*figures, (std::string(row.first) + "Caption").c_str(), FIGURE_FONT_SIZE, CYAN)
            ->set_text_key(row.caption);
        add_label(*figures, row.first, FIGURE_FONT_SIZE, YELLOW);
        if (row.second)
            add_label(*figures, row.second, FIGURE_FONT_SIZE, YELLOW);
        else
            add_label(*figures, (std::string(row.first) + "Gap").c_str(), FIGURE_FONT_SIZE, YELLOW);
    }
    item_bag_ = body->add<ItemBag>(game_, theme_);
    auto* hint = add_label(*contents, "CloseHint", FIGURE_FONT_SIZE, CYAN);
    hint->set_horizontal_alignment(eng::HAlign::CENTER);
    hint->set_text_key("text_close");
}

// Callers in this file use the result unchecked, so the names in fill_figures() must match those
// in RUN_ROWS and HERO_ROWS.
eng::Label* DeathSummaryOverlay::figure(std::string_view name) const {
    return dynamic_cast<eng::Label*>(window_->find_child(name));
}

void DeathSummaryOverlay::ready() {
    GameManager& manager = game_.game_manager();
    GameProgress& progress = game_.game_progress();
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // Set before save_game() below, so the save records that these stats have been shown.
    progress.lastrun_displayed_stats = true;
    manager.set_current_screen(Screen::DEATH);
    manager.state.set_current_state(State::DEAD);
    if (manager.hero) manager.hero->calc_modified_stats();
    // Comes before the slots are looked up, because a rebuild can replace them and the new ones
    // would stay unlit. The group spans the whole tree, so the loop below also checks that a slot
    // lies inside this bag.
    game_.signal_bus().rebuild_item_bag.emit();
    fill_figures();
    // The bag is shown lit although no bag window has the focus.
    for (eng::Node* slot : tree()->get_nodes_in_group(std::string(ITEM_BUTTON_GROUP)))
        if (auto* item = dynamic_cast<eng::CanvasItem*>(slot); item && item_bag_->is_ancestor_of(slot))
            theme_.apply_state(*item, ThemeManager::ACTIVE);
    (void)progress.save_game();
    tree()->input().add_unhandled_listener([this](eng::InputEvent& ev) { return on_unhandled(ev); }, this);
}

void DeathSummaryOverlay::fill_figures() {
    const GameProgress& p = game_.game_progress();
    // An empty killer leaves the lead text and its blank.
    // A killer name that is no key (the record's default) is shown as it is.
    auto& translations = eng::TranslationService::global();
    const std::string killer = translations.has(p.latest_killer) ? translations.tr(p.latest_killer) : p.latest_killer;
    figure("DeathSummaryLabel")->set_text(eng::tr(LEAD_TEXT) + " " + killer);
    // Twelve entries: five run figures and seven hero figures, as three hero rows have two and
    // speed has one. A new row in the tables needs its entry here, or its label stays without
    // text.
    const std::array<std::pair<const char*, std::int64_t>, 12> values{{
        {"StepsLabel", p.lastrun_steps_taken_this_run},
        {"FloorsLabel", p.lastrun_v1_current_floor},
        {"KillsLabel", p.lastrun_total_kills_this_run},
        {"RescuesLabel", p.lastrun_total_rescues_this_run},
        {"GoldLabel", p.lastrun_gold_collected_this_run},
        {"CurrentHealth", p.lastrun_hero_max_hp},
        {"MaxHealth", p.lastrun_hero_max_hp},
        {"CurrentArmor", p.lastrun_hero_max_armor},
        {"MaxArmor", p.lastrun_hero_max_armor},
        {"LabelMinAttack", p.lastrun_hero_min_attack},
        {"LabelMaxAttack", p.lastrun_hero_max_attack},
        {"LabelSpeed", p.lastrun_hero_speed},
    }};
    for (const auto& [name, value] : values) figure(name)->set_text(number(value));
}

// Returns true only for the press it used; other events are reported as not handled.
bool DeathSummaryOverlay::on_unhandled(eng::InputEvent& ev) {
    if (!eng::event_pressed(ev, "interact")) return false;
    _on_close_button_pressed();
    return true;
}

void DeathSummaryOverlay::_on_close_button_pressed() {
    // closing_ is not cleared again, so a click and a key press together still start one reset and
    // one delivery.
    if (closing_ || is_queued_for_deletion()) return;
    closing_ = true;
    GameManager& manager = game_.game_manager();
    // Started first and not waited for here: it saves, holds, then resets the run.
    eng::Task<> reset = manager.game_over_reset();
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    (void)game_.animator().overlay_woosh_out(this);
    (void)continue_after_death_summary(manager, game_, std::move(reset));
}

// The task is taken by value, so the coroutine's own frame keeps it alive through the waits. The
// manager and the game are held by reference and must outlive the coroutine.
eng::Task<> continue_after_death_summary(GameManager& manager, Game& game, eng::Task<> reset) {
    // Waits for the length of the slide, not for its task, so nothing here depends on the overlay.
    co_await eng::wait(game.c_pan().overlay_woosh_duration);
    // The reveals and the village belong to the new run: the reset must be over first.
    if (!reset.is_done()) co_await reset;
    // The hero is looked up after the reset, so this works on the one the manager holds now. The
    // stats are recalculated before the heal, so that it meets the new maximums.
    if (manager.hero) {
        manager.hero->calc_modified_stats();
        manager.hero->full_heal();
    }
    SignalBus& bus = game.signal_bus();
    // All four handlers are one-shot: each death connects them again, and lasting ones would pile
    // up and also run for later deliveries.
    bus.reward_delivery_finished.connect([&bus] { bus.rebuild_item_bag.emit(); }, &manager, eng::CONNECT_ONE_SHOT);
    bus.reward_delivery_finished.connect(
        [&manager] {
            // The hero is checked when the signal comes, not when the handler is connected, as it
            // may have changed in between.
            if (manager.hero) manager.hero->calc_modified_stats();
        },
        &manager, eng::CONNECT_ONE_SHOT);
    bus.reward_delivery_finished.connect([&manager] { manager.set_current_screen(Screen::VILLAGE); }, &manager,
                                         eng::CONNECT_ONE_SHOT);
    bus.reward_delivery_finished.connect([&game] { game.quest_manager().new_run(); }, &manager, eng::CONNECT_ONE_SHOT);
    // Must stay last: if the delivery finishes during this call, the handlers above have to be
    // connected already.
    game.reward_unlocks().start_reward_queue_delivery();
}

}  // namespace game
