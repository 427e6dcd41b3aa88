#pragma once
// Origins: each run gives the hero one small starting gift (gold, a stat buff or a few consumables),
// drawn when the run starts and handed over when the player confirms a hero class. An Origin is the
// authored record of one (its name and description keys) bound by its "class" to the rule that gives the
// gift.
#include <memory>
#include <string>
#include <string_view>

#include "core/json_fields.hpp"

namespace game {

class Character;
class Wallet;

class Origin {
public:
    static constexpr std::string_view RECORD_KIND = "Origin";

    virtual ~Origin() = default;

    std::string class_name;  // the rule the record is bound to ("BankerOrigin")
    std::string name;        // translation key of the origin's title
    // Translation key of its description. The class-select screen fills the placeholders
    // {consumable_torch_name}, {consumable_potion_name}, {consumable_portal_name}, {consumable_key_name},
    // {stat_hp} and {stat_gold} with the translations of the keys of the same names.
    std::string description;

    // Gives the gift to `hero`; gold goes through the purse. The base gives nothing and says so.
    virtual void apply(Character& hero, Wallet& wallet) const;

    // Takes "class" (which must name one of the origin classes), "name" and "description". An unknown
    // class is reported and the base, which gives nothing, stands in. Returns true when nothing was
    // reported.
    static bool from_json(std::shared_ptr<Origin>& out, const Json& data, std::string_view source);
};

class BankerOrigin final : public Origin {
public:
    static constexpr int GOLD = 200;
    void apply(Character& hero, Wallet& wallet) const override;
};

// Consumables, added one at a time: each obeys the stock limit and is announced.
class LocksmithOrigin final : public Origin {
public:
    void apply(Character& hero, Wallet& wallet) const override;
};

class AlchemistOrigin final : public Origin {
public:
    void apply(Character& hero, Wallet& wallet) const override;
};

// A run-long buff of +5 max health, not unique: it lasts until the next run clears the hero's buffs.
class BakerOrigin final : public Origin {
public:
    static constexpr std::string_view BUFF_NAME = "Origin_hp_buff";
    static constexpr std::string_view BUFF_DISPLAY_NAME = "origin_baker_name";
    static constexpr int MAX_HP = 5;
    void apply(Character& hero, Wallet& wallet) const override;
};

class LamplighterOrigin final : public Origin {
public:
    void apply(Character& hero, Wallet& wallet) const override;
};

class PortalTechnitionOrigin final : public Origin {
public:
    void apply(Character& hero, Wallet& wallet) const override;
};

// The authored record under its resource path (kind "Origin"); shared like every record.
struct OriginRecord {
    static constexpr std::string_view RECORD_KIND = Origin::RECORD_KIND;

    std::shared_ptr<Origin> origin;

    static bool from_json(OriginRecord& out, const Json& data, std::string_view source) {
        return Origin::from_json(out.origin, data, source);
    }
};

}  // namespace game
