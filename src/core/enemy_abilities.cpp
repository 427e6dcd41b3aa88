/*
 * Puts the enemies' signature rules behind the common try_proc entry. A rule reads the fighters'
 * current numbers at the moment its trigger arrives, works out an amount and hands a QueuedEffect
 * to the shared queue, so health, buffs and conditions change later, when the effect's turn comes.
 * A few things do happen at once: sounds, torchlight loss, the removal of the goblin's buff and
 * the clearing of the hero's lost armor. Hero, enemy and services are looked up afresh on each
 * call, and a rule that lacks what it needs returns without acting.
 */
#include "core/enemy_abilities.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Abilities";
constexpr double SHADOW_BITE = 1.0;  // torchlight eaten per strike

using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;
using GlobalEnums::StatType;

// Borrowed pointer, null without a manager or a hero. It is fetched on each call and not kept,
// because the run's hero can be replaced.
Character* run_hero() {
    GameManager* manager = combat_services().game_manager;
    return manager ? manager->hero.get() : nullptr;
}

Character* run_enemy() {
    GameManager* manager = combat_services().game_manager;
    return manager ? manager->enemy.get() : nullptr;
}

// Guards the two stat layers the rules dereference. It accepts null, so the result of run_hero or
// run_enemy can be passed straight in.
bool in_battle(const Character* fighter) {
    return fighter && fighter->current_battle_stats && fighter->modified_stats;
}

void play_gain_attack() {
    if (AudioService* audio = combat_services().audio) audio->play_sfx(SfxSlot::GAIN_ATTACK);
}

// Last step of each rule that makes its own effect. Without a queue the effect is dropped with a
// warning; it is not executed here, and the caller is not told, so code after the call runs either
// way.
void queue(const Ability& ability, QueuedEffect effect) {
    if (EffectQueue* effects = combat_services().effect_queue) {
        effects->queue_effect(std::move(effect));
    } else {
        eng::log_warn(LOG, fmt::format("\"{}\" fired with no effect queue to take its effect", ability.name));
    }
}

// The ability's name is the buff's identity: while a buff of that name is held, a unique one is
// refused, so a repeated trigger does not stack. GoblinAbility also removes its buff by this name,
// so the two must stay equal.
BattleBuff unique_buff(const Ability& ability) {
    BattleBuff buff;
    buff.buff_name = ability.name;
    buff.unique = true;
    return buff;
}

// Set is_bad for a buff that harms its target; it only selects the downward aura, while the buff's
// own signs decide what the stats do.
void queue_buff(const Ability& ability, Character* target, BattleBuff buff, bool is_bad = false) {
    QueuedEffect effect;
    effect.type = CombatEffect::APPLY_BATTLE_BUFF;
    effect.target = target;
    effect.is_bad = is_bad;
    effect.source_name = ability.name;
    effect.data.battle_buff = std::move(buff);
    queue(ability, std::move(effect));
}

std::string whole(int value) {
    return fmt::format("{}", value);
}

// The field of a stats record that a mirrored stat reads.
int stat_value(const CharacterStats& stats, StatType stat) {
    // Must cover every stat in MirrorKnightAbility::MIRRORABLE. A stat without a case reads as 0
    // for both fighters, which gives an offset of 0 and a mirror that changes nothing.
    switch (stat) {
        case StatType::MAX_ATTACK:
            return stats.max_attack;
        case StatType::MAX_ARMOR:
            return stats.max_armor;
        case StatType::SPEED:
            return stats.speed;
        case StatType::MAX_HP:
            return stats.max_hp;
        default:
            return 0;
    }
}

// Translation keys, not display text; generate_desc passes the result through eng::tr. A stat
// added to MIRRORABLE needs a key here too.
std::string_view stat_name_key(StatType stat) {
    switch (stat) {
        case StatType::MAX_ATTACK:
            return "stat_name_max_attack";
        case StatType::MAX_ARMOR:
            return "stat_name_max_armor";
        case StatType::SPEED:
            return "stat_name_speed";
        case StatType::MAX_HP:
            return "stat_name_max_hp";
        default:
            return "stat_unknown";
    }
}

}  // namespace

void register_enemy_ability_classes() {
    // A function-local static is initialized on the first call and only then, so repeated calls
    // cost nothing, and a call made during start-up does not depend on the order in which globals
    // are built. A new ability class needs its own line in this list, under the exact name its
    // ring record uses.
    static const bool registered = [] {
        register_ability_class_of<BlitzclawAbility>("BlitzclawAbility");
        register_ability_class_of<GoblinAbility>("GoblinAbility");
        register_ability_class_of<GorgonAbility>("GorgonAbility");
        register_ability_class_of<KnightCommanderAbility>("KnightCommanderAbility");
        register_ability_class_of<CrushAbility>("CrushAbility");
        register_ability_class_of<MageAbility>("MageAbility");
        register_ability_class_of<MirrorKnightAbility>("MirrorKnightAbility");
        register_ability_class_of<ShadowAbility>("ShadowAbility");
        return true;
    }();
    (void)registered;
}

namespace {
// Also at start-up, for whatever reads ring records without making an enemy first.
const bool REGISTERED_AT_START = (register_enemy_ability_classes(), true);
}  // namespace

// ---- Blitzclaw -------------------------------------------------------------------------------

void BlitzclawAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    Character* hero = run_hero();
    Character* enemy = run_enemy();
    // All three are tested because the speeds come from the run's enemy and hero, while the attack
    // being replaced is the owner's.
    if (!in_battle(hero) || !in_battle(enemy) || !in_battle(character)) return;
    const int enemy_speed = enemy->current_battle_stats->speed;
    const int hero_speed = hero->current_battle_stats->speed;
    if (enemy_speed <= hero_speed) return;
    BattleBuff buff = unique_buff(*this);
    // A buff is an offset, so the owner's modified max attack is subtracted to land on the speed
    // difference. With speeds 7 and 4 and a max attack of 5, the buff is 3 - 5 = -2 and the attack
    // becomes 3.
    buff.max_attack = (enemy_speed - hero_speed) - character->modified_stats->max_attack;
    queue_buff(*this, character, std::move(buff));
    play_gain_attack();
}

void BlitzclawAbility::generate_desc() {
    description = eng::tr("ability_blitzclaw_desc");
}

// ---- Goblin ----------------------------------------------------------------------------------

void GoblinAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger) return;
    Character* hero = run_hero();
    if (!in_battle(hero)) return;
    // The branches below act on changes of this flag against the latch, not on the flag itself.
    // While the hero stays bare, or stays armored, further triggers do nothing.
    const bool hero_bare = hero->current_battle_stats->armor <= 0;
    if (hero_bare && !enabled) {
        enabled = true;
        set_level(1);
        // The level is set before the amount is read, so the buff carries the level-1 amount
        // whatever level the ability had.
        BattleBuff buff = unique_buff(*this);
        buff.max_attack = effect_amount;
        queue_buff(*this, character, std::move(buff));
        play_gain_attack();
    } else if (!hero_bare && enabled) {
        enabled = false;
        // Removal goes straight to the character, unlike the buff's arrival, which waits its turn
        // in the queue.
        if (character) character->remove_battle_buff(name);
    }
}

void GoblinAbility::generate_desc() {
    description = eng::tr("ability_goblin_desc", {{"amount", whole(effect_amount)}});
}

// ---- Gorgon ----------------------------------------------------------------------------------

void GorgonAbility::try_proc(CombatTrigger current_trigger, Character* /*character*/) {
    if (current_trigger != trigger) return;
    Character* hero = run_hero();
    if (!in_battle(hero)) return;
    BattleBuff buff = unique_buff(*this);
    // Cancels the modified layer only. A hero with modified speed 6 and a +2 battle buff gets -6
    // and is left with 2.
    buff.speed = -hero->modified_stats->speed;
    queue_buff(*this, hero, std::move(buff), true);
}

void GorgonAbility::generate_desc() {
    description = eng::tr("ability_gorgon_desc");
}

// ---- Knight Commander ------------------------------------------------------------------------

void KnightCommanderAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Runs on every call, before the generic proc looks at the trigger, so a level raised
    // elsewhere does not last into the proc.
    level = 1;
    Ability::try_proc(current_trigger, character);
}

// ---- Crush -----------------------------------------------------------------------------------

void CrushAbility::try_proc(CombatTrigger current_trigger, Character* /*character*/) {
    if (current_trigger != trigger) return;
    Character* hero = run_hero();
    if (!hero) return;
    // Integer division drops the odd point: 7 armor lost gives 3 damage, and 1 gives 0. The clamp
    // turns a negative loss into 0 and caps the blow at MAX_AMOUNT.
    const int bonus = std::clamp(hero->last_armor_lost / 2, 0, MAX_AMOUNT);
    if (bonus == 0) return;
    QueuedEffect effect;
    effect.type = CombatEffect::DEAL_DIRECT_HP_DAMAGE;
    effect.target = hero;
    effect.amount = bonus;
    effect.is_bad = true;
    effect.source_name = name;
    queue(*this, std::move(effect));
    // Cleared now, not when the damage lands, so a second trigger arriving while the effect still
    // waits does not queue the same loss twice. A loss of 1 returned earlier and is left standing.
    hero->last_armor_lost = 0;
}

// ---- Mage ------------------------------------------------------------------------------------

void MageAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Comes before the trigger test, so any trigger brings the level to 1, and the amount used
    // below is the one for that level.
    set_level(1);
    if (current_trigger != trigger || !character) return;
    QueuedEffect effect;
    effect.type = CombatEffect::APPLY_CONDITION;
    effect.target = character;
    effect.source_name = name;
    // A new condition is made for each proc, so no two queued effects share one Ward object.
    effect.data.condition = std::make_shared<WardCondition>(effect_amount);
    queue(*this, std::move(effect));
}

void MageAbility::generate_desc() {
    description = eng::tr("ability_mage_desc", {{"amount", format_transition(effect_amount, effect_amount)}});
}

// ---- Mirror Knight ---------------------------------------------------------------------------

MirrorKnightAbility::MirrorKnightAbility() {
    // The shuffle needs a mutable copy, since MIRRORABLE is constexpr. Each instance made draws
    // from the combat random source and so moves its sequence on.
    std::vector<StatType> order(MIRRORABLE.begin(), MIRRORABLE.end());
    combat_rng().shuffle(order);
    mirrored_stats.push_back(order.front());
}

void MirrorKnightAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !in_battle(character)) return;
    Character* hero = run_hero();
    if (!in_battle(hero)) return;
    BattleBuff buff = unique_buff(*this);
    for (StatType stat : mirrored_stats) {
        // Hero's battle value minus the owner's modified value, taken when the trigger fires;
        // later changes to the hero are not followed. A hero at 8 against an owner at 5 gives +3,
        // a hero at 2 gives -3.
        const int offset = stat_value(*hero->current_battle_stats, stat) - stat_value(*character->modified_stats, stat);
        switch (stat) {
            case StatType::MAX_ATTACK:
                buff.max_attack = offset;
                break;
            case StatType::MAX_ARMOR:
                buff.armor = offset;
                break;  // the owner's live armor, within its own max
            case StatType::SPEED:
                buff.speed = offset;
                break;
            case StatType::MAX_HP:
                buff.max_hp = offset;
                break;
            default:
                break;
        }
    }
    queue_buff(*this, character, std::move(buff));
}

void MirrorKnightAbility::generate_desc() {
    // The constructor leaves one stat in the list, but the list is public, so an emptied one falls
    // back to max attack instead of reading past its end.
    const StatType stat = mirrored_stats.empty() ? StatType::MAX_ATTACK : mirrored_stats.front();
    description = eng::tr("ability_mirror_knight_copies", {{"stat", eng::tr(stat_name_key(stat))}});
}

// ---- Shadow ----------------------------------------------------------------------------------

void ShadowAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    Character* enemy = run_enemy();
    if (!in_battle(enemy)) return;
    TorchlightManager* light = combat_services().torchlight;
    const int bites = enemy->current_battle_stats->strikes;  // read once
    for (int i = 0; i < bites; ++i) {
        // Light is taken at once, while the bites wait in the queue. Running dark does not stop
        // them: at 0 torchlight, or with no torchlight service, the remaining strikes still queue
        // their effects.
        if (light && light->current_torchlight() > 0.0) light->consume_torchlight(SHADOW_BITE);
        // One effect per strike, not one with the sum, so three strikes show as three separate
        // steps of 1. Zero strikes queue nothing.
        QueuedEffect bite;
        bite.type = effect;
        bite.target = character;
        bite.amount = 1;
        bite.source_name = name;
        queue(*this, std::move(bite));
        play_gain_attack();
    }
}

void ShadowAbility::generate_desc() {
    description = eng::tr("ability_shadow_desc");
}

}  // namespace game
