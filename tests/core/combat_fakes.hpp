#pragma once
// Small combatants and abilities for the combat tests: they write what happens to them into a shared
// log, so a test can check both what was done and in which order.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/ability.hpp"
#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/effect_target.hpp"
#include "core/enum_names.hpp"

namespace game::test {

using Log = std::vector<std::string>;

// The effect queue's interface, for fakes built on a Character that does not take effects itself.
struct NoExtraBase {};
using EffectTargetUnlessCharacter =
    std::conditional_t<std::is_base_of_v<EffectTarget, Character>, NoExtraBase, EffectTarget>;

// A fighter with its own records. Named "Hero", it is taken for the hero.
class FakeFighter : public Character, public EffectTargetUnlessCharacter {
public:
    explicit FakeFighter(std::string name, Log* log = nullptr, int hp = 10) : log_(log) {
        auto record = std::make_shared<CharacterStats>();
        record->name = std::move(name);
        record->max_hp = hp;
        record->current_hp = hp;
        base_stats = stats = record;
        modified_stats = std::make_shared<CharacterStats>(*record);
        current_battle_stats = std::make_shared<CharacterStats>(*record);
    }

    std::vector<BattleBuff> battle_buffs;
    std::vector<std::shared_ptr<Condition>> conditions;

    void battle_heal(int amount) override { note(fmt::format("heal {}", amount)); }
    AttackResult accept_attack(const Attack& attack) override {
        note(fmt::format("attack {}{}", attack.info.damage, attack.info.ignore_armor ? " ignoring armor" : ""));
        AttackResult result;
        result.info.incoming_damage = attack.info.damage;
        result.info.net_damage = attack.info.damage;
        return result;
    }
    int apply_direct_damage(int amount) override {
        note(fmt::format("direct {}", amount));
        return 0;
    }
    bool try_apply_battle_buff(const BattleBuff& buff) override {
        const bool added = try_add_battle_buff(battle_buffs, buff);
        note(fmt::format("buff {}{}", buff.buff_name, added ? "" : " refused"));
        return added;
    }
    void battle_restore_armor(int amount) override { note(fmt::format("armor {}", amount)); }
    void add_condition(std::shared_ptr<Condition> condition) override {
        conditions.push_back(std::move(condition));
        note("condition");
    }
    void process_item_triggers(GlobalEnums::CombatTrigger trigger) override {
        note(fmt::format("items {}", to_string(trigger)));
    }

private:
    void note(std::string line) {
        if (log_) log_->push_back(fmt::format("{}: {}", stats->name, line));
    }
    Log* log_;
};

// Writes "<name> <trigger> <owner>" for every proc, and "<name> equipped" / "<name> unequipped"; the
// log travels with every clone, like an authored field.
class RecordingAbility : public AbilityOf<RecordingAbility> {
public:
    Log* log = nullptr;
    int counter = 0;  // runtime state a rebuild must reset

    // It answers every trigger, so every dispatch reaches it.
    RecordingAbility() { set_hearing(Hearing::EVERY_TRIGGER); }

    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override {
        ++counter;
        if (log)
            log->push_back(fmt::format("{} {} {}", name, to_string(current_trigger),
                                       character && character->stats ? character->stats->name : "nobody"));
    }
    void on_equipped() override {
        if (log) log->push_back(name.str() + " equipped");
    }
    void on_unequipped() override {
        if (log) log->push_back(name.str() + " unequipped");
    }

protected:
    void copy_authored_from(const Ability& other) override {
        Ability::copy_authored_from(other);
        if (auto* recording = dynamic_cast<const RecordingAbility*>(&other)) log = recording->log;
    }
};

inline std::shared_ptr<RecordingAbility> recording_ability(std::string name, Log* log, std::vector<int> amounts = {}) {
    auto ability = std::make_shared<RecordingAbility>();
    ability->name = std::move(name);
    ability->log = log;
    ability->effect_amounts = std::move(amounts);
    return ability;
}

}  // namespace game::test
