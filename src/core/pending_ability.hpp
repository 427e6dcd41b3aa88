#pragma once
// STAND-IN for the hero ability classes that are not written yet. An item's ability record whose class
// does not exist yet says "class": "PendingAbility" and names the class it is meant for under
// "ability_class"; it carries the record's level data like any ability, so the item's cards and levels
// work, but does nothing in battle or out of it. Binding a class is a change of the record alone:
// "class" becomes the class's name and "ability_class" goes.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/ability.hpp"

namespace game {

// Registers "PendingAbility" for the records that name it. Done at start-up when this file is linked
// in; safe to call again, and the game does.
void register_pending_ability_class();

class PendingAbility : public AbilityOf<PendingAbility> {
public:
    static constexpr std::string_view CLASS_NAME = "PendingAbility";

    std::string ability_class;  // authored: the class meant to carry this ability

    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    // Takes "ability_class" besides the base fields; an empty one, or one that is no hero ability
    // class, is reported.
    bool read_authored(const Json& data, std::string_view source) override;

protected:
    void copy_authored_from(const Ability& other) override;
};

// The hero ability classes the item records must carry between them: the in-battle abilities, those
// kept alive by bus events between battles, and the markers whose rule lives where their item is named.
std::span<const std::string_view> hero_ability_classes();
bool is_hero_ability_class(std::string_view class_name);

}  // namespace game
