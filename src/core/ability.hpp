#pragma once
// The unit of behaviour items carry: an item's, an enemy's or a research reward's ability. The base
// holds the authored level data (one amount and one proc chance per item level), turns an item level
// into the current amount and chance, reacts to a combat trigger by rolling the chance and queueing
// one effect, and builds the description shown on item cards. Derived abilities replace the virtual
// operations; abilities without a class of their own run the base behaviour unchanged.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_enums.hpp"
#include "core/json_fields.hpp"
#include "engine/object.hpp"
#include "engine/shared_text.hpp"

namespace game {

class Character;
class ResourceCache;

class Ability : public eng::Object {
public:
    // Colour name of the highlight tags in descriptions.
    static constexpr std::string_view HIGHLIGHT_COLOR = "YELLOW";
    // Only the entries of levels 1 to 10 are ever read.
    static constexpr int LEVEL_COUNT = 10;
    // Largest authored amount; every stat is bounded by the same limit.
    static constexpr int MAX_AMOUNT = 9999;

    Ability() = default;
    ~Ability() override = default;

    // ---- authored fields (carried by clone)
    eng::SharedText name;  // translation key or plain word; also the name of the battle buffs it makes
    GlobalEnums::CombatTrigger trigger = GlobalEnums::CombatTrigger::TURN_START;
    GlobalEnums::CombatEffect effect = GlobalEnums::CombatEffect::HEAL_HP;
    bool unique_effect = false;        // passed to the battle buffs the generic proc makes
    std::vector<int> effect_amounts;   // entry k: the amount at item level k + 1 (0 .. MAX_AMOUNT)
    std::vector<double> proc_chances;  // entry k: the proc chance at item level k + 1 (0 .. 1)
    // ---- runtime fields (a clone starts at these)
    // The resource path this instance was copied from by copy_ability (research rewards, saved abilities);
    // "" for abilities built from an item's templates. The save file lists the items' tagged abilities.
    std::string original_path;
    int level = 1;             // the item level last given to set_level, unlimited
    int effect_amount = 0;     // the amount at `level`
    double proc_chance = 1.0;  // the chance at `level`
    bool enabled = false;      // a latch for derived abilities; the base never reads it

    // A fresh instance of the same concrete class with the authored fields only. Its constructor runs.
    virtual std::shared_ptr<Ability> clone() const;

    // The level index of an item level: level - 1 limited to 0 .. 9.
    static int level_index(int item_level);

    // Stores the level and reads the amount and chance of its index (0 and 1.0 past the end of a list).
    void set_level(int item_level);
    // The amount set_level(target_level) would set, changing nothing.
    int get_effect_amount_at_level(int target_level) const;

    // The generic reaction: refresh from the level data; a missing or dead owner, another trigger or a
    // failed roll stops it; otherwise one effect is queued on the effect queue.
    virtual void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character);
    // Whether try_proc can do anything for this trigger. Items ask it first, so the many triggers an
    // ability does not answer cost no call; it is asked for every item at every trigger, so it is no
    // virtual call: a derived ability that answers another trigger than its authored one, or none,
    // says so once in its constructor (set_hearing).
    bool hears(GlobalEnums::CombatTrigger current_trigger) const {
        switch (hearing_) {
            case Hearing::AUTHORED_TRIGGER:
                return current_trigger == trigger;
            case Hearing::TURN_START:
                return current_trigger == GlobalEnums::CombatTrigger::TURN_START;
            case Hearing::EVERY_TRIGGER:
                return true;
            case Hearing::NOTHING:
                return false;
        }
        return false;
    }

    // The text shown on item cards, built when first read after what it is made of changed (the amount,
    // the chance, the locale): every proc sets the level, and most abilities are never shown, so the
    // text is not built there.
    const std::string& current_description();
    // Puts a text in place of the built one, kept until what the built one is made of changes.
    void set_description(std::string text);
    // The text as it stands, unbuilt: the record's own text until the first build.
    const std::string& stored_description() const { return description; }

    // Sets `description` from the current amount and chance.
    virtual void generate_desc();
    // The card's upgrade form (old value, an arrow, the new value); also stored in `description`.
    virtual std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                              double next_chance = 1.0);

    // The bracket of the time the item holding it sits in an inventory; the base does nothing.
    virtual void on_equipped() {}
    virtual void on_unequipped() {}

    // ---- description helpers
    // "ability_generic_desc" with its placeholders filled.
    std::string build_desc(std::string_view amount_str, std::string_view chance_str) const;
    std::string_view trigger_key() const;
    std::string_view effect_verb_key() const;
    std::string_view effect_stat_key() const;

    // The value highlighted, or "current → next" with the next value highlighted.
    static std::string format_transition(int current, int next);
    // Both as percents; equal percents give the percent alone, unhighlighted.
    static std::string format_chance_transition(double current, double next);
    // The chance times 100 truncated toward zero, then "%" (0.29 gives "28%").
    static std::string percent_text(double chance);
    // "[color=YELLOW]" text "[/color]".
    static std::string highlight(std::string_view text);
    // The shortest decimal text that reads back as the same number (2.0 gives "2", 1.5 gives "1.5").
    static std::string decimal_text(double value);

    // ---- authored records
    // Reads the base's authored fields from a record object and checks them: amounts 0 .. MAX_AMOUNT and
    // chances 0 .. 1 are clamped, other values refused, each with an error naming `source` and the field;
    // fewer than LEVEL_COUNT entries in a level list is reported too. Returns true when nothing was reported.
    virtual bool read_authored(const Json& data, std::string_view source);

protected:
    enum class Hearing : std::uint8_t { AUTHORED_TRIGGER, TURN_START, EVERY_TRIGGER, NOTHING };
    void set_hearing(Hearing hearing) { hearing_ = hearing; }

    // Written by the description builders; read through current_description(). Shared with the
    // template it was copied from until then.
    eng::SharedText description;

    // The base's part of read_authored; `own_keys` are the keys a derived class reads itself.
    bool read_base_fields(const Json& data, std::string_view source, std::span<const std::string_view> own_keys);
    // Copies the authored fields of `other` into this fresh instance. Derived abilities with authored
    // fields of their own extend it.
    virtual void copy_authored_from(const Ability& other);

private:
    // What `description` was last built of. The base upgrade form, which stores its text, clears it.
    struct DescriptionKey {
        bool built = false;
        int amount = 0;
        double chance = 0.0;
        std::uint64_t revision = 0;
        bool operator==(const DescriptionKey&) const = default;
    };
    DescriptionKey current_desc_key() const;
    DescriptionKey built_desc_;
    Hearing hearing_ = Hearing::AUTHORED_TRIGGER;
};

// Makes the instance of a derived ability by class name, for authored records that name one.
using AbilityMaker = std::function<std::shared_ptr<Ability>()>;
// Registers a class name; a second registration of one name replaces the first.
void register_ability_class(std::string_view class_name, AbilityMaker maker);
// The same for a class made by its default constructor.
template <class T>
void register_ability_class_of(std::string_view class_name) {
    register_ability_class(class_name, [] { return std::make_shared<T>(); });
}
// A new instance of the named class; the base class for "" or "Ability"; nullptr for an unknown name.
std::shared_ptr<Ability> make_ability(std::string_view class_name);

// Gives a derived ability its clone: a new Derived with the authored fields copied.
template <class Derived, class Base = Ability>
class AbilityOf : public Base {
public:
    std::shared_ptr<Ability> clone() const override {
        auto copy = std::make_shared<Derived>();
        // Through this class, which may reach the protected hook; the call still lands in Derived's.
        AbilityOf& fresh = *copy;
        fresh.copy_authored_from(*this);
        return copy;
    }
};

// The authored record of one ability, as stored under its resource path (kind "Ability"). The key
// "class" names a derived class (absent: the base). Copying the record clones the ability.
struct AbilityRecord {
    static constexpr std::string_view RECORD_KIND = "Ability";

    std::shared_ptr<Ability> ability;

    AbilityRecord() = default;
    AbilityRecord(const AbilityRecord& other);
    AbilityRecord& operator=(const AbilityRecord& other);

    // Reads an ability object (the record file, or one written in place inside an item record).
    // An unknown class is an error and gives the base class. Returns true when nothing was reported.
    static bool from_json(AbilityRecord& out, const Json& data, std::string_view source);
};

// A fresh instance of the ability stored at `path`, tagged with the path; nullptr when none is stored.
std::shared_ptr<Ability> copy_ability(ResourceCache& cache, std::string_view path);

}  // namespace game
