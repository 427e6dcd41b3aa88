/*
 * Turns an authored origin record into an object whose apply() hands the hero one starting gift.
 * Origin::from_json looks the record's "class" up in a table of factories, then fills in the texts
 * on the object it got. The apply() overrides give gold through the wallet, a buff on the hero, or
 * consumables through one shared helper.
 */
#include "core/origin.hpp"

#include <array>
#include <functional>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/record_check.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Origins";

using GlobalEnums::ConsumableItem;

// Adds `count` consumables one at a time; one refused by the stock limit is lost.
void give_consumables(Character& hero, ConsumableItem kind, int count) {
    // Checked once before the loop, so a hero without the inventory causes one warning rather than
    // one per consumable.
    if (!hero.consumable_inventory) {
        eng::log_warn(LOG, fmt::format("the hero has no consumables to add {} to", to_string(kind)));
        return;
    }
    for (int i = 0; i < count; ++i) hero.consumable_inventory->try_add_item(kind);
}

struct OriginClass {
    std::string_view name;
    std::shared_ptr<Origin> (*make)();
};

// Returns the base pointer type so that every instantiation has the same signature and fits
// OriginClass::make.
template <class T>
std::shared_ptr<Origin> make() {
    return std::make_shared<T>();
}

// The names are compared whole with the record's "class", so a spelling changed here must change
// in the records too.
constexpr std::array<OriginClass, 6> CLASSES{{
    {"BankerOrigin", &make<BankerOrigin>},
    {"LocksmithOrigin", &make<LocksmithOrigin>},
    {"AlchemistOrigin", &make<AlchemistOrigin>},
    {"BakerOrigin", &make<BakerOrigin>},
    {"LamplighterOrigin", &make<LamplighterOrigin>},
    {"PortalTechnitionOrigin", &make<PortalTechnitionOrigin>},
}};

// "record" is accepted here but not read by from_json; listing it keeps it from being reported as
// unknown.
constexpr std::array<std::string_view, 4> KEYS{"record", "class", "name", "description"};

}  // namespace

void Origin::apply(Character& /*hero*/, Wallet& /*wallet*/) const {
    eng::log_info(LOG, "Origin.apply() not overridden for " + name);
}

void BankerOrigin::apply(Character& /*hero*/, Wallet& wallet) const {
    wallet.add_gold(GOLD);
}

void LocksmithOrigin::apply(Character& hero, Wallet& /*wallet*/) const {
    give_consumables(hero, ConsumableItem::BASIC_KEY, 2);
}

void AlchemistOrigin::apply(Character& hero, Wallet& /*wallet*/) const {
    give_consumables(hero, ConsumableItem::HEALING_POTION, 2);
}

// The name, display name and max health are set here; the rest of the buff keeps its defaults.
void BakerOrigin::apply(Character& hero, Wallet& /*wallet*/) const {
    Buff buff;
    buff.buff_stats.name = std::string(BUFF_NAME);
    buff.buff_stats.display_name = std::string(BUFF_DISPLAY_NAME);
    buff.buff_stats.max_hp = MAX_HP;
    hero.try_apply_buff(buff);
}

void LamplighterOrigin::apply(Character& hero, Wallet& /*wallet*/) const {
    give_consumables(hero, ConsumableItem::EXTRA_TORCH, 1);
}

void PortalTechnitionOrigin::apply(Character& hero, Wallet& /*wallet*/) const {
    give_consumables(hero, ConsumableItem::PORTAL, 1);
}

bool Origin::from_json(std::shared_ptr<Origin>& out, const Json& data, std::string_view source) {
    RecordCheck check(LOG, source);
    std::string class_name;
    check.read_text(data, "class", class_name);
    // Cleared first, so an origin left in `out` by an earlier read cannot pass for a match.
    out = nullptr;
    for (const auto& known : CLASSES)
        if (known.name == class_name) out = known.make();
    // A missing "class" also ends here, since the empty name matches no entry. With "class":
    // "Banker" nothing matches "BankerOrigin", so the base Origin stands in, keeps "Banker" as its
    // class_name and still gets its name and description below.
    if (!out) {
        check.error("class", fmt::format("names no origin class (\"{}\"); the origin gives nothing", class_name));
        out = std::make_shared<Origin>();
    }
    out->class_name = class_name;
    check.read_text(data, "name", out->name);
    if (out->name.empty()) check.error("name", "is missing or empty; the class-select screen has no title to show");
    check.read_text(data, "description", out->description);
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool known = false;
        for (auto key : KEYS) known = known || key == it.key();
        if (!known) check.error(it.key(), "is unknown and ignored");
    }
    return check.clean();
}

}  // namespace game
