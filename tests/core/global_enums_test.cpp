/*
 * Pins the number and name of the declared values of the game's enumerations, so that reordering,
 * renaming or inserting one shows up as a test failure. A shared template compares an
 * enumeration's declared entries with a hand-written list, then checks the lookups by number and
 * by name against that list. The numbering tests call it directly or through a table of function
 * pointers, each under a trace that names the enumeration. The last two tests cover what such
 * lists can't: input that matches no declared value, and the table that maps combat triggers to
 * translation keys. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game_state.hpp"
#include "core/global_enums.hpp"

using namespace game;
using namespace game::GlobalEnums;

namespace {

using Numbering = std::vector<std::pair<int, std::string_view>>;

// The enumeration declares exactly these values, in this order, with these numbers and names,
// and both directions of the lookup agree.
template <class E>
void expect_numbering(const Numbering& expected) {
    // Built as the same type as the expected list, so one comparison covers length, order, numbers
    // and names.
    std::vector<std::pair<int, std::string_view>> declared;
    for (const auto& e : enum_entries<E>()) declared.emplace_back(to_int(e.value), e.name);
    // This catches an enumerator that was added but not listed, which the loop below would miss
    // because it visits expected entries only. It doesn't stop the helper, so a mismatch here
    // still lets the lookups report their own failures.
    EXPECT_EQ(declared, expected);
    for (const auto& [number, name] : expected) {
        auto by_number = from_int<E>(number);
        // Must stop here on an empty result, since the next line dereferences it. The assertion
        // returns from this helper only; the calling test goes on to its next enumeration.
        ASSERT_TRUE(by_number.has_value()) << name;
        EXPECT_EQ(to_string(*by_number), name);
        // Compares two optionals, so a name that isn't found fails as a mismatch with the value
        // found by number.
        EXPECT_EQ(from_string<E>(name), by_number) << name;
    }
}

}  // namespace

// Enemy kinds key the save file's table of enemies met; 0 stays free for the hero.
TEST(GlobalEnums, EnemyIdsKeyTheSaveTableFromOne) {
    // Failures are reported at lines inside the shared helper, which are the same for every
    // enumeration; the trace adds which one was being checked.
    SCOPED_TRACE("EnemyID");
    expect_numbering<EnemyID>({{1, "GOBLIN"},
                               {2, "SKELETON"},
                               {3, "BLITZCLAW"},
                               {4, "MIRROR_KNIGHT"},
                               {5, "SHADOW"},
                               {6, "MIMIC"},
                               {7, "GORGON"},
                               {8, "GOBLIN_SHADOW"},
                               {9, "SKELETON_SHADOW"},
                               {10, "BLITZCLAW_SHADOW"},
                               {11, "GORGON_SHADOW"},
                               {12, "MAGE"},
                               {13, "KNIGHT_COMMANDER"},
                               {14, "LAST_QUEEN"}});
}

// Authored ability and item records store these as numbers.
TEST(GlobalEnums, CombatEnumerationsKeepTheirNumbers) {
    {
        // The enclosing braces end this trace before the next enumeration starts, so a failure
        // carries one label and not a pile of them.
        SCOPED_TRACE("CombatTrigger");
        expect_numbering<CombatTrigger>({{0, "TURN_START"},
                                         {1, "FIRST_TURN"},
                                         {2, "BATTLE_START"},
                                         {3, "ROUND_START"},
                                         {4, "ON_STRIKE"},
                                         {5, "ON_HURT"},
                                         {6, "ON_BLOCK"},
                                         {7, "ON_MISS"},
                                         {8, "ON_KILL"},
                                         {9, "ON_BREACHED"},
                                         {10, "ON_BATTERED"},
                                         {11, "ON_HEAL"},
                                         {12, "ON_SPEED_ADV"},
                                         {13, "ON_SPEED_DISADV"},
                                         {14, "ON_DAMAGE_PREVENTED"},
                                         {15, "ON_ANY_HP_LOSS"},
                                         {16, "PRE_STRIKE"},
                                         {17, "STATS_CHANGED"}});
    }
    {
        SCOPED_TRACE("CombatEffect");
        expect_numbering<CombatEffect>({{0, "HEAL_HP"},
                                        {1, "GAIN_MIN_ATTACK"},
                                        {2, "GAIN_MAX_ATTACK"},
                                        {3, "GAIN_ARMOR"},
                                        {4, "GAIN_SPEED"},
                                        {5, "DEAL_DAMAGE"},
                                        {6, "SAP_ATTACK"},
                                        {7, "SAP_ARMOR"},
                                        {8, "SAP_SPEED"},
                                        {9, "GAIN_RESOURCE"},
                                        {10, "STEAL_ATTACK"},
                                        {11, "STEAL_ARMOR"},
                                        {12, "STEAL_SPEED"},
                                        {13, "STEAL_HP"},
                                        {14, "INFO_ONLY"},
                                        {15, "APPLY_BATTLE_BUFF"},
                                        {16, "APPLY_CONDITION"},
                                        {17, "BLEED_DAMAGE"},
                                        {18, "THORNS_DAMAGE"},
                                        {19, "RESTORE_TORCHLIGHT"},
                                        {20, "DEAL_DIRECT_HP_DAMAGE"}});
    }
    {
        SCOPED_TRACE("StatType");
        expect_numbering<StatType>({{0, "COMBINED_HEALTH"},
                                    {1, "MAX_HP"},
                                    {2, "CURRENT_HP"},
                                    {3, "MIN_ATTACK"},
                                    {4, "MAX_ATTACK"},
                                    {5, "ARMOR"},
                                    {6, "SPEED"},
                                    {7, "STRIKES"},
                                    {8, "MAX_ARMOR"},
                                    {9, "DODGE"},
                                    {10, "GLANCING"},
                                    {11, "COUNTER"},
                                    {12, "RETALIATE"},
                                    {13, "MOMENTUM"},
                                    {14, "BLOODLUST"},
                                    {15, "RAGE"}});
    }
    {
        SCOPED_TRACE("ItemRarity");
        expect_numbering<ItemRarity>({{0, "COMMON"}, {1, "RARE"}, {2, "UNIQUE"}});
    }
}

TEST(GlobalEnums, StateAndConsumableEnumerationsKeepTheirNumbers) {
    {
        // The two state enumerations belong to GameState and not to GlobalEnums, but go through
        // the same lookup templates.
        SCOPED_TRACE("GameState::State");
        expect_numbering<GameState::State>({{0, "EXPLORE"},
                                            {1, "PRE_BATTLE"},
                                            {2, "BATTLE"},
                                            {3, "VILLAGE"},
                                            {4, "ESC_MENU"},
                                            {5, "MAIN_MENU"},
                                            {6, "MESSAGE"},
                                            {7, "LOOT"},
                                            {8, "BOSS_INFO"},
                                            {9, "VENDOR"},
                                            {10, "NEW_ENEMY_OVERLAY"},
                                            {11, "LOADING"},
                                            {12, "DEAD"},
                                            {13, "CLASS_SELECT"}});
    }
    {
        SCOPED_TRACE("GameState::ESCState");
        expect_numbering<GameState::ESCState>({{0, "NONE"}, {1, "ESC_MENU"}, {2, "LOOT_SWAP"}, {3, "WINDOW"}});
    }
    {
        // SMOKE_BOMB was added after NONE; the older numbers must not move.
        SCOPED_TRACE("ConsumableItem");
        // NONE is 8 here, not 0, so a zero value of this enumeration means HEALING_POTION and
        // can't serve as "no item".
        expect_numbering<ConsumableItem>({{0, "HEALING_POTION"},
                                          {1, "BASIC_KEY"},
                                          {2, "EXTRA_TORCH"},
                                          {3, "BISCUIT"},
                                          {4, "PHOENIX_FEATHER"},
                                          {5, "EQUIPMENT_SLOT"},
                                          {6, "PORTAL_STONE"},
                                          {7, "PORTAL"},
                                          {8, "NONE"},
                                          {9, "SMOKE_BOMB"}});
    }
}

TEST(GlobalEnums, RemainingEnumerationsNumberFromZeroInOrder) {
    // Never stored, but passed around by value; a shifted list would silently change meaning.
    struct Case {
        const char* enumeration;
        // The helper's signature doesn't mention the enumeration, so its instantiations for
        // different enumerations all fit this one pointer type and can share a table.
        void (*check)(const Numbering&);
        Numbering expected;
    };
    const Case cases[] = {
        {"GameSpeed", expect_numbering<GameSpeed>, {{0, "PAUSE"}, {1, "SLOW"}, {2, "MEDIUM"}, {3, "FAST"}}},
        {"Village", expect_numbering<Village>, {{0, "FOREST"}, {1, "SWAMP"}}},
        {"SpeedOptions", expect_numbering<SpeedOptions>, {{0, "DECREASE"}, {1, "INCREASE"}}},
        {"MainUIwindow",
         expect_numbering<MainUIwindow>,
         {{0, "CHARACTER"}, {1, "EQUIPMENT"}, {2, "DUNGEON"}, {3, "LOG"}, {4, "ITEMS"}, {5, "BOSS"}}},
        {"VillageLoadState",
         expect_numbering<VillageLoadState>,
         {{0, "NEW_RUN"}, {1, "PORTAL"}, {2, "STORY"}, {3, "DEATH"}}},
        {"ItemQuality", expect_numbering<ItemQuality>, {{0, "DAMAGED"}, {1, "FINE"}, {2, "FLAWLESS"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enumeration);
        // Runs the instantiation stored in this row. The label and the template argument are
        // written separately, so a new row needs both to name the same enumeration.
        c.check(c.expected);
    }
}

TEST(GlobalEnums, UndeclaredNumbersAndNamesAreRefused) {
    // A save file or authored record may carry anything; only declared values may come back.
    EXPECT_EQ(from_int<EnemyID>(0), std::nullopt) << "0 is the hero, not an enemy kind";
    // One past the last declared kind, LAST_QUEEN at 14; adding a kind at 15 means moving this
    // bound as well as extending the list above.
    EXPECT_EQ(from_int<EnemyID>(15), std::nullopt);
    EXPECT_EQ(from_int<EnemyID>(-1), std::nullopt);
    // The highest trigger is STATS_CHANGED at 17, so 18 is the first number refused.
    EXPECT_EQ(from_int<CombatTrigger>(18), std::nullopt);
    EXPECT_EQ(from_int<CombatEffect>(21), std::nullopt);
    // The low 32 bits of 2^40 are all zero, so narrowing to a 32-bit int before the lookup would
    // give 0 and wrongly return COMMON. The range has to be checked on the wide value.
    EXPECT_EQ(from_int<ItemRarity>(1LL << 40), std::nullopt);
    EXPECT_EQ(from_string<EnemyID>("goblin"), std::nullopt) << "names are exact";
    EXPECT_EQ(from_string<EnemyID>(""), std::nullopt);
    // The trailing space matters: names are neither trimmed nor matched by prefix.
    EXPECT_EQ(from_string<GameState::State>("EXPLORE "), std::nullopt);
    // A cast can produce a value that has no entry, bypassing from_int. Its name is then empty, so
    // callers can't count on to_string giving printable text.
    EXPECT_EQ(to_string(static_cast<EnemyID>(0)), "");
    EXPECT_EQ(to_string(static_cast<CombatEffect>(99)), "");
}

// Each key must be "trigger_" plus the trigger's name in lower case, so renaming a trigger also
// requires a new key. TURN_START, for example, gives "trigger_turn_start".
TEST(GlobalEnums, TriggerTranslationKeysFollowTheTriggerNames) {
    std::vector<std::string_view> triggers;
    for (const auto& [trigger, key] : COMBAT_TRIGGER_STRINGS) {
        std::string expected = "trigger_";
        // tolower is undefined for negative values other than EOF, which a signed char may hold,
        // hence the cast to unsigned char first. It returns an int, hence the cast back.
        // Underscores pass through unchanged.
        for (char ch : to_string(trigger)) expected += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(key, expected);
        triggers.push_back(to_string(trigger));
    }
    // The loop alone would pass on an empty or shortened table, so the set of triggers is pinned
    // too, in table order, which isn't number order: ON_HURT (5) comes before BATTLE_START (2).
    // Thirteen of the eighteen triggers have a key; FIRST_TURN, ON_MISS, ON_SPEED_ADV,
    // ON_SPEED_DISADV and STATS_CHANGED have none.
    EXPECT_EQ(triggers,
              (std::vector<std::string_view>{"TURN_START", "ON_HURT", "ON_BLOCK", "BATTLE_START", "ON_STRIKE",
                                             "ON_BREACHED", "ON_BATTERED", "ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS",
                                             "ON_KILL", "PRE_STRIKE", "ROUND_START", "ON_HEAL"}));
}
