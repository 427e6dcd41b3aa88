/*
 * Runs the rescue of a captive from the first use to his removal. _interact() opens a dialog and
 * chooses between the tutorial ending, which leaves for the village, and a reward. On the reward
 * path reward() waits for that dialog to close, draws the prize and shows it in a second dialog,
 * whose leaving runs grant() and then rescue(). The steps are linked by signals on the shared bus,
 * so the order in which they are awaited and connected matters.
 */
#include "dungeon/npcs/captured_villager.hpp"

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/services/analytics_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/npcs/npc_parts.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/dialog/visual_scenes.hpp"

namespace game {

namespace {

struct StatLabel {
    std::string_view field;
    std::string_view key;
};

constexpr std::array<StatLabel, 7> STAT_KEY{{
    {"max_attack", "stat_maximum_attack"},
    {"min_attack", "stat_minimum_attack"},
    {"max_hp", "stat_maximum_hp"},
    {"hp", "stat_hp"},
    {"armor", "stat_armor"},
    {"speed", "stat_speed"},
    {"torch", "stat_torch"},
}};

// Raises one stat by 1: for "speed" the buff is named Wiggler_Buff_speed and only its speed is
// set. The names tested here must match STAT_FIELDS, since an unmatched field yields a buff with
// no stat set.
Buff rescue_buff(std::string_view field) {
    Buff buff;
    buff.buff_stats.name = std::string(CapturedVillager::BUFF_PREFIX) + std::string(field);
    buff.buff_stats.display_name = "text_villager_rescued";
    if (field == "max_hp") buff.buff_stats.max_hp = 1;
    if (field == "max_armor") buff.buff_stats.max_armor = 1;
    if (field == "max_attack") buff.buff_stats.max_attack = 1;
    if (field == "speed") buff.buff_stats.speed = 1;
    return buff;
}

}  // namespace

CapturedVillager::CapturedVillager(Game& game, ThemeManager& theme)
    : Interactable(game, theme, "CapturedVillager", object_picture(SHEET, 0), object_picture(SHEET, 1),
                   std::string(PROMPT)),
      theme_(theme) {
    // A captive is always where its cell is.
    base_removal_chance = 0.0;
}

std::string CapturedVillager::stat_key(std::string_view field) {
    for (const StatLabel& row : STAT_KEY)
        if (row.field == field) return std::string(row.key);
    return "stat_" + std::string(field);
}

void CapturedVillager::_interact() {
    SignalBus& bus = game_.signal_bus();
    GameProgress& progress = game_.game_progress();
    // One rescue per villager: a second release while its dialog stands starts nothing.
    interact_component()->set_used(true);
    bus.log_event.emit(std::string(RESCUED_LOG));
    OverlayMessage* dialog = open_npc_dialog(game_, theme_);
    if (!dialog) return;
    dialog->set_message_title("rescue_title");
    dialog->set_slot_scene(make_visual_scene(MAP_WIGGLER_SCENE));
    if (!progress.tutorial_floor_complete) {
        dialog->add_option("rescue_tutorial_option", [this] { (void)return_to_village(); });
        dialog->set_message_array({"rescue_tutorial_body"});
        if (const auto& hero = game_.game_manager().hero; hero && hero->consumable_inventory)
            hero->consumable_inventory->try_add_item(GlobalEnums::ConsumableItem::BASIC_KEY);
        bus.log_event.emit("log_villager_gave_key");
        bus.rescued_tutorial_villager.emit();
        // Set as the dialog opens, not when it closes: while the flag holds, the next captive
        // takes the reward path below.
        progress.tutorial_floor_complete = true;
        return;
    }
    // The first line is 1, not 0: a draw of 7 shows rescue_line_7.
    const int line = game_.rng().randi_range(1, RESCUE_LINES);
    dialog->add_option(std::string(SEND_HOME_OPTION), [this] { (void)reward(); });
    dialog->set_message_array({fmt::format("rescue_line_{}", line)});
}

eng::Task<> CapturedVillager::return_to_village() {
    SignalBus& bus = game_.signal_bus();
    // The wipe closes once the dialog has slid out, so the dialog's close cannot set EXPLORE over
    // the loading that follows.
    co_await bus.overlay_message_closed;
    // Loading waits for the wipe to finish, so the change of screen happens behind it. Unlike
    // rescue(), this path raises no counter.
    bus.circle_wipe_in.emit();
    co_await bus.circle_wipe_in_finished;
    bus.load_village_screen.emit(GlobalEnums::VillageLoadState::STORY);
    queue_free();
}

eng::Task<> CapturedVillager::reward() {
    SignalBus& bus = game_.signal_bus();
    co_await bus.overlay_message_closed;
    const auto& hero = game_.game_manager().hero;
    // Without a hero, his stats or a positive maximum the ratio stays 1.0, which avoids a division
    // by zero and rules the heal out.
    double ratio = 1.0;
    if (hero && hero->modified_stats && hero->stats && hero->modified_stats->max_hp > 0)
        ratio = static_cast<double>(hero->stats->current_hp) / hero->modified_stats->max_hp;
    eng::Rng& rng = game_.rng();
    // The cast relies on the order of RewardKind: 0, 1 and 2 are gold, heal and stat. A hero with
    // 16 of 20 health stands at 0.8 and gets gold or a stat; with 15 of 20 he stands at exactly
    // 0.75, which is not above the limit, so the heal joins the draw.
    const RewardKind kind = ratio > HEAL_RATIO ? (rng.randi_range(0, 1) == 0 ? RewardKind::GOLD : RewardKind::STAT)
                                               : static_cast<RewardKind>(rng.randi_range(0, 2));
    int gold = 0;
    // A view is enough: it points at a literal from STAT_FIELDS, which lives as long as the
    // program, so the listener below can still read it after this coroutine has ended.
    std::string_view field;
    std::string page;
    switch (kind) {
        case RewardKind::GOLD:
            // Repeated entries act as weights: 50 fills five of the eight places, while 1, 20 and
            // 100 have one each.
            gold = GOLD_AMOUNTS[static_cast<std::size_t>(rng.randi_range(0, GOLD_AMOUNTS.size() - 1))];
            page = eng::tr("reward_gold", {{"amount", std::to_string(gold)}});
            break;
        case RewardKind::HEAL:
            page = eng::tr("reward_heal");
            bus.log_event.emit("log_reward_heal");
            break;
        case RewardKind::STAT:
            field = STAT_FIELDS[static_cast<std::size_t>(rng.randi_range(0, STAT_FIELDS.size() - 1))];
            page = eng::tr("reward_stat", {{"stat", eng::tr(stat_key(field))}});
            break;
    }
    // Granted as the reward dialog finishes sliding out; the villager goes home when it has closed.
    bus.woosh_out_finished.connect([this, kind, gold, field] { grant(kind, gold, field); }, this,
                                   eng::CONNECT_ONE_SHOT);
    // Connected only after the first dialog's close was awaited above, so it is meant for the
    // reward dialog's close; one shot keeps the counters from rising twice.
    bus.overlay_message_closed.connect([this] { rescue(); }, this, eng::CONNECT_ONE_SHOT);
    if (OverlayMessage* dialog = open_npc_dialog(game_, theme_)) {
        dialog->set_message_title("reward_title");
        dialog->set_slot_scene(make_visual_scene(MAP_WIGGLER_SCENE));
        dialog->add_option("reward_option");
        dialog->set_message_array({page});
    }
    game_.analytics().write_villager_rescue(page);
    bus.villager_rescued.emit();
}

void CapturedVillager::grant(RewardKind kind, int gold, std::string_view stat_field) {
    const auto& hero = game_.game_manager().hero;
    switch (kind) {
        case RewardKind::GOLD:
            game_.wallet().add_gold(gold);
            break;
        case RewardKind::HEAL:
            if (hero && hero->stats && hero->modified_stats) {
                // Measured as the dialog leaves, not when the reward was drawn: with a maximum of
                // 20 and 12 left, 8 is both announced and healed.
                const int missing = hero->modified_stats->max_hp - hero->stats->current_hp;
                game_.signal_bus().health_gain.emit(missing);
                hero->dungeon_heal(missing);
            }
            break;
        case RewardKind::STAT:
            if (hero) hero->try_apply_buff(rescue_buff(stat_field));
            break;
    }
}

void CapturedVillager::rescue() {
    GameProgress& progress = game_.game_progress();
    // Both counters rise before the save, so the progress being saved already includes this
    // rescue.
    ++progress.v1_population;
    ++progress.total_rescues_this_run;
    (void)progress.save_game();
    queue_free();
}

}  // namespace game
