// The floating combat and effect texts: what each shows, their stepped fades, and the one-floater
// boxes they go into.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/buff.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "hud/combat_text/floating_combat_text.hpp"
#include "hud/combat_text/floating_effect_text.hpp"
#include "portrait_world.hpp"

using namespace game;
using hud_test::PortraitWorld;
using Names = std::vector<std::string>;
using CombatEffect = GlobalEnums::CombatEffect;

namespace {

// Sets just the three damage figures and leaves the rest of the result at its defaults. Blocked
// and prevented default to 0, so result(3) stands for a hit that only costs health.
AttackResult result(int net, int blocked = 0, int prevented = 0) {
    AttackResult r;
    r.info.net_damage = net;
    r.info.blocked_damage = blocked;
    r.info.prevented_damage = prevented;
    return r;
}

// "RowName text" for each row shown, the text line first as "TextLabel text".
Names shown_rows(const eng::Node& floater) {
    // The list follows child order, so comparing it with an expected list checks the order of the
    // rows as well as their text.
    Names out;
    for (const auto& child : floater.children()) {
        const auto* item = dynamic_cast<const eng::CanvasItem*>(child.get());
        // Hidden rows are skipped, so an exact match also proves that no other labelled row is
        // showing.
        if (!item || !item->is_visible()) continue;
        // A label directly under the floater is the text line. Anything else counts as a row, with
        // its text in a child named "Label"; a visible item without such a child is left out of
        // the list.
        if (const auto* line = dynamic_cast<const eng::Label*>(item)) {
            out.push_back(line->name() + " " + line->text());
        } else if (const auto* label = dynamic_cast<const eng::Label*>(child->find_child("Label"))) {
            out.push_back(child->name() + " " + label->text());
        }
    }
    return out;
}

// The target stays unset here; each test fills it in before calling show_effect, since it belongs
// to that test's world.
QueuedEffect effect(CombatEffect type, int amount, std::string source = {}) {
    return {.type = type, .amount = amount, .source_name = std::move(source)};
}

// The amount is 0, so the number in the row can only come from the condition's stacks. The source
// is a translation key, which is why a Ward case still expects the line "Thorns": the line names
// the source, not the condition.
QueuedEffect with_condition(const char* name, int stacks) {
    QueuedEffect e = effect(CombatEffect::APPLY_CONDITION, 0, "ability_thorns_name");
    e.data.condition = make_condition(name, stacks);
    return e;
}

// As with conditions, the amount is 0 and the number shown has to come from the buff's own fields.
QueuedEffect with_buff(BattleBuff buff) {
    QueuedEffect e = effect(CombatEffect::APPLY_BATTLE_BUFF, 0, "Biscuit");
    e.data.battle_buff = buff;
    return e;
}

}  // namespace

TEST(FloatingText, FadesInByHalvesAndOutByQuartersThenFreesItself) {
    PortraitWorld w;
    FloatingText* floater = w.texts->show_attack(true, result(2));
    // The floater frees itself, so the raw pointer may dangle after any step. The loop tests this
    // token before each read of the floater.
    const std::weak_ptr<void> life = floater->life_token();
    std::vector<float> levels;
    int frames_to_opaque = -1;
    // The 300 frames are only a cap, so a floater that never goes away fails the test instead of
    // hanging it.
    for (int frame = 0; frame < 300 && !life.expired(); ++frame) {
        // Only changes are recorded: a level held for several frames appears once, and the list
        // reads as the sequence of steps. Exact comparison works because halves and quarters are
        // exact in a float.
        if (levels.empty() || levels.back() != floater->opacity()) levels.push_back(floater->opacity());
        if (frames_to_opaque < 0 && floater->opacity() == 1.0f) frames_to_opaque = frame;
        w.driver->step();
    }
    EXPECT_TRUE(life.expired());
    // The closing 0 means the floater was still alive for at least one frame after it had faded
    // out completely.
    EXPECT_EQ(levels, (std::vector<float>{0, 0.5f, 1, 0.75f, 0.5f, 0.25f, 0}));
    EXPECT_LE(frames_to_opaque, 10) << "0.15 s, counted from the frame after it entered";
    EXPECT_EQ(w.hero_box->child_count(), 0u);
}

TEST(FloatingCombatText, ShowsEachNonZeroPartOfTheResult) {
    struct Case {
        const char* name;
        AttackResult result;
        Names rows;
    };
    const Case cases[] = {
        {"a plain hit", result(3), {"HealthInfo -3"}},
        {"an attack fully absorbed by armor", result(0, 4), {"ArmorInfo -4"}},
        {"armor and health", result(2, 1), {"HealthInfo -2", "ArmorInfo -1"}},
        {"a Ward preventing part of a hit", result(2, 0, 1), {"HealthInfo -2", "PreventDamageInfo (1 Prevented)"}},
        {"a strike of zero damage", result(0), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps an earlier floater out of the box under test.
        PortraitWorld w;
        FloatingText* floater = w.texts->show_attack(false, c.result);
        EXPECT_EQ(shown_rows(*floater), c.rows);
        EXPECT_EQ(w.texts->shown(false), floater) << "it takes its box, rows or not";
    }
}

TEST(FloatingEffectText, ShowsTheLineAndRowOfItsType) {
    struct Case {
        const char* name;
        QueuedEffect effect;
        Names rows;
    };
    // The expected rows also fix what is left out. Ability damage has a source but no text line,
    // while bleed and thorns damage get a line without any source. A buff shows a single row even
    // when it changes two stats: max_attack 1 with speed 2 gives only "AttackInfo +1". An amount
    // of 0 adds no number to an information line, while 1 adds "+1".
    const Case cases[] = {
        {"a heal from a source", effect(CombatEffect::HEAL_HP, 3, "Biscuit"), {"TextLabel Biscuit", "HealthInfo +3"}},
        {"a heal from nowhere", effect(CombatEffect::HEAL_HP, 3), {"HealthInfo +3"}},
        {"ability damage", effect(CombatEffect::DEAL_DAMAGE, 4, "ability_thorns_name"), {"DamageInfo 4"}},
        {"direct damage", effect(CombatEffect::DEAL_DIRECT_HP_DAMAGE, 2), {"DamageInfo 2"}},
        {"an information effect without a number",
         effect(CombatEffect::INFO_ONLY, 0, "Critical Hit!"),
         {"TextLabel Critical Hit!"}},
        {"an information effect with a number, its name a key",
         effect(CombatEffect::INFO_ONLY, 1, "ability_mulligan_name"),
         {"TextLabel Mulligan +1"}},
        {"Ward stacks", with_condition("Ward", 2), {"TextLabel Thorns", "WardInfo +2"}},
        {"Thorns stacks", with_condition("Thorns", 3), {"TextLabel Thorns", "ThornsInfo +3"}},
        {"Weakened stacks", with_condition("Weakened", 1), {"TextLabel Thorns", "WeakenedInfo +1"}},
        {"a condition without a row", with_condition("Bleed", 2), {"TextLabel Thorns"}},
        {"bleed damage", effect(CombatEffect::BLEED_DAMAGE, 2), {"TextLabel Bleed", "HealthInfo -2"}},
        {"thorns damage", effect(CombatEffect::THORNS_DAMAGE, 3), {"TextLabel Thorns", "DamageInfo 3"}},
        {"a buff lowering speed by 2", with_buff({.speed = -2}), {"TextLabel Biscuit", "SpeedInfo -2"}},
        {"maximum attack comes before speed",
         with_buff({.max_attack = 1, .speed = 2}),
         {"TextLabel Biscuit", "AttackInfo +1"}},
        {"minimum attack", with_buff({.min_attack = 2}), {"TextLabel Biscuit", "AttackInfo +2"}},
        {"maximum armor", with_buff({.max_armor = 3}), {"TextLabel Biscuit", "ArmorInfo +3"}},
        {"maximum health", with_buff({.max_hp = 5}), {"TextLabel Biscuit", "HealthInfo +5"}},
        {"a buff of strikes alone", with_buff({.strikes = 1}), {"TextLabel Biscuit"}},
        {"restored torchlight", effect(CombatEffect::RESTORE_TORCHLIGHT, 20), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortraitWorld w;
        // The cases are const and outlive each world, so the effect is copied before it is pointed
        // at this world's enemy.
        QueuedEffect e = c.effect;
        e.target = w.run.enemy.get();
        FloatingText* floater = w.texts->show_effect(e);
        EXPECT_EQ(shown_rows(*floater), c.rows);
        EXPECT_EQ(w.texts->shown(false), floater);
    }
}

TEST(CombatTextSpawner, EachBoxShowsOnlyTheLatestFloater) {
    PortraitWorld w;
    // Sends an effect to the hero, whose box is the one that shown(true) reads.
    auto on_hero = [&](CombatEffect type, int amount) {
        QueuedEffect e = effect(type, amount, "Biscuit");
        e.target = w.run.hero.get();
        return w.texts->show_effect(e);
    };
    on_hero(CombatEffect::HEAL_HP, 1);
    // The first floater gets three frames before it is replaced; the second is replaced with no
    // frame in between. Both must give way in the same manner.
    w.driver->step(3);
    on_hero(CombatEffect::HEAL_HP, 2);
    FloatingText* latest = on_hero(CombatEffect::INFO_ONLY, 0);
    auto visible = [&] {
        // Counts visible children rather than all of them, because replaced floaters remain in the
        // box until the next step.
        int n = 0;
        for (const auto& child : w.hero_box->children())
            if (static_cast<const eng::CanvasItem*>(child.get())->is_visible()) ++n;
        return n;
    };
    EXPECT_EQ(visible(), 1) << "the replaced ones hide at once";
    EXPECT_EQ(w.texts->shown(true), latest);
    EXPECT_EQ(w.texts->shown(false), nullptr) << "the enemy's box is left alone";
    w.driver->step();
    EXPECT_EQ(w.hero_box->child_count(), 1u) << "and are freed at the end of the frame";

    // A torchlight restore leaves an empty floater in place of the last one.
    FloatingText* empty = on_hero(CombatEffect::RESTORE_TORCHLIGHT, 10);
    // This step frees the previous floater, so the count is 1 and not 2, and the one left is the
    // floater without rows.
    w.driver->step();
    EXPECT_EQ(w.texts->shown(true), empty);
    EXPECT_EQ(w.hero_box->child_count(), 1u);
    EXPECT_EQ(shown_rows(*empty), Names{});
}
