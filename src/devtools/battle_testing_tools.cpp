/*
 * Runs a batch of live battles as a chain of coroutines. The start button takes a new batch number
 * and calls launch_fight, which clears the last battle's screen, sets up the chosen fight, shows
 * it and listens for battle_finished; on_fight_finished then tallies the winner and launches the
 * next fight until none remain. After their waits the coroutines compare their own number with
 * batch_ and stop if it has moved on, so a restart or the screen leaving the tree ends the old
 * chain. Test mode goes on at the start and off in end_batch.
 */
#include "devtools/battle_testing_tools.hpp"

#include <algorithm>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "devtools/console_words.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/line_edit.hpp"
#include "engine/scene_tree.hpp"
#include "hud/battle/battle_screen.hpp"
#include "ui/frame_panel.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

constexpr const char* FRAME_PICTURE = "UI/OverlayMessage/dialog_frame.png";
constexpr float FRAME_PATCH = 16;
constexpr float FRAME_MARGIN = 24;

// Neither this list nor ENEMIES may be empty: the choices start at index 0, and the code divides
// by the list's size and subtracts one from it.
const std::vector<TestItemSet> ITEM_SETS = {
    {"Empty", {}},
    {"Battle Hymn", {"battle_hymn"}},
    {"Cursed Coin", {"cursed_coin"}},
    {"Iron Fan (Ward)", {"iron_fan"}},
    {"Rat", {"pocket_rat"}},
    {"Ring of Infinite Anger", {"ring_of_infinite_anger"}},
    {"Full Test", {"battle_hymn", "cursed_coin", "ring_of_infinite_anger"}},
    {"Ward and Rebuke Test", {"dragon_idol", "iron_fan"}},
    {"Bleed and Siphon Test", {"cursed_coin", "withered_frond"}},
    {"Base Speed and Extra Strikes Test",
     {"tome_of_swift_passage", "tome_of_swift_passage", "tome_of_swift_passage", "tome_of_swift_passage",
      "withered_frond"}},
    {"Momentum Extra Strikes Test", {"battle_hymn", "battle_hymn", "battle_hymn"}},
    {"Rat with speed",
     {"pocket_rat", "tome_of_swift_passage", "tome_of_swift_passage", "tome_of_swift_passage",
      "tome_of_swift_passage"}},
};

// class_name has to be one that find_enemy_kind knows; an entry it does not find is fought as the
// FightSetup default, a goblin.
const std::vector<TestEnemy> ENEMIES = {
    {"Goblin Tier 1 (Fl 1)", "Goblin", 1},
    {"Goblin Tier 2 (Fl 5)", "Goblin", 5},
    {"Goblin Tier 3 (Fl 10)", "Goblin", 10},
    {"Goblin Tier 4 (Fl 15)", "Goblin", 15},
    {"Skeleton Tier 1 (Fl 1)", "Skeleton", 1},
    {"Skeleton Tier 2 (Fl 5)", "Skeleton", 5},
    {"Skeleton Tier 3 (Fl 10)", "Skeleton", 10},
    {"Skeleton Tier 4 (Fl 15)", "Skeleton", 15},
    {"Gorgon Tier 1 (Fl 1)", "Gorgon", 1},
    {"Gorgon Tier 2 (Fl 5)", "Gorgon", 5},
    {"Gorgon Tier 3 (Fl 10)", "Gorgon", 10},
    {"Gorgon Tier 4 (Fl 15)", "Gorgon", 15},
    {"Mimic Tier 1 (Fl 1)", "Mimic", 1},
    {"Mimic Tier 2 (Fl 5)", "Mimic", 5},
    {"Mimic Tier 3 (Fl 10)", "Mimic", 10},
    {"Mimic Tier 4 (Fl 15)", "Mimic", 15},
    {"Blitzclaw Tier 1 (Fl 1)", "Blitzclaw", 1},
    {"Blitzclaw Tier 2 (Fl 5)", "Blitzclaw", 5},
    {"Blitzclaw Tier 3 (Fl 10)", "Blitzclaw", 10},
    {"Blitzclaw Tier 4 (Fl 15)", "Blitzclaw", 15},
    {"Knight Commander(Fl 5)", "KnightCommander", 5},
    {"Mage(Fl 5)", "Mage", 5},
    {"Queen(Fl 5)", "LastQueen", 5},
    {"shadow_goblin", "Goblin_Shadow", 1},
};

}  // namespace

// The span looks into a constant list with static lifetime, so a caller may keep it.
std::span<const TestItemSet> BattleTestingTools::item_sets() {
    return ITEM_SETS;
}

std::span<const TestEnemy> BattleTestingTools::enemies() {
    return ENEMIES;
}

BattleTestingTools::BattleTestingTools(Game& game, ThemeManager& theme, const SceneCatalogue& scenes)
    : eng::Control("BattleTestingTools"), game_(game), theme_(theme), scenes_(scenes) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    options_ = add<FramePanel>("BattleOptions", FRAME_PICTURE, FRAME_PATCH, FRAME_MARGIN);
    options_->set_unique_name(true);
    options_->set_position(OPTIONS_POSITION);
    auto* column = options_->add<eng::VBoxContainer>("Options");
    item_set_dropdown_ = add_option_button(*column, "ItemSetDropdown");
    enemy_dropdown_ = add_option_button(*column, "EnemyDropdown");
    fight_count_spinbox_ = column->add<eng::LineEdit>("FightCountSpinbox");
    fight_count_spinbox_->set_unique_name(true);
    fight_count_spinbox_->set_allowed_characters("0123456789");
    // Four digits are enough for MAX_FIGHTS; 1001 to 9999 can still be typed and are cut to 1000
    // on reading.
    fight_count_spinbox_->set_max_length(4);
    fight_count_spinbox_->set_font_size(FONT_SIZE);
    fight_count_spinbox_->set_custom_minimum_size({OPTION_WIDTH, OPTION_HEIGHT});
    start_button_ = add_option_button(*column, "StartButton");
    start_button_->set_text("Start");
    results_label_ = column->add<eng::Label>("ResultsLabel");
    results_label_->set_unique_name(true);
    results_label_->set_font_size(FONT_SIZE);
    results_label_->set_custom_minimum_size({OPTION_WIDTH, OPTION_HEIGHT});

    // Steps to the next entry and wraps at the end: with 12 sets, index 11 goes to (11 + 1) % 12 =
    // 0.
    item_set_dropdown_->pressed.connect([this] { select_item_set((item_set_ + 1) % ITEM_SETS.size()); }, this);
    enemy_dropdown_->pressed.connect([this] { select_enemy((enemy_ + 1) % ENEMIES.size()); }, this);
    start_button_->pressed.connect([this] { on_start_button_pressed(); }, this);
    set_fight_count(DEFAULT_FIGHTS);
    show_choices();
}

// Does nothing if exit_tree has already ended the batch.
BattleTestingTools::~BattleTestingTools() {
    end_batch();
}

eng::Button* BattleTestingTools::add_option_button(eng::Control& parent, std::string_view name) {
    auto* b = parent.add<eng::Button>(std::string(name));
    b->set_unique_name(true);
    b->set_font_size(FONT_SIZE);
    b->set_custom_minimum_size({OPTION_WIDTH, OPTION_HEIGHT});
    return b;
}

void BattleTestingTools::ready() {
    theme_.apply_state(*options_, ThemeManager::ACTIVE);
    show_tallies();
}

void BattleTestingTools::exit_tree() {
    // A batch cut short by the screen going ends here: a test mode left on would drop every later
    // save of this launch.
    finished_link_.disconnect();
    // Makes the coroutines still waiting stale, so that none of them starts another fight once the
    // screen has left.
    ++batch_;
    end_batch();
}

void BattleTestingTools::select_item_set(std::size_t index) {
    // An index past the end picks the last entry instead of reading outside the list.
    item_set_ = std::min(index, ITEM_SETS.size() - 1);
    show_choices();
}

void BattleTestingTools::select_enemy(std::size_t index) {
    enemy_ = std::min(index, ENEMIES.size() - 1);
    show_choices();
}

void BattleTestingTools::set_fight_count(int count) {
    fight_count_spinbox_->set_text(std::to_string(std::clamp(count, MIN_FIGHTS, MAX_FIGHTS)));
}

int BattleTestingTools::fight_count() const {
    // Clamped on reading as well as on writing, because the field can be typed in: 0 counts as 1.
    return std::clamp(read_whole_number(fight_count_spinbox_->text()), MIN_FIGHTS, MAX_FIGHTS);
}

std::string BattleTestingTools::results_text() const {
    return results_label_->text();
}

void BattleTestingTools::show_choices() {
    item_set_dropdown_->set_text(std::string(ITEM_SETS[item_set_].name));
    enemy_dropdown_->set_text(std::string(ENEMIES[enemy_].name));
}

void BattleTestingTools::show_tallies() {
    results_label_->set_text(tallies_.text());
}

FightSetup BattleTestingTools::chosen_fight() const {
    FightSetup setup;
    // Builds full resource paths, such as Inventory/Items/Imported/battle_hymn. The item level
    // stays at its default of 1.
    for (std::string_view item : ITEM_SETS[item_set_].items)
        setup.items.push_back(std::string(ITEM_FOLDER) + std::string(item));
    const TestEnemy& entry = ENEMIES[enemy_];
    if (const EnemyKindInfo* kind = find_enemy_kind(entry.class_name)) setup.enemy = kind->kind;
    setup.level = entry.level;
    return setup;
}

void BattleTestingTools::on_start_button_pressed() {
    // A batch still running stops waiting for its fight: its ending is not counted in this one.
    finished_link_.disconnect();
    // The fight carries a copy of the number, since batch_ may move on while it waits.
    const std::uint64_t batch = ++batch_;
    tallies_ = {};
    fights_remaining_ = fight_count();
    // A single fight is not a batch: it is played but not tallied.
    is_running_batch_ = fights_remaining_ > 1;
    show_tallies();
    game_.game_manager().is_test_mode = true;
    in_test_mode_ = true;
    auto fight = launch_fight(batch);
    (void)fight;  // owned by the tester
}

void BattleTestingTools::end_batch() {
    // With no start of its own to undo, the tester must not touch the flag: something else may
    // have set test mode.
    if (!in_test_mode_) return;
    in_test_mode_ = false;
    game_.game_manager().is_test_mode = false;
}

eng::Task<> BattleTestingTools::launch_fight(std::uint64_t batch) {
    // The last fight's battle screen and side bar go.
    for (const auto& child : children())
        if (child.get() != options_) child->queue_free();
    // Gives the queued children a frame to go before new ones are added.
    co_await eng::next_frame();
    if (batch != batch_) co_return;

    // The locked count lives in the progress record, so it falls from fight to fight: 5 locked
    // slots become 3, then 1, then 0.
    GameProgress& progress = game_.game_progress();
    // Two more open bag slots a fight, never fewer than none locked.
    progress.v1_disabled_bag_slots =
        std::max<std::int64_t>(0, progress.v1_disabled_bag_slots - BAG_SLOTS_OPENED_PER_FIGHT);
    // Comes after the slots are opened, because an item that finds no open slot is left out.
    set_up_fight(game_, chosen_fight());

    if (scenes_.has(SIDE_BAR_SCENE))
        if (auto side_bar = scenes_.instantiate(SIDE_BAR_SCENE)) add_child(std::move(side_bar));
    co_await eng::next_frame();
    co_await eng::next_frame();
    if (batch != batch_) co_return;
    // The hero's items went into the bag before this side bar was added, so the rebuild is asked
    // for once the bar has had two frames.
    game_.signal_bus().rebuild_item_bag.emit();

    auto* screen = add<BattleScreen>(game_, theme_);
    screen->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    screen->set_position({0, 0});
    screen->set_size(size());

    // Taken off before the fight is played. A batch of 3 goes 2, 1, 0, and is_running_batch_ keeps
    // the last one counted; a lone fight has 0 left and no batch, so it is not counted.
    fights_remaining_ -= 1;
    // Every fight's end is heard: a counted one is tallied, and the batch's last (or a lone fight
    // that counts none) ends the test mode.
    const bool counted = fights_remaining_ > 0 || is_running_batch_;
    finished_link_ = game_.signal_bus().battle_finished.connect(
        [this, batch, counted] {
            // Heard once: the next fight makes its own link, and a repeated signal must not tally
            // this fight twice.
            finished_link_.disconnect();
            if (batch != batch_) return;
            if (counted) {
                auto next = on_fight_finished(batch);
                (void)next;
            } else {
                end_batch();
            }
        },
        this);
}

eng::Task<> BattleTestingTools::on_fight_finished(std::uint64_t batch) {
    co_await eng::next_frame();
    if (batch != batch_) co_return;
    const auto& hero = game_.game_manager().hero;
    // The winner is read from the hero's health alone: above 0 is a hero win, while a missing hero
    // or missing battle stats count for the enemy.
    const bool hero_won = hero && hero->current_battle_stats && hero->current_battle_stats->current_hp > 0;
    tallies_.count(hero_won);
    show_tallies();
    // The launch already took this fight off, so 0 here means it was the last.
    if (fights_remaining_ <= 0) {
        end_batch();
        co_return;
    }
    co_await eng::next_frame();
    // Checked again because Start may be pressed during this wait; without it the old chain would
    // launch a fight beside the new one.
    if (batch != batch_) co_return;
    auto fight = launch_fight(batch);
    (void)fight;
}

}  // namespace game
