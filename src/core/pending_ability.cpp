/*
 * Reads and copies an ability that only remembers the name of the class it is meant for, and holds
 * the list of names it may wait for. A record is read through read_authored, which checks the name
 * against that list; copies take the name along through copy_authored_from.
 */
#include "core/pending_ability.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include <fmt/format.h>

#include "core/record_check.hpp"

namespace game {

namespace {

// The size must equal the number of names. With too few, the spare entries would be empty strings
// and is_hero_ability_class("") would become true; with too many, the array does not compile.
constexpr std::array<std::string_view, 38> HERO_ABILITY_CLASSES{
    // in battle
    "BarrierAbility", "BloodletAbility", "BloodpactCondition", "Desperation", "EntryHazardAbility", "FearlessAbility",
    "FlourishAbility", "ForcedEvolutionAbility", "HeadsOrTailsAbility", "ImmolateAbility", "NibbleAbility",
    "Perfectionist", "PummelAbility", "Quickdraw", "RebukeAbility", "RumbleAbility", "SiphonAbility",
    "WeighedDownAbility",
    // between battles
    "BlackJetsAbility", "BloodDrinkerAbility", "CapitalPunishmentAbility", "ChargedUpAbility", "DigAbility",
    "FromDeathAbility", "GambleAbility", "GatheringLightAbility", "KnightAbility1", "PhotosynthesisAbility",
    "RecycleAbility", "ShadowArmorAbility", "ShiningArmorAbility",
    // markers
    "BalanceAbility", "CriticalHitAbility", "InvestAbility", "MulliganAbility", "RadianceAbility",
    "RepeatedJabsAbility", "SneakAbility"};

constexpr std::array<std::string_view, 1> OWN_KEYS{"ability_class"};

}  // namespace

void register_pending_ability_class() {
    static const bool registered = [] {
        register_ability_class(PendingAbility::CLASS_NAME, [] { return std::make_shared<PendingAbility>(); });
        return true;
    }();
    (void)registered;
}

namespace {
// Also at start-up, for whatever reads item records before the game is built.
const bool REGISTERED_AT_START = (register_pending_ability_class(), true);
}  // namespace

// The span views a constant with static storage, so callers may keep it.
std::span<const std::string_view> hero_ability_classes() {
    return HERO_ABILITY_CLASSES;
}

bool is_hero_ability_class(std::string_view class_name) {
    return std::find(HERO_ABILITY_CLASSES.begin(), HERO_ABILITY_CLASSES.end(), class_name) !=
           HERO_ABILITY_CLASSES.end();
}

// The base result is held rather than returned at once, so faults in "ability_class" are reported
// even when the base fields had some. A name that fails the check is still stored: "Sneak" is
// reported and kept, while "SneakAbility" passes.
bool PendingAbility::read_authored(const Json& data, std::string_view source) {
    const bool base = read_base_fields(data, source, OWN_KEYS);
    RecordCheck check("Abilities", source);
    check.read_text(data, "ability_class", ability_class);
    if (ability_class.empty()) {
        check.error("ability_class", "is missing or empty; nothing says which class the ability waits for");
    } else if (!is_hero_ability_class(ability_class)) {
        check.error("ability_class", fmt::format("names no hero ability class (\"{}\")", ability_class));
    }
    return base && check.clean();
}

// When `other` is of another class the cast gives null, and this ability keeps its own
// ability_class.
void PendingAbility::copy_authored_from(const Ability& other) {
    Ability::copy_authored_from(other);
    if (auto* pending = dynamic_cast<const PendingAbility*>(&other)) ability_class = pending->ability_class;
}

}  // namespace game
