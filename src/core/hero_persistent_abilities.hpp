#pragma once
// The hero's abilities that work between and across battles. Each listens to bus events from the
// moment its item enters one of the hero's inventories (on_equipped) until it leaves (on_unequipped),
// and keeps a run-long buff on the run holder's hero up to date, or hands out gold or consumables.
// They act on the run holder's hero whoever carries the item. Twelve of them do nothing on their
// record's combat trigger; KnightAbility1 keeps the generic proc and the generic texts.
//
// Counters live in the instance and are never saved: a level-up builds new instances that start from
// zero. "Dark" means the light tier is LOW or NONE; a counted move is a step on the dungeon screen
// while some torchlight is left.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ability.hpp"
#include "core/buff.hpp"
#include "core/fwd.hpp"
#include "core/global_enums.hpp"
#include "engine/signal.hpp"

namespace game {

// Registers the classes below under their names, for the records that name them. Done at start-up
// when this file is linked in; safe to call again.
void register_hero_persistent_ability_classes();

// What the persistent abilities share: the bus connections held between equip and unequip (owned by
// the instance, so a destroyed ability drops them too) and the buff bookkeeping on the hero.
class PersistentAbility : public Ability {
public:
    // Does nothing: these abilities act on bus events, not on combat triggers.
    PersistentAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    // Unsubscribes, then reset(): what a class keeps goes with its item.
    void on_unequipped() override;
    // Clears what the class keeps (its counter, its buffs); the default keeps nothing.
    virtual void reset() {}

protected:
    // Connects a handler with this ability as the owner.
    template <class Sig, class Fn>
    void listen(Sig& signal, Fn&& fn) {
        links_.push_back(signal.connect(std::forward<Fn>(fn), this));
    }
    // Drops every connection made by listen.
    void unsubscribe();

    // One buff of that name on the hero: every held one is removed (no recalculation), then a new one
    // with `value` in `field` is applied (which recalculates the hero). Nothing without a hero.
    static void replace_buff(std::string_view buff_name, std::string_view display_name, int Buff::Stats::*field,
                             int value);
    // Drops every hero buff of that name; the numbers follow at the hero's next recalculation.
    static void remove_buff(std::string_view buff_name);

private:
    std::vector<eng::Connection> links_;
};

// A persistent ability whose text varies by its amount alone: {amount} is the amount in the plain
// form and "current → next" in the upgrade form.
class AmountTextAbility : public PersistentAbility {
public:
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;

protected:
    // The class's translated text with {amount} filled by `amount`.
    virtual std::string amount_text(std::string amount) const = 0;
};

// +amount speed while equipped, and one more -1 speed for every torch collected.
class BlackJetsAbility : public AbilityOf<BlackJetsAbility, AmountTextAbility> {
public:
    static constexpr std::string_view POSITIVE_BUFF = "item_buff_black_jets_positive";
    static constexpr std::string_view NEGATIVE_BUFF = "item_buff_black_jets_negative";
    static constexpr std::string_view DISPLAY_NAME = "ability_black_jets_name";

    int torches_used = 0;

    void on_equipped() override;
    void on_torch_collected(int id);
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Max attack of a third of the hero's missing health, followed at every stat recalculation of the hero.
class BloodDrinkerAbility : public AbilityOf<BloodDrinkerAbility, PersistentAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_mask";
    static constexpr std::string_view DISPLAY_NAME = "ability_blood_drinker_name";
    static constexpr int HP_PER_ATTACK = 3;

    bool updating = false;   // set while its own replacement recalculates the hero
    bool in_battle = false;  // between battle_started and battle_finished; kept over an unequip

    void on_equipped() override;
    void on_stats_changed(Character* character, const Dict& stats, const Dict& old_stats);
    void on_battle_started() { in_battle = true; }
    void on_battle_finished() { in_battle = false; }
    void reset() override;

    void generate_desc() override;
    // No upgrade text: the bonus does not follow the level.
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Max attack of the gold held divided by the amount, refreshed at every gain or loss of gold.
class CapitalPunishmentAbility : public AbilityOf<CapitalPunishmentAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_personal_treasure";
    static constexpr std::string_view DISPLAY_NAME = "ability_capital_punishment_name";

    void on_equipped() override;
    void gold_has_changed(int amount);
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Speed of the counted moves divided by the amount; entering the village starts it over.
class ChargedUpAbility : public AbilityOf<ChargedUpAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_power_cell";
    static constexpr std::string_view DISPLAY_NAME = "ability_charged_up_name";

    int steps = 0;

    void on_equipped() override;
    void on_move();
    void on_screen_change(Screen new_screen);
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Every step_interval-th counted move may dig up gold, at the chance.
class DigAbility : public AbilityOf<DigAbility, PersistentAbility> {
public:
    static constexpr int DEFAULT_STEP_INTERVAL = 10;
    // The gold a dig finds, one entry drawn uniformly.
    static constexpr int GOLD_TABLE[] = {20, 20, 20, 20, 50, 50, 100, 200};

    int step_interval = DEFAULT_STEP_INTERVAL;  // authored ("step_interval"), at least 1
    int steps = 0;

    void on_equipped() override;
    void on_move();

    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
    // Takes "step_interval" (a whole number from 1) besides the base fields.
    bool read_authored(const Json& data, std::string_view source) override;
    void reset() override;

protected:
    void copy_authored_from(const Ability& other) override;
};

// Max health of the amount for every kill made in the dark.
class FromDeathAbility : public AbilityOf<FromDeathAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_urn";
    static constexpr std::string_view DISPLAY_NAME = "ability_from_death_name";

    int kills = 0;

    void on_equipped() override;
    void on_kill();
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Every kill: one random stat +1 (at the chance) or -1, as a buff of its own that outlives the item.
class GambleAbility : public AbilityOf<GambleAbility, PersistentAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_lucky_dice";
    static constexpr std::string_view DISPLAY_NAME = "ability_gamble_name";

    void on_equipped() override;
    // Only stops listening: the gains and losses stay for the run.
    void on_kill();

    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Max attack of the amount for every torch collected, until the next kill.
class GatheringLightAbility : public AbilityOf<GatheringLightAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_bright_gem";
    static constexpr std::string_view DISPLAY_NAME = "ability_gathering_light_name";

    int torches = 0;

    void on_equipped() override;
    void on_torch_collected(int id);
    void on_kill();
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// The knight's resolve: +2 max attack while the hero has armor (battle armor in battle). It keeps the
// generic proc and texts.
class KnightAbility1 : public AbilityOf<KnightAbility1, PersistentAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_knight_ability_1";
    static constexpr std::string_view DISPLAY_NAME = "class_knight_name";
    static constexpr int MAX_ATTACK = 2;

    // The generic proc answers its authored trigger, unlike the other persistent abilities.
    KnightAbility1() { set_hearing(Hearing::AUTHORED_TRIGGER); }

    void on_equipped() override;
    void on_stats_changed(Character* character, const Dict& stats, const Dict& old_stats);
    // Adds the unique buff; refused (no recalculation) while one is held.
    void apply_buff();
    void reset() override;

    // The generic proc, unlike the other persistent abilities.
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override {
        Ability::try_proc(current_trigger, character);
    }
};

// Max health of the amount in light, minus the amount in the dark.
class PhotosynthesisAbility : public AbilityOf<PhotosynthesisAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_bark";
    static constexpr std::string_view DISPLAY_NAME = "ability_photosynthesis_name";

    void on_equipped() override;
    void on_tier_changed(TorchlightTier tier);
    void reset() override;

private:
    void apply_for_light();

protected:
    std::string amount_text(std::string amount) const override;
};

// Every amount-th kill makes one random consumable.
class RecycleAbility : public AbilityOf<RecycleAbility, AmountTextAbility> {
public:
    int kills = 0;

    void on_equipped() override;
    void on_kill();
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Max armor of the dark kills divided by the amount; bright light starts it over.
class ShadowArmorAbility : public AbilityOf<ShadowArmorAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_shadow_armor";
    static constexpr std::string_view DISPLAY_NAME = "ability_shadow_armor_name";

    int kills = 0;

    void on_equipped() override;
    void on_kill();
    void on_tier_changed(TorchlightTier tier);
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

// Max armor of the bright-light kills divided by the amount; the dark starts it over.
class ShiningArmorAbility : public AbilityOf<ShiningArmorAbility, AmountTextAbility> {
public:
    static constexpr std::string_view BUFF = "item_buff_shining_armor";
    static constexpr std::string_view DISPLAY_NAME = "ability_shining_armor_name";

    int kills = 0;

    void on_equipped() override;
    void on_kill();
    void on_tier_changed(TorchlightTier tier);
    void reset() override;

protected:
    std::string amount_text(std::string amount) const override;
};

}  // namespace game
