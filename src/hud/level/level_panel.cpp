/*
 * Turns experience signals into a moving bar and, when the level has risen, into rewards. A gain
 * makes the panel compare the game manager's level with the last one it handled, start the
 * level_up coroutine if it is higher, and then run the bar. The coroutine gives buffs, item and
 * slot at once, but holds back the notice, skill point and heal until the hero's animation ends. A
 * new run resets the handled level and the bar without rewarding anything.
 */
#include "hud/level/level_panel.hpp"

#include <array>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/hero_class.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/containers.hpp"
#include "engine/progress_bar.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "engine/tween.hpp"
#include "ui/q_control.hpp"

namespace game {

namespace {

constexpr const char* HERO_GROUP = "hero";  // the hero's map actor

// What a level gives beyond the class buff, the point and the heal.
struct LevelReward {
    int level;
    bool class_item;   // the class's level-5 item into the class items
    Buff::Stats buff;  // applied when it has a name
};

// The table is static, so the row pointers handed out by reward_for stay valid across the wait in
// level_up.
const std::array<LevelReward, 5>& level_rewards() {
    static const std::array<LevelReward, 5> rows{{
        {.level = 2, .class_item = false, .buff = {}},
        {.level = 5, .class_item = true, .buff = {}},
        {.level = 10, .class_item = false, .buff = {.name = "Level 10 Buff", .max_hp = 5, .min_attack = 1}},
        {.level = 15, .class_item = false, .buff = {.name = "Level 15 Buff", .min_attack = 1, .max_attack = 5}},
        {.level = 20, .class_item = false, .buff = {}},
    }};
    return rows;
}

// Matches the exact level: 10 finds its row, 11 gives null.
const LevelReward* reward_for(int level) {
    for (const LevelReward& row : level_rewards())
        if (row.level == level) return &row;
    return nullptr;
}

}  // namespace

LevelPanel::LevelPanel(Game& game) : Control("LevelPanel"), game_(game) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* column = add<eng::VBoxContainer>("Column");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* row = column->add<eng::HBoxContainer>("LevelRow");
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    level_label_ = row->add<QLabel>("LevelLabel");
    level_value_label_ = row->add<QLabel>("LevelValueLabel");
    xp_bar_ = column->add<eng::ProgressBar>("XPBar");
    xp_bar_->set_range(BAR_EMPTY, BAR_FULL);
    // bar_value gives fractions, such as 8.6 for a progress of 0.33, and a step of 0 keeps them
    // from being rounded.
    xp_bar_->set_step(0);
    xp_bar_->set_custom_minimum_size(BAR_SIZE);
    xp_bar_->set_under_texture(BAR_UNDER_PICTURE);
    xp_bar_->set_progress_texture(BAR_FILL_PICTURE);
    xp_bar_->set_mouse_filter(eng::MouseFilter::IGNORE);

    // Created: the labels and bar from the experience, the rewarded level left at 1.
    show_level(game_.game_manager().get_level());
    xp_bar_->set_value(bar_value(game_.game_manager().get_level_progress()));

    SignalBus& bus = game_.signal_bus();
    // The amount is ignored; the handler reads level and progress from the game manager.
    bus.xp_gain.connect([this](int) { on_xp_gain(); }, this);
    bus.new_run_initiated.connect([this] { on_new_run_initiated(); }, this);
}

LevelPanel::~LevelPanel() = default;

void LevelPanel::show_level(int level) {
    level_label_->set_text_key(std::string(LEVEL_TEXT));
    level_value_label_->set_text(std::to_string(level));
}

void LevelPanel::on_new_run_initiated() {
    // Taken over as already handled, so a run that starts above level 1 is not rewarded for its
    // starting level.
    current_level_ = game_.game_manager().get_level();
    show_level(current_level_);
    // A tween still running would overwrite the value set below.
    if (bar_tween_) bar_tween_->kill();
    bar_tween_.reset();
    xp_bar_->set_value(bar_value(game_.game_manager().get_level_progress()));
}

void LevelPanel::on_xp_gain() {
    // One level-up a gain, for the level reached: passing over several gives the last one's rewards.
    const int level = game_.game_manager().get_level();
    const bool levelled = level > current_level_;
    if (levelled) {
        // Recorded before level_up emits its signals, so a gain raised by one of their handlers
        // does not reward the same level again.
        current_level_ = level;
        (void)level_up(level);
    }
    run_bar(bar_value(game_.game_manager().get_level_progress()), levelled);
}

// After a level-up the bar fills to 22, holds, drops to 2 and then climbs to the target, in 0.25 +
// 0.625 + 0.25 = 1.125 altogether. Otherwise it runs straight from its present value. A new gain
// replaces the running tween, including any steps it had left.
void LevelPanel::run_bar(double target, bool levelled) {
    if (bar_tween_) bar_tween_->kill();
    bar_tween_ = eng::create_tween(this);
    auto* bar = xp_bar_;
    if (levelled) {
        bar_tween_->tween_property(bar, &eng::Range::value, &eng::Range::set_value, BAR_FULL, BAR_RUN);
        bar_tween_->tween_interval(BAR_HOLD);
        // Without this drop the last step would run backwards from full to the target.
        bar_tween_->tween_callback([bar] { bar->set_value(BAR_EMPTY); });
    }
    bar_tween_->tween_property(bar, &eng::Range::value, &eng::Range::set_value, target, BAR_RUN);
}

eng::Task<> LevelPanel::level_up(int level) {
    SignalBus& bus = game_.signal_bus();
    show_level(level);
    // Asked before the level-up emit, which the hero actor answers by starting its animation.
    const bool wait_for_actor = hero_actor_present();
    bus.level_up.emit();
    game_.audio().play_sfx(SfxSlot::LEVEL_UP);
    (void)shake_later();

    const LevelReward* reward = reward_for(level);
    // Chosen before the wait and before add_sp below, so this level's own point is not yet counted
    // by this method. A level with a reward row replaces either text with the slot notice.
    std::string notice(game_.game_progress().v1_sp >= 2 ? NOTICE_MORE_POINTS : NOTICE_ONE_POINT);
    if (reward) notice = NOTICE_SLOT;
    give_level_rewards(level);

    // Where no map actor plays the animation (the batch battle tester), nothing would ever end it.
    if (wait_for_actor) co_await bus.level_up_animation_finished;
    bus.show_notification.emit(notice);
    game_.wallet().add_sp(1);
    heal_to_full();
}

// A task of its own, so that level_up goes on to the rewards without waiting for the shake.
eng::Task<> LevelPanel::shake_later() {
    co_await eng::wait(SHAKE_AFTER);
    game_.signal_bus().shake_screen.emit(0, 4, 1);
}

// Without a hero the buffs and the item are skipped, but a level with a row still emits the slot
// signal.
void LevelPanel::give_level_rewards(int level) {
    GameManager& manager = game_.game_manager();
    Character* hero = manager.hero.get();
    if (hero) {
        Buff class_buff;
        class_buff.buff_stats.name = std::string(CLASS_BUFF_NAME);
        class_buff.buff_stats.display_name = eng::tr("path_of") + eng::tr("class_knight_name");
        // Applied at each level-up, with or without a reward row.
        class_buff.buff_stats.max_armor = 1;
        hero->try_apply_buff(class_buff);
    }
    const LevelReward* reward = reward_for(level);
    if (!reward) return;
    if (hero && reward->class_item && manager.current_class && hero->class_inventory) {
        // The item starts at level 1, and its stats are set for that level before it enters the
        // class inventory.
        if (auto item = make_item(game_.resources(), manager.current_class->level_5_item_path, 1)) {
            item->set_stats_by_item_level(1);
            hero->class_inventory->try_add_item(item);
        }
    }
    // The rows for levels 2, 5 and 20 have no buff name and apply nothing here.
    if (hero && !reward->buff.name.empty()) hero->try_apply_buff(Buff{reward->buff});
    game_.signal_bus().unlock_equipment_slot.emit();
}

// Called after the buffs, so the amount is measured against the maximum as it stands then: 30
// maximum and 18 current give 12. At full health the signal still goes out, with 0.
void LevelPanel::heal_to_full() {
    Character* hero = game_.game_manager().hero.get();
    if (!hero || !hero->modified_stats || !hero->stats) return;
    const int amount = hero->modified_stats->max_hp - hero->stats->current_hp;
    game_.signal_bus().health_gain.emit(amount);
    hero->dungeon_heal(amount);
}

bool LevelPanel::hero_actor_present() const {
    // Outside a tree the answer is false, so level_up does not wait.
    return tree() && tree()->get_first_node_in_group(HERO_GROUP) != nullptr;
}

}  // namespace game
