/*
 * Implements the hero abilities that follow a run by listening to the signal bus, mostly by
 * keeping a named buff on the run's hero. Equipping drops old links and subscribes the handlers; a
 * handler updates a counter or reads the game state, then swaps the buff for one of the new size.
 * Unequipping cuts the links first and then calls reset(), where an ability clears its counter and
 * buff. Services and the hero are looked up at the moment of use, so a missing one makes a handler
 * do less instead of crashing.
 */
#include "core/hero_persistent_abilities.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/record_check.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

using GlobalEnums::ConsumableItem;

// The key that DigAbility reads itself; read_authored hands this list to the base reader before
// doing so.
constexpr std::array<std::string_view, 1> DIG_KEYS{"step_interval"};

GameManager* run_holder() {
    return combat_services().game_manager;
}

// Null without a run or a hero. A non-null result also proves that run_holder() is non-null, which
// the stats handlers rely on when they test only the hero and then use the manager.
Character* run_hero() {
    GameManager* manager = run_holder();
    return manager ? manager->hero.get() : nullptr;
}

SignalBus* bus() {
    return combat_services().signal_bus;
}

// Rests on the declared order of the tiers: LOW and whatever ranks below it count as dark, so
// reordering the enum would change several abilities.
bool is_dark(TorchlightTier tier) {
    return tier <= TorchlightTier::LOW;
}

// Without a light service there is no darkness to count.
bool is_dark_now() {
    const TorchlightManager* light = combat_services().torchlight;
    return light && is_dark(light->current_tier());
}

// Not the opposite of is_dark_now(): a tier between LOW and HIGH is neither dark nor bright, and
// without a light service both answer false.
bool is_bright_now() {
    const TorchlightManager* light = combat_services().torchlight;
    return light && light->current_tier() == TorchlightTier::HIGH;
}

// A step on the dungeon screen with some light left.
bool is_counted_move() {
    const GameManager* manager = run_holder();
    const TorchlightManager* light = combat_services().torchlight;
    return manager && manager->current_screen() == Screen::DUNGEON && light && light->current_torchlight() > 0.0;
}

// A 64-bit figure as a stat value, limited to the range of int.
int as_stat(std::int64_t value) {
    // The clamp comes before the cast, because narrowing first would already have lost the true
    // value.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Whole-number division toward zero. A divisor below 1 (an item level without level data) gives 0
// rather than a division by zero.
int divided(std::int64_t value, std::int64_t divisor) {
    // For example, 7 by 3 gives 2 and -7 by 3 gives -2. The test comes first, so the division
    // never sees a zero.
    return divisor < 1 ? 0 : as_stat(value / divisor);
}

void notify(const std::string& message) {
    if (SignalBus* b = bus()) b->show_notification.emit(message);
}

std::string tier_label(TorchlightTier tier) {
    return TorchlightManager::get_tier_label(tier);
}

std::string chance_text(double chance) {
    return Ability::highlight(Ability::percent_text(chance));
}

// Uses the transition format with the same value at both ends, so the plain description and the
// upgrade text can share one template.
std::string same_amount(const Ability& ability) {
    return Ability::format_transition(ability.effect_amount, ability.effect_amount);
}

// ---- the texts, shared by the description and its upgrade form

std::string black_jets_text(std::string amount) {
    return eng::tr("ability_black_jets_desc", {{"amount", std::move(amount)}, {"speed", eng::tr("stat_speed")}});
}

std::string capital_punishment_text(std::string amount) {
    return eng::tr("ability_capital_punishment_desc", {{"max_attack", eng::tr("stat_maximum_attack")},
                                                       {"amount", std::move(amount)},
                                                       {"gold", eng::tr("stat_gold")}});
}

std::string charged_up_text(std::string amount) {
    return eng::tr("ability_charged_up_desc", {{"speed", eng::tr("stat_speed")},
                                               {"gain", eng::tr("stat_gain")},
                                               {"amount", std::move(amount)},
                                               {"torch_tier_none", tier_label(TorchlightTier::NONE)}});
}

// The chance arrives already formatted, which lets the same text carry either a single chance or a
// change from one to another.
std::string dig_text(int interval, std::string chance) {
    return eng::tr("ability_dig_desc", {{"interval", std::to_string(interval)},
                                        {"chance", std::move(chance)},
                                        {"chance_to", eng::tr("chance_to")},
                                        {"torch_tier_none", tier_label(TorchlightTier::NONE)}});
}

std::string from_death_text(std::string amount) {
    return eng::tr("ability_from_death_desc", {{"amount", std::move(amount)},
                                               {"hp", eng::tr("stat_hp")},
                                               {"torch_tier_low", tier_label(TorchlightTier::LOW)},
                                               {"gain", eng::tr("stat_gain")}});
}

std::string gamble_text(std::string add_chance, std::string remove_chance) {
    return eng::tr("ability_gamble_desc", {{"trigger", eng::tr("trigger_on_kill")},
                                           {"add_chance", std::move(add_chance)},
                                           {"remove_chance", std::move(remove_chance)},
                                           {"chance_to", eng::tr("chance_to")}});
}

std::string gathering_light_text(std::string amount) {
    return eng::tr("ability_gathering_light_desc",
                   {{"amount", std::move(amount)}, {"max_attack", eng::tr("stat_maximum_attack")}});
}

std::string photosynthesis_text(std::string amount) {
    return eng::tr("ability_photosynthesis_desc", {{"amount", std::move(amount)},
                                                   {"hp", eng::tr("stat_hp")},
                                                   {"torch_tier_none", tier_label(TorchlightTier::NONE)},
                                                   {"torch_tier_high", tier_label(TorchlightTier::HIGH)}});
}

std::string recycle_text(std::string amount) {
    return eng::tr("ability_recycle_desc", {{"amount", std::move(amount)}});
}

std::string shadow_armor_text(std::string amount) {
    return eng::tr("ability_shadow_armor_desc", {{"armor", eng::tr("stat_armor")},
                                                 {"amount", std::move(amount)},
                                                 {"torch_tier_none", tier_label(TorchlightTier::NONE)},
                                                 {"torch_tier_high", tier_label(TorchlightTier::HIGH)},
                                                 {"gain", eng::tr("stat_gain")}});
}

std::string shining_armor_text(std::string amount) {
    return eng::tr("ability_shining_armor_desc", {{"armor", eng::tr("stat_armor")},
                                                  {"amount", std::move(amount)},
                                                  {"torch_tier_high", tier_label(TorchlightTier::HIGH)},
                                                  {"torch_tier_low", tier_label(TorchlightTier::LOW)}});
}

}  // namespace

// The local static runs the lambda once, on the first call, so later calls register nothing again.
// A new ability class in this group needs its own line here, under the exact name that the item
// records use.
void register_hero_persistent_ability_classes() {
    static const bool registered = [] {
        register_ability_class_of<BlackJetsAbility>("BlackJetsAbility");
        register_ability_class_of<BloodDrinkerAbility>("BloodDrinkerAbility");
        register_ability_class_of<CapitalPunishmentAbility>("CapitalPunishmentAbility");
        register_ability_class_of<ChargedUpAbility>("ChargedUpAbility");
        register_ability_class_of<DigAbility>("DigAbility");
        register_ability_class_of<FromDeathAbility>("FromDeathAbility");
        register_ability_class_of<GambleAbility>("GambleAbility");
        register_ability_class_of<GatheringLightAbility>("GatheringLightAbility");
        register_ability_class_of<KnightAbility1>("KnightAbility1");
        register_ability_class_of<PhotosynthesisAbility>("PhotosynthesisAbility");
        register_ability_class_of<RecycleAbility>("RecycleAbility");
        register_ability_class_of<ShadowArmorAbility>("ShadowArmorAbility");
        register_ability_class_of<ShiningArmorAbility>("ShiningArmorAbility");
        return true;
    }();
    (void)registered;
}

namespace {
// Also at start-up, for whatever reads item records before the game is built.
const bool REGISTERED_AT_START = (register_hero_persistent_ability_classes(), true);
}  // namespace

// ---- shared ----------------------------------------------------------------------------------

void PersistentAbility::unsubscribe() {
    // The handlers capture a bare this, so a link must not stay connected once the ability is
    // gone. Clearing the list also leaves it ready for the next on_equipped().
    for (eng::Connection& link : links_) link.disconnect();
    links_.clear();
}

void PersistentAbility::on_unequipped() {
    // The links are cut before the buffs come off, so that a signal raised by the removal cannot
    // reach a handler and put a buff back.
    unsubscribe();
    reset();
}

void AmountTextAbility::generate_desc() {
    description = amount_text(same_amount(*this));
}

// Goes through the same amount_text() as generate_desc(), so a subclass supplies its wording once.
// The two chances are ignored because these texts show only an amount.
std::string AmountTextAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return amount_text(format_transition(current_amount, next_amount));
}

// Keeps a single buff per name. The member pointer selects the one stat that value goes into.
// Callers pass the full total, not the increase: with an amount of 2 per torch, the third torch
// passes 6, and the earlier buff of 4 is taken off first. A value of 0 gets no special treatment
// here.
void PersistentAbility::replace_buff(std::string_view buff_name, std::string_view display_name, int Buff::Stats::*field,
                                     int value) {
    Character* hero = run_hero();
    if (!hero) return;
    Buff buff;
    buff.buff_stats.name = std::string(buff_name);
    buff.buff_stats.display_name = std::string(display_name);
    buff.buff_stats.*field = value;
    // Old and new buff share a name, so removal has to come before applying; the other way round
    // it could take off the new one.
    hero->try_remove_buff(buff);
    hero->try_apply_buff(buff);
}

// A buff carrying just the name is enough to find the applied one, so the caller need not know its
// current size.
void PersistentAbility::remove_buff(std::string_view buff_name) {
    Character* hero = run_hero();
    if (!hero) return;
    Buff buff;
    buff.buff_stats.name = std::string(buff_name);
    hero->try_remove_buff(buff);
}

// ---- Black Jets ------------------------------------------------------------------------------

void BlackJetsAbility::on_equipped() {
    // Equipping again without this would leave two links to the same signal, and one torch would
    // then count twice. The other on_equipped() methods start with it for the same reason.
    unsubscribe();
    if (SignalBus* b = bus()) listen(b->torch_collected, [this](int id) { on_torch_collected(id); });
    // The fixed gain is set at once and does not wait for a torch.
    replace_buff(POSITIVE_BUFF, DISPLAY_NAME, &Buff::Stats::speed, effect_amount);
}

void BlackJetsAbility::on_torch_collected(int) {
    ++torches_used;
    // The penalty has its own buff name, so it grows without touching the gain. With an amount of
    // 5, three torches leave +5 and -3, a net +2; the sixth torch brings the net to -1.
    replace_buff(NEGATIVE_BUFF, DISPLAY_NAME, &Buff::Stats::speed, -torches_used);
}

void BlackJetsAbility::reset() {
    torches_used = 0;
    remove_buff(POSITIVE_BUFF);
    remove_buff(NEGATIVE_BUFF);
}

std::string BlackJetsAbility::amount_text(std::string amount) const {
    return black_jets_text(std::move(amount));
}

// ---- Blood Drinker ---------------------------------------------------------------------------

void BloodDrinkerAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    listen(b->stats_changed, [this](Character* c, const Dict& s, const Dict& o) { on_stats_changed(c, s, o); });
    listen(b->battle_started, [this] { on_battle_started(); });
    listen(b->battle_finished, [this] { on_battle_finished(); });
}

// Recomputes the bonus from the missing health whenever the hero's stats change. Changing the buff
// can itself raise stats_changed, so the updating flag turns away the nested call; without it the
// handler could keep calling itself.
void BloodDrinkerAbility::on_stats_changed(Character* character, const Dict&, const Dict&) {
    if (updating) return;
    GameManager* manager = run_holder();
    Character* hero = run_hero();
    // Changes to other characters are ignored, and a dead hero keeps whatever buff it has. The
    // manager needs no test of its own, as a hero was found through it.
    if (!hero || character != hero || manager->state.current_state() == GameState::State::DEAD) return;
    if (!hero->stats || !hero->modified_stats || !hero->current_battle_stats) return;
    // Set only after the early returns, so none of them can leave the flag raised and silence the
    // ability.
    updating = true;
    const CharacterStats& battle = *hero->current_battle_stats;
    // In battle both figures come from the battle record. Outside it the maximum comes from
    // modified_stats but the health from stats, where the carried health lives. The widening keeps
    // the subtraction from overflowing.
    const std::int64_t missing =
        in_battle ? static_cast<std::int64_t>(battle.max_hp) - battle.current_hp
                  : static_cast<std::int64_t>(hero->modified_stats->max_hp) - hero->stats->current_hp;
    // Health above the maximum counts as none missing, so the buff cannot turn negative. The
    // division rounds down: if HP_PER_ATTACK were 5, 12 missing health would give +2 and 4 would
    // give 0.
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_attack,
                 divided(std::max<std::int64_t>(missing, 0), HP_PER_ATTACK));
    updating = false;
}

void BloodDrinkerAbility::reset() {
    remove_buff(BUFF);
}

void BloodDrinkerAbility::generate_desc() {
    description = eng::tr("ability_blood_drinker_desc",
                          {{"max_attack", eng::tr("stat_maximum_attack")}, {"hp", eng::tr("stat_hp")}});
}

// Neither the amount nor the chance enters this ability's rule, so an upgrade has no change to
// show.
std::string BloodDrinkerAbility::generate_upgrade_desc(int, int, double, double) {
    return {};
}

// ---- Capital Punishment ----------------------------------------------------------------------

void CapitalPunishmentAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    // Gains and losses share one handler, so the buff shrinks when gold is spent just as it grows
    // when gold comes in.
    listen(b->gold_gain, [this](int amount) { gold_has_changed(amount); });
    listen(b->gold_loss, [this](int amount) { gold_has_changed(amount); });
}

// The signalled amount is ignored and the buff is worked out from the total held. effect_amount is
// the gold needed per point of max attack, so a smaller amount is stronger: 250 gold at an amount
// of 100 gives +2. Without a progress service the total counts as 0.
void CapitalPunishmentAbility::gold_has_changed(int) {
    const GameProgress* progress = combat_services().game_progress;
    const std::int64_t gold = progress ? progress->v1_gold : 0;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_attack, divided(gold, effect_amount));
}

void CapitalPunishmentAbility::reset() {
    remove_buff(BUFF);
}

std::string CapitalPunishmentAbility::amount_text(std::string amount) const {
    return capital_punishment_text(std::move(amount));
}

// ---- Charged Up ------------------------------------------------------------------------------

void ChargedUpAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    listen(b->player_moved, [this] { on_move(); });
    listen(b->current_screen_changed, [this](Screen screen) { on_screen_change(screen); });
}

// A move that does not count leaves the total alone, but the buff is still written again from it.
// effect_amount is the number of steps per point of speed: at 10, step 25 gives +2 and step 30
// gives +3.
void ChargedUpAbility::on_move() {
    if (is_counted_move()) ++steps;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::speed, divided(steps, effect_amount));
}

void ChargedUpAbility::on_screen_change(Screen new_screen) {
    // Entering the village drops both the steps and the buff, while the other screens keep them.
    // The links stay, so counting starts again from zero on the next counted move.
    if (new_screen == Screen::VILLAGE) reset();
}

void ChargedUpAbility::reset() {
    steps = 0;
    remove_buff(BUFF);
}

std::string ChargedUpAbility::amount_text(std::string amount) const {
    return charged_up_text(std::move(amount));
}

// ---- Dig -------------------------------------------------------------------------------------

void DigAbility::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus()) listen(b->player_moved, [this] { on_move(); });
}

// Only the count needs clearing, as this ability puts no buff on the hero.
void DigAbility::reset() {
    steps = 0;
}

void DigAbility::on_move() {
    if (!is_counted_move()) return;
    ++steps;
    // The test for an interval below 1 must stand first, since a remainder by zero is undefined.
    // With an interval of 5 the roll comes on counted steps 5, 10, 15 and so on.
    if (step_interval < 1 || steps % step_interval != 0) return;
    eng::Rng& rng = combat_rng();
    // A failed roll does not turn back the step count, so the next chance comes a full interval
    // later.
    if (!(rng.randf() < proc_chance)) return;
    // The draw includes both of its ends, hence the size less one. Taking the size from the table
    // lets entries be added without a change here.
    const int last = static_cast<int>(std::size(GOLD_TABLE)) - 1;
    const int gold = GOLD_TABLE[rng.randi_range(0, last)];
    if (Wallet* wallet = combat_services().wallet) wallet->add_gold(gold);
    notify("Dug up [color=Yellow]" + std::to_string(gold) + " gold[/color]!");
}

void DigAbility::generate_desc() {
    description = dig_text(step_interval, chance_text(proc_chance));
}

std::string DigAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return dig_text(step_interval, format_chance_transition(current_chance, next_chance));
}

// The base result is kept aside instead of returned at once, so step_interval is read and checked
// even after a problem in the shared fields. The lower limit of 1 keeps the interval usable as a
// divisor.
bool DigAbility::read_authored(const Json& data, std::string_view source) {
    const bool base = read_base_fields(data, source, DIG_KEYS);
    RecordCheck check("Abilities", source);
    check.read_whole(data, "step_interval", step_interval, 1, std::numeric_limits<int>::max());
    return base && check.clean();
}

// The cast gives null when the other ability is of another class; then only what the base copies
// is taken. The running step count is not copied here.
void DigAbility::copy_authored_from(const Ability& other) {
    PersistentAbility::copy_authored_from(other);
    if (auto* same = dynamic_cast<const DigAbility*>(&other)) step_interval = same->step_interval;
}

// ---- From Death ------------------------------------------------------------------------------

void FromDeathAbility::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus()) listen(b->enemy_died, [this] { on_kill(); });
}

// Only kills in the dark raise the count, but the buff is written again on each kill. A kill in
// brighter light therefore keeps what was earned.
void FromDeathAbility::on_kill() {
    if (is_dark_now()) ++kills;
    // One factor is widened before the product, so a large count cannot overflow int; as_stat()
    // then limits the result. Three dark kills at an amount of 4 give +12 max HP.
    const std::int64_t bonus = static_cast<std::int64_t>(kills) * effect_amount;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_hp, as_stat(bonus));
}

void FromDeathAbility::reset() {
    kills = 0;
    remove_buff(BUFF);
}

std::string FromDeathAbility::amount_text(std::string amount) const {
    return from_death_text(std::move(amount));
}

// ---- Gamble ----------------------------------------------------------------------------------

void GambleAbility::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus()) listen(b->enemy_died, [this] { on_kill(); });
}

// Each kill makes two draws, first for the stat and then for gain or loss. Swapping them would
// change the outcome of a given random sequence.
void GambleAbility::on_kill() {
    struct Stat {
        int Buff::Stats::*field;
        std::string_view name;
    };
    // Pairs the field to change with the name shown in the message. The draw below assumes four
    // entries, so its range has to change along with the table.
    static constexpr std::array<Stat, 4> STATS{{{&Buff::Stats::max_armor, "max_armor"},
                                                {&Buff::Stats::max_hp, "max_hp"},
                                                {&Buff::Stats::speed, "speed"},
                                                {&Buff::Stats::max_attack, "max_attack"}}};
    eng::Rng& rng = combat_rng();
    // The draw runs from 1 to 4 and the index from 0 to 3, hence the minus one.
    const Stat& stat = STATS[static_cast<std::size_t>(rng.randi_range(1, 4) - 1)];
    // There is no neutral result: with a chance of 0.6, a roll of 0.59 gains a point and a roll of
    // 0.6 loses one.
    const bool gained = rng.randf() < proc_chance;

    Buff buff;
    buff.buff_stats.name = std::string(BUFF);
    buff.buff_stats.display_name = std::string(DISPLAY_NAME);
    // Member access binds tighter than the member pointer operator, so this reads stat.field first
    // and then writes the field it points to.
    buff.buff_stats.*stat.field = gained ? 1 : -1;
    // Added next to the earlier ones: the run keeps every gain and loss.
    if (Character* hero = run_hero()) hero->try_apply_buff(buff);
    notify(std::string(gained ? "Gained" : "Lost") + " [color=Yellow]1 " + std::string(stat.name) + "[/color]!");
}

void GambleAbility::generate_desc() {
    // The loss chance is whatever the gain chance leaves, so 0.6 is shown together with 0.4, each
    // as a percentage.
    description = gamble_text(chance_text(proc_chance), chance_text(1.0 - proc_chance));
}

std::string GambleAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return gamble_text(format_chance_transition(current_chance, next_chance),
                       format_chance_transition(1.0 - current_chance, 1.0 - next_chance));
}

// ---- Gathering Light -------------------------------------------------------------------------

void GatheringLightAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    listen(b->torch_collected, [this](int id) { on_torch_collected(id); });
    listen(b->enemy_died, [this] { on_kill(); });
}

// The bonus is worked out from the whole count each time: at an amount of 3, the first torch gives
// +3 and the second replaces that with +6.
void GatheringLightAbility::on_torch_collected(int) {
    ++torches;
    const std::int64_t bonus = static_cast<std::int64_t>(torches) * effect_amount;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_attack, as_stat(bonus));
}

// A kill spends the stored bonus. The links remain, so the next torch starts again with a count of
// 1.
void GatheringLightAbility::on_kill() {
    reset();
}

void GatheringLightAbility::reset() {
    torches = 0;
    remove_buff(BUFF);
}

std::string GatheringLightAbility::amount_text(std::string amount) const {
    return gathering_light_text(std::move(amount));
}

// ---- the knight's resolve --------------------------------------------------------------------

void KnightAbility1::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus())
        listen(b->stats_changed, [this](Character* c, const Dict& s, const Dict& o) { on_stats_changed(c, s, o); });
}

// Holds the buff for as long as the hero has armor, testing again on each change of the hero's
// stats. No count is kept, so the buff returns as soon as armor is above 0 again.
void KnightAbility1::on_stats_changed(Character* character, const Dict&, const Dict&) {
    GameManager* manager = run_holder();
    Character* hero = run_hero();
    if (!hero || character != hero) return;
    const bool in_battle = manager->state.current_state() == GameState::State::BATTLE;
    // In battle the armor that counts is the battle record's; elsewhere it is that of
    // modified_stats. A missing layer is treated as no armor.
    const std::shared_ptr<CharacterStats>& layer = in_battle ? hero->current_battle_stats : hero->modified_stats;
    if (layer && layer->armor > 0)
        apply_buff();
    else
        remove_buff(BUFF);
}

void KnightAbility1::apply_buff() {
    Character* hero = run_hero();
    if (!hero) return;
    Buff buff;
    buff.buff_stats.name = std::string(BUFF);
    buff.buff_stats.display_name = std::string(DISPLAY_NAME);
    buff.buff_stats.max_attack = MAX_ATTACK;
    // apply_buff() runs on each stat change while armor lasts, with no removal before it as in
    // replace_buff(). The unique mark is what keeps these repeats from piling up as Gamble's buffs
    // do.
    buff.buff_stats.unique = true;
    hero->try_apply_buff(buff);
}

void KnightAbility1::reset() {
    remove_buff(BUFF);
}

// ---- Photosynthesis --------------------------------------------------------------------------

void PhotosynthesisAbility::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus())
        listen(b->torchlight_tier_changed, [this](TorchlightTier tier) { on_tier_changed(tier); });
    // The signal reports only later changes of tier, so the buff for the present light has to be
    // set here.
    apply_for_light();
}

// The tier passed in is not used; apply_for_light() asks the light service for the current one, so
// equipping and tier changes follow the same rule.
void PhotosynthesisAbility::on_tier_changed(TorchlightTier) {
    apply_for_light();
}

void PhotosynthesisAbility::apply_for_light() {
    // Both cases use one buff name, so the sign flips instead of adding up: at an amount of 5,
    // going dark turns +5 into -5, a swing of 10 max HP. Without a light service it does not count
    // as dark, and the bonus applies.
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_hp, is_dark_now() ? -effect_amount : effect_amount);
}

void PhotosynthesisAbility::reset() {
    remove_buff(BUFF);
}

std::string PhotosynthesisAbility::amount_text(std::string amount) const {
    return photosynthesis_text(std::move(amount));
}

// ---- Recycle ---------------------------------------------------------------------------------

void RecycleAbility::on_equipped() {
    unsubscribe();
    if (SignalBus* b = bus()) listen(b->enemy_died, [this] { on_kill(); });
}

void RecycleAbility::reset() {
    kills = 0;
}

void RecycleAbility::on_kill() {
    ++kills;
    // effect_amount is the number of kills per gift: at 3, gifts come on kills 3, 6 and 9. The
    // test against 1 stands first to keep a zero out of the remainder.
    if (effect_amount < 1 || kills % effect_amount != 0) return;
    struct Gift {
        ConsumableItem kind;
        std::string_view message;
    };
    // Each item kind sits next to its own message, so the drawn entry settles both. The draw of 1
    // to 4 below must match the number of entries.
    static constexpr std::array<Gift, 4> GIFTS{
        {{ConsumableItem::BASIC_KEY, "Created 1 [color=Yellow]Basic Key[/color]!"},
         {ConsumableItem::HEALING_POTION, "Created 1 [color=Yellow]Health Potion[/color]!"},
         {ConsumableItem::EXTRA_TORCH, "Created 1 [color=Yellow]Extra Torch[/color]!"},
         {ConsumableItem::PORTAL, "Created 1 [color=Yellow]Pocket Portal[/color]!"}}};
    // Drawn before the hero and the inventory are checked, so the random sequence moves on by one
    // even when nothing can be given.
    const Gift& gift = GIFTS[static_cast<std::size_t>(combat_rng().randi_range(1, 4) - 1)];
    Character* hero = run_hero();
    // A refused gift (a full stack of that kind) is lost without a word.
    if (hero && hero->consumable_inventory && hero->consumable_inventory->try_add_item(gift.kind))
        notify(std::string(gift.message));
}

std::string RecycleAbility::amount_text(std::string amount) const {
    return recycle_text(std::move(amount));
}

// ---- Shadow Armor ----------------------------------------------------------------------------

void ShadowArmorAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    listen(b->enemy_died, [this] { on_kill(); });
    listen(b->torchlight_tier_changed, [this](TorchlightTier tier) { on_tier_changed(tier); });
}

// A kill in better light adds nothing but does not clear the count. effect_amount is the number of
// dark kills per point of max armor: at 3, seven dark kills give +2 and the ninth gives +3.
void ShadowArmorAbility::on_kill() {
    if (is_dark_now()) ++kills;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_armor, divided(kills, effect_amount));
}

void ShadowArmorAbility::on_tier_changed(TorchlightTier tier) {
    // Only the HIGH tier wipes the kills and the buff. A tier between LOW and HIGH stops the gain
    // but keeps what has been earned.
    if (tier == TorchlightTier::HIGH) reset();
}

void ShadowArmorAbility::reset() {
    kills = 0;
    remove_buff(BUFF);
}

std::string ShadowArmorAbility::amount_text(std::string amount) const {
    return shadow_armor_text(std::move(amount));
}

// ---- Shining Armor ---------------------------------------------------------------------------

void ShiningArmorAbility::on_equipped() {
    unsubscribe();
    SignalBus* b = bus();
    if (!b) return;
    listen(b->enemy_died, [this] { on_kill(); });
    listen(b->torchlight_tier_changed, [this](TorchlightTier tier) { on_tier_changed(tier); });
}

// The mirror of Shadow Armor: only kills at the HIGH tier count, again divided by effect_amount.
// At 2, five bright kills give +2 and the sixth gives +3.
void ShiningArmorAbility::on_kill() {
    if (is_bright_now()) ++kills;
    replace_buff(BUFF, DISPLAY_NAME, &Buff::Stats::max_armor, divided(kills, effect_amount));
}

void ShiningArmorAbility::on_tier_changed(TorchlightTier tier) {
    // Falling to LOW or below loses everything, while a tier above LOW but short of HIGH keeps the
    // count and the buff, so a return to HIGH carries on from there.
    if (is_dark(tier)) reset();
}

void ShiningArmorAbility::reset() {
    kills = 0;
    remove_buff(BUFF);
}

std::string ShiningArmorAbility::amount_text(std::string amount) const {
    return shining_armor_text(std::move(amount));
}

}  // namespace game
