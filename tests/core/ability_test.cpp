/*
 * Tests how an ability reads its per-level numbers, words its description, puts effects in the
 * queue, copies itself and loads from JSON records. A typical test fills the level lists of an
 * ability, lets set_level or try_proc turn them into a current amount and chance, then checks the
 * text or the queued effect. The proc tests share a rig that places two fake fighters in a test
 * game and counts the bus signals. The text tests swap the folder of the global translation
 * service, so it must be put back afterwards. The record tests write small JSON files to a
 * temporary folder and check both the repaired values and the logged error.
 */
#include "core/ability.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat_fakes.hpp"
#include "core/effect_queue.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"
#include "game_fixture.hpp"
#include "temp_res.hpp"

using namespace game;
using game::test::FakeFighter;
using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;

namespace {

// English texts that show every placeholder, on the global translation service for the test's length.
class PlainTexts {
public:
    // The old locale is read before anything on the service changes, and the JSON file is written
    // before the service is pointed at its folder, so the texts exist when set_locale asks for
    // them.
    PlainTexts() {
        res_.write("Translations/en.json", R"({
            "ability_generic_desc": "{trigger}|{chance}|{chance_to}|{verb}|{amount}|{stat}",
            "chance_to": "to", "trigger_turn_start": "Turn start", "trigger_unknown": "Sometimes",
            "stat_restore": "restore", "stat_gain": "gain", "stat_deal": "deal",
            "stat_hp": "HP", "stat_armor": "armor", "stat_unknown": "?"})");
        auto& tr = eng::TranslationService::global();
        previous_locale_ = tr.locale();
        tr.set_folder(res_.root() / "Translations");
        tr.set_locale("en");
    }
    // A destructor body runs before the members are destroyed, so the service leaves the temporary
    // folder while res_ still exists. The folder goes back to the default one, not to whatever was
    // set before.
    ~PlainTexts() {
        auto& tr = eng::TranslationService::global();
        tr.set_folder(eng::default_translation_folder());
        tr.set_locale(previous_locale_);
    }

private:
    // Holds the folder that the global service reads from, so it has to live as long as the test
    // uses these texts.
    test::TempRes res_;
    std::string previous_locale_;
};

// Fills the lists only. effect_amount and proc_chance keep their old values until set_level or
// try_proc reads the lists again. An empty chances list means a chance of 1.0.
void give_levels(Ability& a, std::vector<int> amounts, std::vector<double> chances) {
    a.effect_amounts = std::move(amounts);
    a.proc_chances = std::move(chances);
}

}  // namespace

// For the lookup the level is limited to 1 to 10 and then reduced by one to give the index. With
// ten entries, level 14 reads index 9 and gets 10, while levels 0 and -3 both read index 0 and get
// 1.
TEST(AbilityLevels, LevelIndexAndFallbacks) {
    const std::vector<int> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> ten_chances{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    struct Case {
        std::vector<int> amounts;
        std::vector<double> chances;
        int level;
        int amount;
        double chance;
    };
    // The two lists are looked up separately. With amounts {4, 5, 6} and the single chance {0.5},
    // level 3 still finds amount 6, while the chance list is too short and gives 1.0.
    const std::vector<Case> cases = {
        {ten, ten_chances, 1, 1, 0.1},
        {ten, ten_chances, 10, 10, 1.0},
        {ten, ten_chances, 0, 1, 0.1},
        {ten, ten_chances, -3, 1, 0.1},
        {ten, ten_chances, 14, 10, 1.0},
        {{4, 5, 6}, {0.5}, 3, 6, 1.0},
        // Past the end of a list: amount 0 and chance 1.0.
        {{4, 5, 6}, {0.5, 0.5, 0.5}, 5, 0, 1.0},
        {{}, {}, 1, 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.amounts.size() << " amounts");
        Ability a;
        give_levels(a, c.amounts, c.chances);
        a.set_level(c.level);
        EXPECT_EQ(a.level, c.level);  // stored as given, not limited
        EXPECT_EQ(a.effect_amount, c.amount);
        // Exact comparison of doubles works here because the chance is picked from the list or is
        // the literal 1.0, with no arithmetic in between.
        EXPECT_EQ(a.proc_chance, c.chance);
        // The lookup by level must follow the same limits and fallbacks as set_level, so both are
        // held to the same expected amount.
        EXPECT_EQ(a.get_effect_amount_at_level(c.level), c.amount);
    }
}

// Looking up another level is a pure query: it reads index 2 for level 3 and leaves the current
// level and amount at 1, so a preview of the next level cannot alter the ability.
TEST(AbilityLevels, AmountAtAnotherLevelChangesNothing) {
    Ability a;
    give_levels(a, {1, 2, 3}, {});
    a.set_level(1);
    EXPECT_EQ(a.get_effect_amount_at_level(3), 3);
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.effect_amount, 1);
}

TEST(AbilityText, NumbersAreExactDecimalText) {
    struct Case {
        double chance;
        const char* percent;
    };
    // Truncated products: 0.29 * 100 and 0.57 * 100 fall just below the whole number.
    for (const Case& c : std::vector<Case>{
             {0.29, "28%"}, {0.57, "56%"}, {0.5, "50%"}, {0.8, "80%"}, {1.0, "100%"}, {0.0, "0%"}, {0.999, "99%"}}) {
        EXPECT_EQ(Ability::percent_text(c.chance), c.percent) << c.chance;
    }
    // Whole numbers lose their fraction and others show their short decimal form, so 0.1 must not
    // appear with the extra digits of its binary value.
    EXPECT_EQ(Ability::decimal_text(2.0), "2");
    EXPECT_EQ(Ability::decimal_text(1.5), "1.5");
    EXPECT_EQ(Ability::decimal_text(0.1), "0.1");

    // Equal ends collapse to one highlighted number. Different ends keep the old value plain and
    // highlight the new one. Large numbers get no digit grouping, and a negative target keeps its
    // sign.
    EXPECT_EQ(Ability::format_transition(3, 3), "[color=YELLOW]3[/color]");
    EXPECT_EQ(Ability::format_transition(3, 5), "3 → [color=YELLOW]5[/color]");
    EXPECT_EQ(Ability::format_transition(12000, -4), "12000 → [color=YELLOW]-4[/color]");
    // Unlike the number form, an unchanged chance is shown without the highlight. Only a chance
    // that changes has its new value coloured.
    EXPECT_EQ(Ability::format_chance_transition(0.5, 0.5), "50%");
    EXPECT_EQ(Ability::format_chance_transition(0.5, 0.75), "50% → [color=YELLOW]75%[/color]");
    // Equal as shown, so no arrow: 0.285 and 0.289 both show 28.
    EXPECT_EQ(Ability::format_chance_transition(0.285, 0.289), "28%");
}

TEST(AbilityText, KeysByTriggerAndEffect) {
    struct TriggerCase {
        CombatTrigger trigger;
        const char* key;
    };
    // The first eleven rows have a key of their own. The last three are valid triggers outside the
    // key table and share trigger_unknown, so a new trigger also needs a key before its text can
    // name it.
    const std::vector<TriggerCase> triggers = {
        {CombatTrigger::TURN_START, "trigger_turn_start"},   {CombatTrigger::ON_HURT, "trigger_on_hurt"},
        {CombatTrigger::ON_BLOCK, "trigger_on_block"},       {CombatTrigger::BATTLE_START, "trigger_battle_start"},
        {CombatTrigger::ON_STRIKE, "trigger_on_strike"},     {CombatTrigger::ON_BREACHED, "trigger_on_breached"},
        {CombatTrigger::ON_BATTERED, "trigger_on_battered"}, {CombatTrigger::ON_KILL, "trigger_on_kill"},
        {CombatTrigger::PRE_STRIKE, "trigger_pre_strike"},   {CombatTrigger::ON_HEAL, "trigger_on_heal"},
        {CombatTrigger::ROUND_START, "trigger_round_start"}, {CombatTrigger::ON_DAMAGE_PREVENTED, "trigger_unknown"},
        {CombatTrigger::FIRST_TURN, "trigger_unknown"},      {CombatTrigger::STATS_CHANGED, "trigger_unknown"},
    };
    for (const auto& c : triggers) {
        // A fresh ability for each row, so the key depends on the trigger alone and not on an
        // earlier row.
        Ability a;
        a.trigger = c.trigger;
        EXPECT_EQ(a.trigger_key(), c.key) << to_string(c.trigger);
    }
    struct EffectCase {
        CombatEffect effect;
        const char* verb;
        const char* stat;
    };
    // Verb and stat are chosen separately: healing and torchlight share the verb stat_restore but
    // differ in stat. The last two rows show the fallback, stat_gain with stat_unknown, for
    // effects that have no entry.
    const std::vector<EffectCase> effects = {
        {CombatEffect::HEAL_HP, "stat_restore", "stat_hp"},
        {CombatEffect::RESTORE_TORCHLIGHT, "stat_restore", "stat_torch"},
        {CombatEffect::DEAL_DAMAGE, "stat_deal", "stat_damage"},
        {CombatEffect::GAIN_MIN_ATTACK, "stat_gain", "stat_minimum_attack"},
        {CombatEffect::GAIN_MAX_ATTACK, "stat_gain", "stat_maximum_attack"},
        {CombatEffect::GAIN_ARMOR, "stat_gain", "stat_armor"},
        {CombatEffect::GAIN_SPEED, "stat_gain", "stat_speed"},
        {CombatEffect::DEAL_DIRECT_HP_DAMAGE, "stat_gain", "stat_unknown"},
        {CombatEffect::STEAL_HP, "stat_gain", "stat_unknown"},
    };
    for (const auto& c : effects) {
        Ability a;
        a.effect = c.effect;
        EXPECT_EQ(a.effect_verb_key(), c.verb) << to_string(c.effect);
        EXPECT_EQ(a.effect_stat_key(), c.stat) << to_string(c.effect);
    }
}

TEST(AbilityText, DescriptionsFromTheTranslationKeys) {
    PlainTexts texts;
    Ability a;
    // Level 1 differs from level 2 in both numbers, while levels 2 and 3 are equal. That gives the
    // upgrade text one step with arrows and one without.
    give_levels(a, {2, 3, 3}, {0.29, 0.5, 0.5});
    a.trigger = CombatTrigger::TURN_START;
    a.effect = CombatEffect::HEAL_HP;
    a.set_level(1);
    // The plain form always highlights the chance.
    EXPECT_EQ(a.current_description(), "Turn start|[color=YELLOW]28%[/color]|to|restore|[color=YELLOW]2[/color]|HP");

    // The arguments are old amount, new amount, old chance, new chance. 0.29 is cut to 28%, so the
    // chance reads 28% to 50% and the amount 2 to 3.
    EXPECT_EQ(a.generate_upgrade_desc(2, 3, 0.29, 0.5),
              "Turn start|28% → [color=YELLOW]50%[/color]|to|restore|2 → [color=YELLOW]3[/color]|HP");
    // With nothing changed, the amount is still highlighted but the chance is plain, which sets
    // this form apart from current_description, where both are highlighted.
    EXPECT_EQ(a.generate_upgrade_desc(3, 3, 0.5, 0.5), "Turn start|50%|to|restore|[color=YELLOW]3[/color]|HP");
    // Generating an upgrade text also stores it, so the stored description is the text of the
    // latest call and not the plain form.
    EXPECT_EQ(a.stored_description(), "Turn start|50%|to|restore|[color=YELLOW]3[/color]|HP");

    // A trigger outside the key table still fires, yet its text says "Sometimes".
    a.trigger = CombatTrigger::ON_DAMAGE_PREVENTED;
    a.effect = CombatEffect::GAIN_ARMOR;
    // Level 2 reads index 1 of both lists, giving amount 3 and chance 0.5, the numbers expected in
    // the next text.
    a.set_level(2);
    EXPECT_EQ(a.current_description(), "Sometimes|[color=YELLOW]50%[/color]|to|gain|[color=YELLOW]3[/color]|armor");
}

// The description is kept while what it is made of stays: a change of
// level data, of locale texts, or a stored upgrade form each bring the plain text back.
TEST(AbilityText, KeptDescriptionsFollowWhatTheyAreMadeOf) {
    PlainTexts texts;
    Ability a;
    // Levels 1 and 2 hold the same numbers, so moving between them must leave the text alone.
    // Level 3 has amount 4 and must change it. Trigger and effect are not set here: the defaults
    // read as a turn start heal.
    give_levels(a, {2, 2, 4}, {0.5, 0.5, 0.5});
    a.set_level(1);
    const std::string plain = a.current_description();
    a.set_level(2);  // same amount and chance
    EXPECT_EQ(a.current_description(), plain);
    a.set_level(3);
    EXPECT_EQ(a.current_description(), "Turn start|[color=YELLOW]50%[/color]|to|restore|[color=YELLOW]4[/color]|HP");

    // The level number stays 3 while its amount goes from 4 to 5. Comparing levels alone would
    // keep the old text, so the numbers themselves have to be compared.
    a.effect_amounts[2] = 5;  // level data changed in place
    a.set_level(3);
    EXPECT_EQ(a.current_description(), "Turn start|[color=YELLOW]50%[/color]|to|restore|[color=YELLOW]5[/color]|HP");

    (void)a.generate_upgrade_desc(5, 6, 0.5, 0.5);
    // Level, amount and chance are the same as before the upgrade text was made. set_level must
    // still notice that the stored text is the upgrade form and build the plain one again.
    a.set_level(3);
    EXPECT_EQ(a.current_description(), "Turn start|[color=YELLOW]50%[/color]|to|restore|[color=YELLOW]5[/color]|HP");

    test::TempRes other;
    other.write("Translations/en.json", R"({"ability_generic_desc": "{amount} at {trigger}",
        "trigger_turn_start": "dawn"})");
    // The locale name stays "en" and only the texts behind it change, so a kept description has to
    // depend on the loaded texts and not just on the locale. The destructor of PlainTexts later
    // restores the default folder.
    eng::TranslationService::global().set_folder(other.root() / "Translations");
    a.set_level(3);
    EXPECT_EQ(a.current_description(), "[color=YELLOW]5[/color] at dawn");
}

// ---- the generic proc --------------------------------------------------------------------

namespace {

struct ProcRig {
    // Declared first, so it is built before the fighters and destroyed after them. The manager
    // inside it must therefore drop its pointers to them before they go.
    test::GameFixture f;
    FakeFighter hero{"Hero"};
    FakeFighter enemy{"enemy_goblin_name"};
    std::vector<int> dealt;  // hero_dealt_damage amounts
    int activations = 0;
    // Sampled inside the hero_dealt_damage callback, since the order of signal and queueing cannot
    // be seen once try_proc has returned.
    bool queue_empty_at_dealt = false;
    // Given to both connections as their listener. It is declared last and so destroyed first,
    // before the fields that the callbacks write to.
    eng::Object listener;

    ProcRig() {
        // The run holder keeps shared owners; these fighters outlive it inside this rig.
        f.manager().hero = std::shared_ptr<Character>(std::shared_ptr<void>(), &hero);
        // This shared_ptr constructor takes an empty owner and a raw pointer: it points at the
        // fighter but owns nothing. Releasing it does not delete a member of the rig.
        f.manager().enemy = std::shared_ptr<Character>(std::shared_ptr<void>(), &enemy);
        auto& bus = f.game->signal_bus();
        bus.hero_dealt_damage.connect(
            [this](int amount) {
                dealt.push_back(amount);
                queue_empty_at_dealt = queue().effect_queue.empty();
            },
            &listener);
        bus.ability_activated.connect([this] { ++activations; }, &listener);
    }
    // Clears the manager's pointers while the fighters still exist. Without this the game fixture,
    // which is destroyed last, would hold pointers to dead objects during its own teardown.
    ~ProcRig() {
        f.manager().hero.reset();
        f.manager().enemy.reset();
    }
    // Fetches the queue from the game on each call, so the tests and the signal callback look at
    // the same one.
    EffectQueue& queue() { return f.game->effect_queue(); }
};

}  // namespace

// GCC 12 at -O3 (the Release build) reports the buff of the rows with dealt amounts as maybe
// uninitialised on the table's cleanup path; every row is initialised, so the warning is a false
// positive and is silenced for this test alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(AbilityProc, QueuesOneEffectByKind) {
    struct Case {
        const char* name;
        CombatEffect effect;
        bool owner_is_hero;
        bool queued;
        // The kind found in the queue, which may differ from the authored effect: the stat gains
        // all arrive as APPLY_BATTLE_BUFF.
        CombatEffect type;
        // Compared with the name in the target's stats, which tells the two fighters apart.
        const char* target;
        bool is_bad;
        const char* description;
        BattleBuff buff;  // compared for APPLY_BATTLE_BUFF
        // Amounts announced through hero_dealt_damage. It stays empty for an enemy's damage, as
        // only the hero's damage is announced.
        std::vector<int> dealt;
    };
    // Builds the expected buff. Its name and unique flag match the name and unique_effect given to
    // the ability below, because a proc copies both into the buff.
    auto buff = [](int min_attack, int max_attack, int armor, int speed) {
        BattleBuff b;
        b.buff_name = "Grit";
        b.unique = true;
        b.min_attack = min_attack;
        b.max_attack = max_attack;
        b.armor = armor;
        b.speed = speed;
        return b;
    };
    // Each row runs with amount 4 and chance 1.0, so every 4 below comes from the level list. A
    // gain puts it into one stat of the buff, and SAP_SPEED, which has no stat here, leaves all
    // four at 0.
    const std::vector<Case> cases = {
        {"heal", CombatEffect::HEAL_HP, true, true, CombatEffect::HEAL_HP, "Hero", false, "", {}, {}},
        {"hero's damage aims at the enemy",
         CombatEffect::DEAL_DAMAGE,
         true,
         true,
         CombatEffect::DEAL_DAMAGE,
         "enemy_goblin_name",
         false,
         "",
         {},
         {4}},
        {"enemy's damage aims at the hero",
         CombatEffect::DEAL_DAMAGE,
         false,
         true,
         CombatEffect::DEAL_DAMAGE,
         "Hero",
         false,
         "",
         {},
         {}},
        {"direct damage is bad",
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         true,
         true,
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         "enemy_goblin_name",
         true,
         "",
         {},
         {4}},
        {"hero's torchlight",
         CombatEffect::RESTORE_TORCHLIGHT,
         true,
         true,
         CombatEffect::RESTORE_TORCHLIGHT,
         "Hero",
         false,
         "4 Torchlight",
         {},
         {}},
        {"no torchlight for an enemy", CombatEffect::RESTORE_TORCHLIGHT, false, false, {}, "", false, "", {}, {}},
        {"min attack buff",
         CombatEffect::GAIN_MIN_ATTACK,
         true,
         true,
         CombatEffect::APPLY_BATTLE_BUFF,
         "Hero",
         false,
         "",
         buff(4, 0, 0, 0),
         {}},
        {"max attack buff",
         CombatEffect::GAIN_MAX_ATTACK,
         false,
         true,
         CombatEffect::APPLY_BATTLE_BUFF,
         "enemy_goblin_name",
         false,
         "",
         buff(0, 4, 0, 0),
         {}},
        {"armor buff",
         CombatEffect::GAIN_ARMOR,
         true,
         true,
         CombatEffect::APPLY_BATTLE_BUFF,
         "Hero",
         false,
         "",
         buff(0, 0, 4, 0),
         {}},
        {"speed buff",
         CombatEffect::GAIN_SPEED,
         true,
         true,
         CombatEffect::APPLY_BATTLE_BUFF,
         "Hero",
         false,
         "",
         buff(0, 0, 0, 4),
         {}},
        {"any other kind: an empty buff",
         CombatEffect::SAP_SPEED,
         true,
         true,
         CombatEffect::APPLY_BATTLE_BUFF,
         "Hero",
         false,
         "",
         buff(0, 0, 0, 0),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row starts with an empty queue and zero counts, so the exact sizes
        // checked below belong to this row alone.
        ProcRig rig;
        Ability a;
        give_levels(a, {4}, {1.0});
        a.name = "Grit";
        a.trigger = CombatTrigger::ON_STRIKE;
        a.effect = c.effect;
        a.unique_effect = true;
        Character* owner = c.owner_is_hero ? static_cast<Character*>(&rig.hero) : &rig.enemy;
        // The proc only queues the effect. The test does not step the game, so the entry stays in
        // the queue and can be examined.
        a.try_proc(CombatTrigger::ON_STRIKE, owner);

        // Stops the test when the size is wrong, since the later checks read the front entry.
        ASSERT_EQ(rig.queue().effect_queue.size(), c.queued ? 1u : 0u);
        EXPECT_EQ(rig.activations, c.queued ? 1 : 0);
        EXPECT_EQ(rig.dealt, c.dealt);
        if (!c.dealt.empty()) {
            EXPECT_TRUE(rig.queue_empty_at_dealt);  // announced before it is queued
        }
        // The enemy's torchlight row ends here: it has no queued entry to examine, and the missing
        // activation signal is already checked.
        if (!c.queued) continue;
        const QueuedEffect& e = rig.queue().effect_queue.front();
        EXPECT_EQ(e.type, c.type);
        ASSERT_NE(e.target, nullptr);
        EXPECT_EQ(e.target->stats->name, c.target);
        // The amount travels on the entry itself for every kind, so a buff entry carries 4 as well
        // as the stat inside its buff.
        EXPECT_EQ(e.amount, 4);
        EXPECT_EQ(e.is_bad, c.is_bad);
        EXPECT_EQ(e.source_name, "Grit");
        EXPECT_EQ(e.description, c.description);
        if (c.type == CombatEffect::APPLY_BATTLE_BUFF) {
            ASSERT_TRUE(e.data.battle_buff.has_value());
            const BattleBuff& got = *e.data.battle_buff;
            EXPECT_EQ(got.buff_name, c.buff.buff_name);
            EXPECT_TRUE(got.unique);
            // Compares the stats as one tuple. The expected buff leaves max_armor and max_hp at
            // their defaults, so this also shows that no kind of gain touches them.
            EXPECT_EQ(std::tie(got.min_attack, got.max_attack, got.armor, got.speed, got.max_armor, got.max_hp),
                      std::tie(c.buff.min_attack, c.buff.max_attack, c.buff.armor, c.buff.speed, c.buff.max_armor,
                               c.buff.max_hp));
        } else {
            EXPECT_FALSE(e.data.battle_buff.has_value());
        }
    }
}
#pragma GCC diagnostic pop

TEST(AbilityProc, GuardsAndTheRoll) {
    struct Case {
        const char* name;
        int owner_hp;
        bool has_owner;
        CombatTrigger trigger;
        double chance;
        double roll;  // what the random source gives
        bool fires;
    };
    // The roll passes when it is not above the chance: with 0.5, rolls of 0.25 and 0.5 fire and
    // 0.75 does not. The refused rows at the end pair chance 1.0 with roll 0.0, which would pass,
    // so only the trigger, health or owner check can stop them.
    const std::vector<Case> cases = {
        {"roll below the chance", 5, true, CombatTrigger::TURN_START, 0.5, 0.25, true},
        {"roll equal to the chance", 5, true, CombatTrigger::TURN_START, 0.5, 0.5, true},
        {"roll above the chance", 5, true, CombatTrigger::TURN_START, 0.5, 0.75, false},
        {"a chance of 0 fires only on a roll of 0", 5, true, CombatTrigger::TURN_START, 0.0, 0.0, true},
        {"another trigger", 5, true, CombatTrigger::ON_HURT, 1.0, 0.0, false},
        {"a dead owner", 0, true, CombatTrigger::TURN_START, 1.0, 0.0, false},
        {"below zero health", -2, true, CombatTrigger::TURN_START, 1.0, 0.0, false},
        {"an item nobody has claimed", 5, false, CombatTrigger::TURN_START, 1.0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProcRig rig;
        // The roll is scripted before the proc draws it, which makes the result fixed for each
        // row.
        rig.f.rng->queue_randf({c.roll});
        rig.hero.current_battle_stats->current_hp = c.owner_hp;
        Ability a;
        give_levels(a, {3}, {c.chance});
        a.effect = CombatEffect::HEAL_HP;
        a.trigger = CombatTrigger::TURN_START;
        // The authored trigger is always TURN_START and the row's trigger is the one being called.
        // A null owner stands for an unclaimed item and must be refused without being read.
        a.try_proc(c.trigger, c.has_owner ? &rig.hero : nullptr);
        EXPECT_EQ(rig.queue().effect_queue.size(), c.fires ? 1u : 0u);
    }
}

// Items ask an ability whether it answers a trigger before calling it: the generic ability and the
// in-battle ones answer their authored trigger, Bloodlet every turn start, the markers and the
// abilities that live on bus events none (the knight's class ability procs like the generic one).
TEST(AbilityProc, AbilitiesSayWhichTriggersTheyAnswer) {
    test::GameFixture f;  // registers the ability classes
    struct Case {
        const char* class_name;
        CombatTrigger authored;
        std::vector<CombatTrigger> answered;
    };
    // The authored trigger is set in every row, even where the class ignores it. Bloodlet is
    // authored with ON_KILL yet answers TURN_START, so hears must not simply compare the field.
    const std::vector<Case> cases = {
        {"", CombatTrigger::ROUND_START, {CombatTrigger::ROUND_START}},
        {"BarrierAbility", CombatTrigger::BATTLE_START, {CombatTrigger::BATTLE_START}},
        {"BloodletAbility", CombatTrigger::ON_KILL, {CombatTrigger::TURN_START}},
        {"KnightAbility1", CombatTrigger::ON_STRIKE, {CombatTrigger::ON_STRIKE}},
        {"CriticalHitAbility", CombatTrigger::ON_STRIKE, {}},
        {"BlackJetsAbility", CombatTrigger::TURN_START, {}},
    };
    // Covers each trigger that a row authors or answers, plus PRE_STRIKE, which no row answers and
    // which would expose an ability that says yes to everything.
    const std::vector<CombatTrigger> all = {CombatTrigger::TURN_START,   CombatTrigger::ROUND_START,
                                            CombatTrigger::BATTLE_START, CombatTrigger::ON_STRIKE,
                                            CombatTrigger::ON_KILL,      CombatTrigger::PRE_STRIKE};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.class_name);
        auto ability = make_ability(c.class_name);
        ASSERT_NE(ability, nullptr);
        ability->trigger = c.authored;
        for (CombatTrigger t : all) {
            const bool expected = std::find(c.answered.begin(), c.answered.end(), t) != c.answered.end();
            EXPECT_EQ(ability->hears(t), expected) << to_string(t);
        }
    }
}

TEST(AbilityProc, RefreshesFromTheLevelDataFirst) {
    ProcRig rig;
    Ability a;
    // With no chances listed, the chance falls back to 1.0 and the first proc needs no scripted
    // roll. The trigger is left at its default, TURN_START.
    give_levels(a, {1, 2, 3}, {});
    a.effect = CombatEffect::HEAL_HP;
    a.level = 3;  // set without set_level: the proc reads the data of level 3
    a.try_proc(CombatTrigger::TURN_START, &rig.hero);
    ASSERT_EQ(rig.queue().effect_queue.size(), 1u);
    EXPECT_EQ(rig.queue().effect_queue.front().amount, 3);

    // Past the end of the level data: amount 0, chance 1.0, and it always fires.
    a.level = 5;
    // A roll of 0.99 would fail almost any authored chance but passes the fallback of 1.0, so the
    // proc still queues an entry with amount 0.
    rig.f.rng->queue_randf({0.99});
    a.try_proc(CombatTrigger::TURN_START, &rig.hero);
    // Nothing has played the queue, so the effect of the first proc is still in front and the new
    // one is at the back.
    ASSERT_EQ(rig.queue().effect_queue.size(), 2u);
    EXPECT_EQ(rig.queue().effect_queue.back().amount, 0);
}

TEST(AbilityProc, UniqueArmorBuffAddsNothingTheSecondTime) {
    ProcRig rig;
    Ability a;
    give_levels(a, {2}, {1.0});
    a.name = "Bulwark";
    a.effect = CombatEffect::GAIN_ARMOR;
    a.unique_effect = true;
    a.try_proc(CombatTrigger::TURN_START, &rig.hero);
    a.try_proc(CombatTrigger::TURN_START, &rig.hero);
    // Both procs have only queued their buffs so far. Stepping the game gives the queue time to
    // apply them to the hero.
    rig.f.step_seconds(5.0);
    ASSERT_EQ(rig.hero.battle_buffs.size(), 1u);
    EXPECT_EQ(rig.hero.battle_buffs[0].buff_name, "Bulwark");
    // The second buff has the same name and is unique, so the armor stays 2 and does not add up to
    // 4.
    EXPECT_EQ(rig.hero.battle_buffs[0].armor, 2);
}

// ---- copies and records ------------------------------------------------------------------

namespace {

// A minimal subclass for checking that a copy keeps its concrete type. Passing itself to AbilityOf
// is what lets the base make an object of this class, and the constructor counts each one made.
class LatchAbility : public AbilityOf<LatchAbility> {
public:
    LatchAbility() { ++made; }
    // Shared by all instances in the process, so a test should compare the count before and after
    // a step and not expect a fixed total.
    static inline int made = 0;
};

}  // namespace

TEST(AbilityCopies, CloneCarriesTheAuthoredFieldsOnly) {
    // The name must be registered before make_ability can find it. The factory returns a new
    // object on each call.
    register_ability_class("LatchAbility", [] { return std::make_shared<LatchAbility>(); });
    auto original = make_ability("LatchAbility");
    ASSERT_NE(original, nullptr);
    original->name = "Latch";
    original->trigger = CombatTrigger::ON_KILL;
    original->effect = CombatEffect::GAIN_SPEED;
    original->unique_effect = true;
    original->effect_amounts = {1, 2};
    original->proc_chances = {0.5, 0.6};
    // Gives the original level 2, amount 2 and chance 0.6. None of these match a fresh ability, so
    // the checks below can tell a copied value from a default.
    original->set_level(2);
    original->enabled = true;
    original->original_path = "Abilities/Standard/latch";

    const int made_before = LatchAbility::made;
    auto copy = original->clone();
    EXPECT_EQ(LatchAbility::made, made_before + 1);  // the concrete constructor runs for the copy
    ASSERT_NE(dynamic_cast<LatchAbility*>(copy.get()), nullptr);
    EXPECT_EQ(copy->name, "Latch");
    EXPECT_EQ(copy->trigger, CombatTrigger::ON_KILL);
    EXPECT_EQ(copy->effect, CombatEffect::GAIN_SPEED);
    EXPECT_TRUE(copy->unique_effect);
    EXPECT_EQ(copy->effect_amounts, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy->proc_chances, (std::vector<double>{0.5, 0.6}));
    EXPECT_EQ(copy->level, 1);
    // The copy has amounts {1, 2} and level 1, yet its current amount is 0: cloning copies the
    // lists without reading them. Call set_level or try_proc before relying on the amount.
    EXPECT_EQ(copy->effect_amount, 0);
    EXPECT_EQ(copy->proc_chance, 1.0);
    EXPECT_FALSE(copy->enabled);
    EXPECT_EQ(copy->original_path, "");

    // An unknown class name gives null, while the empty name gives the plain ability, so callers
    // must check the result for names that come from data.
    EXPECT_EQ(make_ability("NoSuchAbility"), nullptr);
    EXPECT_NE(dynamic_cast<Ability*>(make_ability("").get()), nullptr);
}

TEST(AbilityRecords, EveryValueIsCheckedOnLoad) {
    const std::string ten_amounts = "[1,2,3,4,5,6,7,8,9,10]";
    const std::string ten_chances = "[0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,1.0]";
    struct Case {
        const char* name;
        std::string fields;        // inside the record object, after "record"
        const char* error;         // "" for a clean record
        std::vector<int> amounts;  // what the record holds afterwards
        std::vector<double> chances;
    };
    const std::vector<double> clean_chances{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    const std::vector<int> clean_amounts{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Three kinds of fault are treated differently. A number out of range is moved to the limit
    // and the list kept, so 100000 becomes 9999. A list of the wrong length is kept as it is. An
    // entry of the wrong type drops the whole list. A list that is left out stays empty without an
    // error.
    const std::vector<Case> cases = {
        {"clean", "\"effect_amounts\": " + ten_amounts + ", \"proc_chances\": " + ten_chances, "", clean_amounts,
         clean_chances},
        {"chance above 1 is clamped",
         "\"proc_chances\": [1.5,1,1,1,1,1,1,1,1,1]",
         "field \"proc_chances[0]\" is 1.5",
         {},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"chance below 0 is clamped",
         "\"proc_chances\": [1,1,1,1,1,1,1,1,1,-0.2]",
         "field \"proc_chances[9]\" is -0.2",
         {},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"negative amount is clamped",
         "\"effect_amounts\": [1,2,-3,4,5,6,7,8,9,10]",
         "field \"effect_amounts[2]\" is below 0",
         {1, 2, 0, 4, 5, 6, 7, 8, 9, 10},
         {}},
        {"amount past the stat limit",
         "\"effect_amounts\": [1,2,3,4,5,6,7,8,9,100000]",
         "field \"effect_amounts[9]\" is above 9999",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 9999},
         {}},
        {"missing levels",
         "\"effect_amounts\": [1,2,3]",
         "field \"effect_amounts\" has 3 of the 10 levels",
         {1, 2, 3},
         {}},
        {"levels never read",
         "\"proc_chances\": [1,1,1,1,1,1,1,1,1,1,1]",
         "field \"proc_chances\" has 11 entries",
         {},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"an amount that is no whole number refuses the list",
         "\"effect_amounts\": [1,2.5,3,4,5,6,7,8,9,10]",
         "field \"effect_amounts[1]\" should be a whole number",
         {},
         {}},
        {"a chance that is no number refuses the list",
         "\"proc_chances\": [1,\"high\",1,1,1,1,1,1,1,1]",
         "field \"proc_chances[1]\" should be a number",
         {},
         {}},
        {"a list that is no list", "\"effect_amounts\": 5", "field \"effect_amounts\" should be a list", {}, {}},
        {"an unknown trigger name", "\"trigger\": \"ON_SNEEZE\"", "field \"trigger\" names no value", {}, {}},
        {"an unknown effect number", "\"effect\": 99", "field \"effect\" is no value (99)", {}, {}},
        {"an unknown class", "\"class\": \"GhostAbility\"", "field \"class\" names no ability class", {}, {}},
        {"an unknown field", "\"chance\": 0.5", "field \"chance\" is unknown", {}, {}},
        {"a name that is no text", "\"name\": 3", "field \"name\" should be a text", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempRes res;
        res.write("Abilities/Standard/probe.json", "{\"record\": \"Ability\", " + c.fields + "}");
        // Each row uses the same record path, so it needs its own folder and cache, or a record
        // loaded for an earlier row could be returned.
        ResourceCache cache(res.root());
        // Capturing has to start before the record is fetched, because the errors are written
        // during the load.
        eng::ConsoleCapture console;
        auto record = cache.get<AbilityRecord>("Abilities/Standard/probe");
        ASSERT_NE(record, nullptr);
        // A faulty record still loads with a usable ability, even when its class name is unknown,
        // so one bad field does not take the whole record away.
        ASSERT_NE(record->ability, nullptr);
        EXPECT_EQ(record->ability->effect_amounts, c.amounts);
        EXPECT_EQ(record->ability->proc_chances, c.chances);
        if (*c.error) {
            // Exactly one error for each fault, and its text starts with the record path so the
            // author of the data can find the file.
            EXPECT_EQ(console.count(eng::LogLevel::ERROR), 1u) << console.text();
            EXPECT_TRUE(console.contains(std::string("Abilities/Standard/probe: ") + c.error)) << console.text();
        } else {
            // A clean record must print nothing at all, not merely no errors.
            EXPECT_EQ(console.lines().size(), 0u) << console.text();
        }
    }
}

TEST(AbilityRecords, TriggersAndEffectsByNameOrNumberAndTaggedCopies) {
    test::TempRes res;
    // The trigger is given by name and the effect by number, to show that both forms are read: 3
    // becomes GAIN_ARMOR.
    res.write("Abilities/Standard/grit.json", R"({"record": "Ability", "name": "ability_grit_name",
        "trigger": "ON_BLOCK", "effect": 3, "unique_effect": true,
        "effect_amounts": [1,1,2,2,3,3,4,4,5,5], "proc_chances": [1,1,1,1,1,1,1,1,1,1]})");
    ResourceCache cache(res.root());
    auto first = copy_ability(cache, "Abilities/Standard/grit");
    auto second = copy_ability(cache, "Abilities/Standard/grit");
    ASSERT_NE(first, nullptr);
    // Two copies of one path are separate objects, so raising the level of one does not affect the
    // other.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->trigger, CombatTrigger::ON_BLOCK);
    EXPECT_EQ(first->effect, CombatEffect::GAIN_ARMOR);
    EXPECT_TRUE(first->unique_effect);
    EXPECT_EQ(first->original_path, "Abilities/Standard/grit");
    // The shared record itself carries no tag: only copies taken by path do.
    EXPECT_EQ(cache.get<AbilityRecord>("Abilities/Standard/grit")->ability->original_path, "");
    // A path with no record gives null and not an empty ability, so callers have to check before
    // using the copy.
    EXPECT_EQ(copy_ability(cache, "Abilities/Standard/missing"), nullptr);
}
