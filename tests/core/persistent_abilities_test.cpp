/*
 * Checks hero abilities that react to game events by equipping one on a hero in a small test
 * world, emitting events and comparing the buffs and notifications that result. Control runs
 * through the event bus: the World helpers emit torches, kills and moves or change the light, the
 * equipped ability answers, and held() turns the hero's buffs into strings that a test compares as
 * a whole list. Order matters in the table tests: random draws are queued and the world arranged
 * before equipping, since the events that follow use them up. Later tests cover counter resets,
 * zero amounts, health and armor tracking, JSON loading, texts and equipping through an inventory.
 * Where a row needs a world it builds a fresh one, so buffs, gold and counts do not leak into the
 * next row.
 */
#include "core/hero_persistent_abilities.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_world.hpp"
#include "core/effect_queue.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

using namespace game;
using GlobalEnums::CombatTrigger;
using GlobalEnums::ConsumableItem;
using State = GameState::State;

namespace {

// One amount for each of three light tiers. The rows use 0.0 for the fourth, NONE, where kills
// still count as dark ones for FromDeathAbility but moves do not count for ChargedUpAbility or
// DigAbility.
constexpr double DARK_LIGHT = 10.0;    // LOW
constexpr double NORMAL_LIGHT = 30.0;  // NORMAL
constexpr double BRIGHT_LIGHT = 70.0;  // HIGH

// The base numbers behind the expected modified stats: 20 max HP, 3 max attack and speed 5. A row
// that expects max_hp 26 therefore means a buff of 6, and max_attack 12 a buff of 9. Changing a
// figure here shifts those expectations.
CharacterStats hero_record(int armor = 0) {
    CharacterStats r;
    r.max_hp = r.current_hp = 20;
    r.min_attack = 1;
    r.max_attack = 3;
    r.armor = r.max_armor = armor;
    r.speed = 5;
    r.strikes = 1;
    return r;
}

// Builds an ability by its registered class name and puts it at level 1, so the first entry of
// each list applies. An empty amounts list leaves effect_amount at 0, which the zero test relies
// on. The default chance of 1.0 takes failed rolls out of tests that are not about chance.
std::shared_ptr<Ability> persistent(std::string_view class_name, std::vector<int> amounts,
                                    std::vector<double> chances = {1.0}) {
    // Registration has to come before make_ability, which looks the class up by name. It is
    // repeated here because some tests build an ability without a World, whose constructor
    // registers the classes too.
    register_hero_persistent_ability_classes();
    auto ability = make_ability(class_name);
    EXPECT_NE(ability, nullptr) << class_name;
    // A fatal ASSERT cannot be used in a function that returns a value, so an unknown name is
    // reported by the EXPECT above and a plain Ability is returned. Callers can then dereference
    // the result without a null check.
    if (!ability) return std::make_shared<Ability>();
    ability->name = std::string(class_name);
    ability->effect_amounts = std::move(amounts);
    ability->proc_chances = std::move(chances);
    // The lists must be filled before this call, as the level picks the current amount and chance
    // from them.
    ability->set_level(1);
    return ability;
}

// The run holder's hero on the dungeon screen in NORMAL light, with the shown notifications recorded.
struct World : test::CombatWorld {
    Wallet& wallet = game->wallet();
    std::shared_ptr<Character> hero;
    std::vector<std::string> notes;
    // Declared after notes, so it is destroyed before it: members go in reverse order, and the
    // slot never outlives the vector it appends to.
    eng::ScopedConnection notes_link;

    explicit World(int armor = 0) {
        register_hero_persistent_ability_classes();
        progress.showed_low_light_enemies_warning = true;  // no first-darkness warning in the notes
        hero = make_fighter(hero_record(armor), true);
        // Fills modified_stats from the record, so that a test which reads them without a single
        // buff change still sees the base values.
        hero->calc_modified_stats();
        // The light is set before the notification slot is connected, so that nothing shown during
        // this setup can end up in notes.
        light(NORMAL_LIGHT);
        // The slot captures this, so a World has to stay at the address where it was constructed.
        notes_link = bus.show_notification.connect([this](const std::string& m) { notes.push_back(m); });
    }

    // Sets the light and lets the tier follow, as any change of light does.
    void light(double amount) {
        torchlight.set_current_torchlight(amount);
        // Adding zero leaves the amount as it is but goes through the path that brings the tier up
        // to date. Abilities that react to a change of tier depend on this second call.
        torchlight.add_torchlight(0.0);
    }
    void torches(int n) {
        // The emitted index carries no weight in the results: torches(2) sends 0 and 1, yet
        // BlackJetsAbility ends at speed -2, one per emission.
        for (int i = 0; i < n; ++i) bus.torch_collected.emit(i);
    }
    void kills(int n) {
        for (int i = 0; i < n; ++i) bus.enemy_died.emit();
    }
    void moves(int n) {
        for (int i = 0; i < n; ++i) bus.player_moved.emit();
    }

    // "name/display field=value ..." for every hero buff, in order.
    std::vector<std::string> held() const {
        // Zero fields are left out, so a buff that changes none of the listed stats appears as its
        // bare name. That keeps "a buff without effect" apart from "no buff", which is an empty
        // list. The order of the hero's buffs is kept, so the expected lists are sensitive to it.
        std::vector<std::string> out;
        for (const Buff& buff : hero->buffs) {
            const Buff::Stats& s = buff.buff_stats;
            std::string text = s.name + "/" + s.display_name;
            // Only the first pair spells out its type; the element type of the whole list is
            // deduced from it, and the braced entries after it convert to that type. The order
            // here fixes the order of fields in the expected strings.
            for (auto [field, value] : {std::pair{"max_hp", s.max_hp},
                                        {"min_attack", s.min_attack},
                                        {"max_attack", s.max_attack},
                                        {"max_armor", s.max_armor},
                                        {"speed", s.speed}})
                if (value != 0) text += fmt::format(" {}={}", field, value);
            // Goes last, after the fields, as in "max_attack=2 unique" for the knight's buff.
            if (s.unique) text += " unique";
            out.push_back(std::move(text));
        }
        return out;
    }
};

// Prefixes in the form held() writes, to which a row appends the non-zero fields. The two jets
// buffs share a display name but differ in name, so the gain and the loss of speed stay two
// entries instead of one sum.
const std::string JETS_UP = "item_buff_black_jets_positive/ability_black_jets_name";
const std::string JETS_DOWN = "item_buff_black_jets_negative/ability_black_jets_name";
const std::string TREASURE = "item_buff_personal_treasure/ability_capital_punishment_name";
const std::string CELL = "item_buff_power_cell/ability_charged_up_name";
const std::string URN = "item_buff_urn/ability_from_death_name";
const std::string DICE = "item_buff_lucky_dice/ability_gamble_name";
const std::string GEM = "item_buff_bright_gem/ability_gathering_light_name";
const std::string BARK = "item_buff_bark/ability_photosynthesis_name";
const std::string SHADOW = "item_buff_shadow_armor/ability_shadow_armor_name";
const std::string SHINING = "item_buff_shining_armor/ability_shining_armor_name";
const std::string MASK = "item_buff_mask/ability_blood_drinker_name";
const std::string KNIGHT = "item_buff_knight_ability_1/class_knight_name";

// Each row: an ability equipped on the hero (after `arrange`), the draws scripted for it, the events
// that follow, then the hero's buffs and the notifications shown, an optional further check, and the
// buffs left once it is unequipped.
TEST(PersistentAbilities, BuffsAndGiftsFollowTheirEvents) {
    // One scenario. The fields are listed in the order the loop below uses them, apart from what,
    // which only labels failures.
    struct Row {
        const char* what;
        const char* class_name;
        // Becomes the single level's effect amount. Its meaning depends on the class: a bonus per
        // event for FromDeathAbility, a number of events per bonus for ChargedUpAbility.
        int amount;
        // A roll succeeds when the scripted draw lies strictly below this. At 0.3 a draw of 0.29
        // digs up gold and a draw of 0.3 finds nothing.
        double chance;
        std::vector<double> randf;
        // Integer draws, read differently by each class. For GambleAbility 1 to 4 pick max_armor,
        // max_hp, speed and max_attack; for RecycleAbility 1 to 4 pick the key, the potion, the
        // torch and the portal. For DigAbility 0 gives 20 gold, 6 gives 100 and 7 gives 200.
        std::vector<int> ranges;
        // Must hold a callable, like events: the loop calls both without testing them, so rows
        // with nothing to do pass the empty lambda. Only check may be null.
        std::function<void(World&)> arrange;
        std::function<void(World&)> events;
        std::vector<std::string> held;
        std::vector<std::string> notes;
        std::function<void(World&)> check;
        // Empty where the ability takes its buffs away with it. The Gamble rows repeat their held
        // list here, since those buffs stay on the hero.
        std::vector<std::string> after_unequip;
    };
    const auto nothing = [](World&) {};
    // The inner lambda copies amount, because it runs long after this call has returned.
    const auto in_light = [](double amount) { return [=](World& w) { w.light(amount); }; };
    // Bonuses per so many events or so much gold are whole-number divisions: 12 moves at 5 give
    // speed 2, 85 + 10 = 95 gold at 10 give max_attack 9, and 95 - 20 = 75 give 7. In the first
    // Gamble row, chance 0.5 turns the draw 0.49 into a gain and the draw 0.5 into a loss. In the
    // last row bright light doubles the armor total, so 0 + 3 becomes 6.
    const std::vector<Row> rows = {
        // Black Jets
        {"black jets: the speed at once, one more -1 per torch",
         "BlackJetsAbility",
         2,
         1.0,
         {},
         {},
         nothing,
         [](World& w) { w.torches(3); },
         {JETS_UP + " speed=2", JETS_DOWN + " speed=-3"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->speed, 5 + 2 - 3); },
         {}},
        {"black jets without a torch",
         "BlackJetsAbility",
         2,
         1.0,
         {},
         {},
         nothing,
         nothing,
         {JETS_UP + " speed=2"},
         {},
         nullptr,
         {}},
        // Capital Punishment
        {"capital punishment shows nothing before the first change of gold",
         "CapitalPunishmentAbility",
         10,
         1.0,
         {},
         {},
         [](World& w) { w.wallet.set_gold(95); },
         nothing,
         {},
         {},
         nullptr,
         {}},
        {"capital punishment after a gain",
         "CapitalPunishmentAbility",
         10,
         1.0,
         {},
         {},
         [](World& w) { w.wallet.set_gold(85); },
         [](World& w) { w.wallet.add_gold(10); },
         {TREASURE + " max_attack=9"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->max_attack, 12); },
         {}},
        {"capital punishment after a loss",
         "CapitalPunishmentAbility",
         10,
         1.0,
         {},
         {},
         [](World& w) { w.wallet.set_gold(95); },
         [](World& w) { EXPECT_TRUE(w.wallet.spend_gold(20)); },
         {TREASURE + " max_attack=7"},
         {},
         nullptr,
         {}},
        // Charged Up
        {"charged up: twelve counted moves",
         "ChargedUpAbility",
         5,
         1.0,
         {},
         {},
         nothing,
         [](World& w) { w.moves(12); },
         {CELL + " speed=2"},
         {},
         nullptr,
         {}},
        {"charged up: moves without light do not count but still refresh",
         "ChargedUpAbility",
         5,
         1.0,
         {},
         {},
         in_light(0.0),
         [](World& w) { w.moves(12); },
         {CELL},
         {},
         nullptr,
         {}},
        {"charged up: entering the village starts over; moves there do not count",
         "ChargedUpAbility",
         5,
         1.0,
         {},
         {},
         nothing,
         [](World& w) {
             // Nine moves at 5 per speed already give a buff, which entering the village removes.
             // Of the moves that follow only the last five count, for speed 1. Had the nine been
             // kept, 14 moves would give 2; had the six in the village counted, 11 would give 2 as
             // well.
             w.moves(9);
             w.manager.set_current_screen(Screen::VILLAGE);
             EXPECT_TRUE(w.hero->buffs.empty());
             w.moves(6);
             w.manager.set_current_screen(Screen::DUNGEON);
             w.moves(5);
         },
         {CELL + " speed=1"},
         {},
         nullptr,
         {}},
        {"charged up: another screen keeps the count",
         "ChargedUpAbility",
         5,
         1.0,
         {},
         {},
         nothing,
         [](World& w) {
             // Four moves before and one after the other screen reach the 5 needed for speed 1. A
             // restart on leaving the dungeon would leave too few and the buff would show no
             // speed.
             w.moves(4);
             w.manager.set_current_screen(Screen::DEATH);
             w.moves(3);
             w.manager.set_current_screen(Screen::DUNGEON);
             w.moves(1);
         },
         {CELL + " speed=1"},
         {},
         nullptr,
         {}},
        // Dig
        {"dig: the tenth counted move rolls and digs",
         "DigAbility",
         1,
         0.3,
         {0.29},
         {6},
         nothing,
         [](World& w) {
             // Checks both sides of the limit: nothing after nine moves, a roll on the tenth. The
             // draw 0.29 is under the chance of 0.3, and the range draw 6 stands for 100 gold.
             w.moves(9);
             EXPECT_TRUE(w.notes.empty());
             w.moves(1);
         },
         {},
         {"Dug up [color=Yellow]100 gold[/color]!"},
         [](World& w) { EXPECT_EQ(w.wallet.gold(), 100); },
         {}},
        {"dig: a failed roll finds nothing, the twentieth move rolls again",
         "DigAbility",
         1,
         0.3,
         {0.3, 0.0},
         {7},
         nothing,
         [](World& w) { w.moves(20); },
         {},
         {"Dug up [color=Yellow]200 gold[/color]!"},
         [](World& w) { EXPECT_EQ(w.wallet.gold(), 200); },
         {}},
        {"dig: moves without light never dig and keep the count",
         "DigAbility",
         1,
         1.0,
         {0.0},
         {0},
         nothing,
         [](World& w) {
             // Five lit moves before the dark and five after make ten, hence one roll. The twenty
             // in between would have rolled twice had they counted, and the check in the dark
             // would find a note.
             w.moves(5);
             w.light(0.0);
             w.moves(20);
             EXPECT_TRUE(w.notes.empty());
             w.light(NORMAL_LIGHT);
             w.moves(5);
         },
         {},
         {"Dug up [color=Yellow]20 gold[/color]!"},
         nullptr,
         {}},
        {"dig: moves in the village never dig",
         "DigAbility",
         1,
         1.0,
         {},
         {},
         [](World& w) { w.manager.set_current_screen(Screen::VILLAGE); },
         [](World& w) { w.moves(30); },
         {},
         {},
         [](World& w) { EXPECT_EQ(w.wallet.gold(), 0); },
         {}},
        // From Death
        {"from death: three dark kills and one in normal light",
         "FromDeathAbility",
         2,
         1.0,
         {},
         {},
         in_light(DARK_LIGHT),
         [](World& w) {
             // Three kills in low light at 2 each give 6. The kill in normal light adds nothing,
             // but the buff already earned stays.
             w.kills(3);
             w.light(NORMAL_LIGHT);
             w.kills(1);
         },
         {URN + " max_hp=6"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->max_hp, 26); },
         {}},
        {"from death counts kills in no light",
         "FromDeathAbility",
         3,
         1.0,
         {},
         {},
         in_light(0.0),
         [](World& w) { w.kills(2); },
         {URN + " max_hp=6"},
         {},
         nullptr,
         {}},
        // Gamble
        {"gamble: a gain and a loss, each a buff of its own, kept after unequip",
         "GambleAbility",
         1,
         0.5,
         {0.49, 0.5},
         {2, 4},
         nothing,
         [](World& w) { w.kills(2); },
         {DICE + " max_hp=1", DICE + " max_attack=-1"},
         {"Gained [color=Yellow]1 max_hp[/color]!", "Lost [color=Yellow]1 max_attack[/color]!"},
         nullptr,
         {DICE + " max_hp=1", DICE + " max_attack=-1"}},
        {"gamble: the four stats in draw order",
         "GambleAbility",
         1,
         1.0,
         {0.0, 0.0, 0.0, 0.0},
         {1, 2, 3, 4},
         nothing,
         [](World& w) { w.kills(4); },
         {DICE + " max_armor=1", DICE + " max_hp=1", DICE + " speed=1", DICE + " max_attack=1"},
         {"Gained [color=Yellow]1 max_armor[/color]!", "Gained [color=Yellow]1 max_hp[/color]!",
          "Gained [color=Yellow]1 speed[/color]!", "Gained [color=Yellow]1 max_attack[/color]!"},
         nullptr,
         {DICE + " max_armor=1", DICE + " max_hp=1", DICE + " speed=1", DICE + " max_attack=1"}},
        // Gathering Light
        {"gathering light: two torches for the next battle",
         "GatheringLightAbility",
         1,
         1.0,
         {},
         {},
         nothing,
         [](World& w) { w.torches(2); },
         {GEM + " max_attack=2"},
         {},
         nullptr,
         {}},
        {"gathering light: the kill ends it, the next torch starts over",
         "GatheringLightAbility",
         3,
         1.0,
         {},
         {},
         nothing,
         [](World& w) {
             // Two torches at 3 each give 6 max attack until the kill removes the buff. The torch
             // after it gives 3; a count that survived the kill would give 9.
             w.torches(2);
             w.kills(1);
             EXPECT_TRUE(w.hero->buffs.empty());
             w.torches(1);
         },
         {GEM + " max_attack=3"},
         {},
         nullptr,
         {}},
        // Photosynthesis
        {"photosynthesis in normal light at once",
         "PhotosynthesisAbility",
         4,
         1.0,
         {},
         {},
         nothing,
         nothing,
         {BARK + " max_hp=4"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->max_hp, 24); },
         {}},
        {"photosynthesis turns when the light drops to low",
         "PhotosynthesisAbility",
         4,
         1.0,
         {},
         {},
         nothing,
         in_light(DARK_LIGHT),
         {BARK + " max_hp=-4"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->max_hp, 16); },
         {}},
        {"photosynthesis equipped in the dark, then bright light",
         "PhotosynthesisAbility",
         4,
         1.0,
         {},
         {},
         in_light(0.0),
         in_light(BRIGHT_LIGHT),
         {BARK + " max_hp=4"},
         {},
         nullptr,
         {}},
        // Recycle
        {"recycle: every third kill gives a consumable",
         "RecycleAbility",
         3,
         1.0,
         {},
         {1, 2, 3, 4},
         nothing,
         [](World& w) { w.kills(12); },
         {},
         {"Created 1 [color=Yellow]Basic Key[/color]!", "Created 1 [color=Yellow]Health Potion[/color]!",
          "Created 1 [color=Yellow]Extra Torch[/color]!", "Created 1 [color=Yellow]Pocket Portal[/color]!"},
         [](World& w) {
             // Twelve kills at one gift per three make four gifts, and the scripted draws 1 to 4
             // name each kind once.
             for (auto kind : {ConsumableItem::BASIC_KEY, ConsumableItem::HEALING_POTION, ConsumableItem::EXTRA_TORCH,
                               ConsumableItem::PORTAL})
                 EXPECT_EQ(w.hero->consumable_inventory->get_item_count(kind), 1) << to_string(kind);
         },
         {}},
        {"recycle: a refused gift at 99 is lost without a word",
         "RecycleAbility",
         1,
         1.0,
         {},
         {2},
         [](World& w) { w.hero->consumable_inventory->set_item_count(ConsumableItem::HEALING_POTION, 99); },
         [](World& w) { w.kills(1); },
         {},
         {},
         [](World& w) {
             // The gift is drawn before it is refused: the scripted 2 still has to be used up for
             // the pending check in the loop to hold. The total of 99 shows that no other kind was
             // given in its place.
             EXPECT_EQ(w.hero->consumable_inventory->get_item_count(ConsumableItem::HEALING_POTION), 99);
             EXPECT_EQ(w.hero->consumable_inventory->get_total_item_count(), 99);
         },
         {}},
        // Shadow Armor
        {"shadow armor: four dark kills",
         "ShadowArmorAbility",
         2,
         1.0,
         {},
         {},
         in_light(DARK_LIGHT),
         [](World& w) { w.kills(4); },
         {SHADOW + " max_armor=2"},
         {},
         nullptr,
         {}},
        {"shadow armor: normal light keeps the count",
         "ShadowArmorAbility",
         2,
         1.0,
         {},
         {},
         in_light(DARK_LIGHT),
         [](World& w) {
             // Three dark kills and one more after the normal light make 4, which at 2 per armor
             // gives 2. Had normal light cleared the count, the last kill would stand alone and
             // give no armor.
             w.kills(3);
             w.light(NORMAL_LIGHT);
             w.kills(1);
             w.light(DARK_LIGHT);
             w.kills(1);
         },
         {SHADOW + " max_armor=2"},
         {},
         nullptr,
         {}},
        {"shadow armor: bright light starts it over",
         "ShadowArmorAbility",
         1,
         1.0,
         {},
         {},
         in_light(DARK_LIGHT),
         [](World& w) {
             // Bright light removes the buff and the count behind it, so the one kill that follows
             // gives 1 armor and not 4.
             w.kills(3);
             w.light(BRIGHT_LIGHT);
             EXPECT_TRUE(w.hero->buffs.empty());
             w.light(DARK_LIGHT);
             w.kills(1);
         },
         {SHADOW + " max_armor=1"},
         {},
         nullptr,
         {}},
        // Shining Armor
        {"shining armor: only bright kills count; normal light keeps them",
         "ShiningArmorAbility",
         1,
         1.0,
         {},
         {},
         in_light(BRIGHT_LIGHT),
         [](World& w) {
             // Two bright kills give 2 armor. The three in normal light neither add to it, which
             // would make 5, nor clear it.
             w.kills(2);
             w.light(NORMAL_LIGHT);
             w.kills(3);
         },
         {SHINING + " max_armor=2"},
         {},
         nullptr,
         {}},
        {"shining armor: low light starts it over",
         "ShiningArmorAbility",
         1,
         1.0,
         {},
         {},
         in_light(BRIGHT_LIGHT),
         [](World& w) {
             // The mirror of the shadow armor case: here low light clears the count of 2, and the
             // single bright kill afterwards gives 1 armor instead of 3.
             w.kills(2);
             w.light(DARK_LIGHT);
             EXPECT_TRUE(w.hero->buffs.empty());
             w.light(BRIGHT_LIGHT);
             w.kills(1);
         },
         {SHINING + " max_armor=1"},
         {},
         nullptr,
         {}},
        {"shining armor: its buff is doubled with the rest of max armor in bright light",
         "ShiningArmorAbility",
         1,
         1.0,
         {},
         {},
         in_light(BRIGHT_LIGHT),
         [](World& w) { w.kills(3); },
         {SHINING + " max_armor=3"},
         {},
         [](World& w) { EXPECT_EQ(w.hero->modified_stats->max_armor, 6); },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        World w;
        // Float and integer draws are queued separately, so a row only has to keep the order
        // within each list.
        for (double v : row.randf) w.rng->queue_randf({v});
        for (int v : row.ranges) w.rng->queue_randi_range({v});
        // Runs before the ability exists, so that changes made here are its starting point and not
        // events it hears. This is how the first Capital Punishment row can hold 95 gold and still
        // expect no buff.
        row.arrange(w);
        // Declared after the World and therefore destroyed before it, while the bus it is
        // connected to still exists.
        auto ability = persistent(row.class_name, {row.amount}, {row.chance});
        ability->on_equipped();
        row.events(w);
        EXPECT_EQ(w.held(), row.held);
        EXPECT_EQ(w.notes, row.notes);
        // Catches an ability that rolls less often than the row says, which the buffs and notes
        // alone might not reveal.
        EXPECT_EQ(w.rng->pending(), 0u) << "every scripted draw is used";
        // A row that passes nullptr has an empty std::function here, and calling it would throw.
        if (row.check) row.check(w);

        ability->on_unequipped();
        EXPECT_EQ(w.held(), row.after_unequip) << "after unequip";
        // Unequipped, it hears nothing more.
        w.notes.clear();
        // Sends each kind of event the rows above use, with both light tiers that make abilities
        // turn or start over. A connection left open after unequip would change the buffs or leave
        // a note.
        w.light(DARK_LIGHT);
        w.light(BRIGHT_LIGHT);
        w.torches(2);
        w.kills(3);
        w.moves(10);
        w.wallet.add_gold(10);
        EXPECT_EQ(w.held(), row.after_unequip) << "events after unequip";
        EXPECT_TRUE(w.notes.empty());
    }
}

// The counters restart on unequip: a second equip of the same instance starts from zero.
TEST(PersistentAbilities, UnequipResetsTheCounters) {
    struct Row {
        const char* class_name;
        int amount;
        // Runs twice per row, so it has to produce the same count from either starting light.
        // Setting a light that is already set does no harm to the expected numbers.
        std::function<void(World&)> count;
        std::vector<std::string> after_recount;  // the same events once more after unequip and equip
    };
    // The figures are chosen so that a surviving count shows. Three moves at 2 per speed give 1,
    // while six would give 3; two kills at 1 HP each give 2, while four would give 4.
    const std::vector<Row> rows = {
        {"BlackJetsAbility", 1, [](World& w) { w.torches(2); }, {JETS_UP + " speed=1", JETS_DOWN + " speed=-2"}},
        {"ChargedUpAbility", 2, [](World& w) { w.moves(3); }, {CELL + " speed=1"}},
        {"FromDeathAbility",
         1,
         [](World& w) {
             w.light(DARK_LIGHT);
             w.kills(2);
         },
         {URN + " max_hp=2"}},
        {"GatheringLightAbility", 1, [](World& w) { w.torches(2); }, {GEM + " max_attack=2"}},
        {"ShadowArmorAbility",
         2,
         [](World& w) {
             w.light(DARK_LIGHT);
             w.kills(3);
         },
         {SHADOW + " max_armor=1"}},
        {"ShiningArmorAbility",
         2,
         [](World& w) {
             w.light(BRIGHT_LIGHT);
             w.kills(3);
         },
         {SHINING + " max_armor=1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_name);
        World w;
        auto ability = persistent(row.class_name, {row.amount});
        ability->on_equipped();
        row.count(w);
        ability->on_unequipped();
        // Needed as a separate check: without it, a buff left behind by the unequip could pass for
        // one earned in the second round.
        EXPECT_TRUE(w.held().empty());
        ability->on_equipped();
        row.count(w);
        EXPECT_EQ(w.held(), row.after_recount);
        ability->on_unequipped();
    }

    // Recycle and Dig only drop their counts.
    World w;
    // Both abilities take integer draws from the same queue, so the order matters: the 1 is for
    // RecycleAbility, whose third kill comes first below, and the 0 is for DigAbility, whose tenth
    // move follows.
    w.rng->queue_randi_range({1});
    w.rng->queue_randf({0.0});
    w.rng->queue_randi_range({0});
    auto recycle = persistent("RecycleAbility", {3});
    auto dig = persistent("DigAbility", {1});
    for (auto* a : {recycle.get(), dig.get()}) a->on_equipped();
    // Both counts stop one short of their limit, two of three kills and nine of ten moves.
    w.kills(2);
    w.moves(9);
    for (auto* a : {recycle.get(), dig.get()}) {
        a->on_unequipped();
        a->on_equipped();
    }
    // If the earlier counts had survived, 4 kills would pass 3 and 18 moves would pass 10, and
    // each would leave a note.
    w.kills(2);
    w.moves(9);
    EXPECT_TRUE(w.notes.empty()) << "the kills and moves before the unequip no longer count";
    // The third kill and the tenth move since the second equip now reach the limits. The kill must
    // stay ahead of the move to match the queued draws and the order of the notes.
    w.kills(1);
    w.moves(1);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"Created 1 [color=Yellow]Basic Key[/color]!",
                                                 "Dug up [color=Yellow]20 gold[/color]!"}));
}

// An item level without level data gives an amount of 0: the abilities that divide by it give no
// bonus and no gift instead of dividing by zero.
TEST(PersistentAbilities, AnAmountOfZeroGivesNothing) {
    struct Row {
        const char* class_name;
        std::function<void(World&)> events;
        std::vector<std::string> held;
    };
    // The four stat abilities still put up their buff, only without a stat, so the bare name is
    // expected. RecycleAbility has no buff at all and must leave the bag empty.
    const std::vector<Row> rows = {
        {"CapitalPunishmentAbility", [](World& w) { w.wallet.add_gold(50); }, {TREASURE}},
        {"ChargedUpAbility", [](World& w) { w.moves(3); }, {CELL}},
        {"ShadowArmorAbility",
         [](World& w) {
             w.light(DARK_LIGHT);
             w.kills(3);
         },
         {SHADOW}},
        {"ShiningArmorAbility",
         [](World& w) {
             w.light(BRIGHT_LIGHT);
             w.kills(3);
         },
         {SHINING}},
        {"RecycleAbility", [](World& w) { w.kills(3); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_name);
        World w;
        auto ability = persistent(row.class_name, {});
        // The premise of the test. With any other amount the checks below would say nothing about
        // dividing by zero, so a mismatch ends the test here.
        ASSERT_EQ(ability->effect_amount, 0);
        ability->on_equipped();
        row.events(w);
        EXPECT_EQ(w.held(), row.held);
        EXPECT_TRUE(w.notes.empty());
        EXPECT_EQ(w.hero->consumable_inventory->get_total_item_count(), 0);
        ability->on_unequipped();
    }
}

// Missing health over 3 as max attack: the map figures outside battle, the battle figures inside.
TEST(PersistentAbilities, BloodDrinkerFollowsTheMissingHealth) {
    // Gives both sets of hit points, so that reading the wrong one yields a different bonus. At
    // full health on the map, for instance, the battle figure of 1 would give 19 / 3 = 6 instead
    // of 0.
    struct Row {
        const char* what;
        bool battle;
        int map_hp;
        int battle_hp;
        int bonus;
    };
    // The bonus is the missing health divided by 3 and rounded down: 20 - 7 = 13 gives 4, and 20 -
    // 5 = 15 gives 5. Health above the maximum counts as none missing, so 25 of 20 gives 0 and no
    // penalty.
    const std::vector<Row> rows = {
        {"out of battle at 7 of 20", false, 7, 20, 4},
        {"out of battle at full health", false, 20, 1, 0},
        {"in battle at 5 of 20", true, 20, 5, 5},
        {"in battle at full battle health", true, 3, 20, 0},
        {"in battle above the battle maximum", true, 3, 25, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        World w;
        // The amount of 7 plays no part in the bonus; the expected values come from the fixed
        // divisor of 3.
        auto ability = persistent("BloodDrinkerAbility", {7});
        ability->on_equipped();
        // The ability learns of the battle from this event, which raises its in_battle flag, and
        // not from the game state.
        if (row.battle) w.bus.battle_started.emit();
        w.hero->stats->current_hp = row.map_hp;
        w.hero->current_battle_stats->current_hp = row.battle_hp;
        // Writing the hit points directly announces nothing. It is this recalculation that the
        // ability hears and answers by replacing its buff.
        w.hero->calc_modified_stats();
        // With a bonus of 0 the buff is still held, just without a field, so the expected list
        // always has one entry.
        const std::string field = row.bonus ? fmt::format(" max_attack={}", row.bonus) : "";
        EXPECT_EQ(w.held(), std::vector<std::string>{MASK + field});
        EXPECT_EQ(w.hero->modified_stats->max_attack, 3 + row.bonus);
        ability->on_unequipped();
        EXPECT_TRUE(w.held().empty());
    }
}

TEST(PersistentAbilities, BloodDrinkerIgnoresItsOwnRecalculationOthersAndTheDead) {
    World w;
    auto ability = persistent("BloodDrinkerAbility", {1});
    // The cast gives access to the updating and in_battle flags. On a reference it throws if the
    // factory built another class, which fails the test at once.
    auto& drinker = dynamic_cast<BloodDrinkerAbility&>(*ability);
    ability->on_equipped();
    std::vector<Character*> changed;
    // Declared after changed, so the slot is gone before the vector it fills.
    eng::ScopedConnection link =
        w.bus.stats_changed.connect([&](Character* c, const Dict&, const Dict&) { changed.push_back(c); });

    // Its replacement recalculates the hero once more, and that nested announcement is ignored.
    w.hero->stats->current_hp = 14;
    w.hero->calc_modified_stats();
    // One announcement comes from the call above and one from the ability's own replacement of the
    // buff. If the ability answered the second as well, each replacement would set off another
    // without end.
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(w.held(), std::vector<std::string>{MASK + " max_attack=2"});
    // The guard has to be lowered again after the replacement, or later changes of health would be
    // ignored.
    EXPECT_FALSE(drinker.updating);

    // Battle start and finish switch the figures; the flag is left alone by unequip.
    w.bus.battle_started.emit();
    EXPECT_TRUE(drinker.in_battle);
    w.bus.battle_finished.emit();
    EXPECT_FALSE(drinker.in_battle);
    w.bus.battle_started.emit();
    ability->on_unequipped();
    EXPECT_TRUE(drinker.in_battle);
    // Equipping alone puts up no buff, as the empty list checked after the enemy's recalculation
    // shows. The ability waits for the hero's next one.
    ability->on_equipped();

    // Another character's recalculation, and any while the hero is dead, change nothing.
    auto enemy = w.make_fighter(hero_record());
    w.hero->current_battle_stats->current_hp = 2;
    enemy->calc_modified_stats();
    EXPECT_TRUE(w.held().empty());
    // The recalculation below would normally bring the buff up, since the hero misses 18 battle
    // hit points. In this state the ability leaves the hero alone.
    w.manager.state.set_current_state(State::DEAD);
    w.hero->calc_modified_stats();
    EXPECT_TRUE(w.held().empty());
    w.manager.state.set_current_state(State::BATTLE);
    w.hero->calc_modified_stats();
    // 20 - 2 = 18 missing in battle gives 6. The map health is still 14 and would give 2, so this
    // also shows that the in_battle flag kept through the unequip is in use.
    EXPECT_EQ(w.held(), std::vector<std::string>{MASK + " max_attack=6"});
}

// +2 max attack while the hero has armor: its battle armor in battle, its modified armor otherwise.
TEST(PersistentAbilities, KnightAbilityFollowsTheArmor) {
    // The state decides which armor counts, and the rows set the two against each other: armor 0
    // with battle armor 5 outside battle gives nothing, and armor 3 with battle armor 0 in battle
    // gives nothing either.
    struct Row {
        const char* what;
        int armor;  // authored, so the modified armor
        State state;
        int battle_armor;
        bool held;
    };
    const std::vector<Row> rows = {
        {"armor 3 outside battle", 3, State::EXPLORE, 0, true},
        {"no armor outside battle", 0, State::EXPLORE, 5, false},
        {"battle armor left", 3, State::BATTLE, 2, true},
        {"battle armor gone", 3, State::BATTLE, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        World w(row.armor);
        w.manager.state.set_current_state(row.state);
        // As with BloodDrinkerAbility, the amount of 7 does not enter the result; the bonus is a
        // fixed 2.
        auto ability = persistent("KnightAbility1", {7});
        ability->on_equipped();
        // Has to be set before the recalculation, which is the moment the ability looks at the
        // armor.
        w.hero->current_battle_stats->armor = row.battle_armor;
        w.hero->calc_modified_stats();
        EXPECT_EQ(w.held(),
                  row.held ? std::vector<std::string>{KNIGHT + " max_attack=2 unique"} : std::vector<std::string>{});
        // The buff is already counted in the modified stats when the call returns: 3 + 2 = 5.
        EXPECT_EQ(w.hero->modified_stats->max_attack, row.held ? 5 : 3);
        ability->on_unequipped();
        EXPECT_TRUE(w.held().empty());
    }

    // Held, a second apply adds nothing; losing the armor removes it, the +2 staying until the next
    // recalculation.
    World w(3);
    auto ability = persistent("KnightAbility1", {7});
    auto& knight = dynamic_cast<KnightAbility1&>(*ability);
    ability->on_equipped();
    w.hero->calc_modified_stats();
    // The buff is already up, so this direct call must not stack a second one and raise the bonus
    // to 4.
    knight.apply_buff();
    EXPECT_EQ(w.held(), std::vector<std::string>{KNIGHT + " max_attack=2 unique"});
    w.manager.state.set_current_state(State::BATTLE);
    w.hero->current_battle_stats->armor = 0;
    auto enemy = w.make_fighter(hero_record());
    // The hero's battle armor is already 0 at this point, so an ability that answered any
    // character's recalculation would drop the buff here.
    enemy->calc_modified_stats();
    EXPECT_EQ(w.held().size(), 1u) << "another character's recalculation is not the hero's";
    w.hero->calc_modified_stats();
    EXPECT_TRUE(w.held().empty());
    // The hero was recalculated with the buff still on, and the ability removed it only in answer
    // to that, hence 3 + 2.
    EXPECT_EQ(w.hero->modified_stats->max_attack, 5);
}

// Only the knight's ability answers its record's trigger; the others do nothing in battle.
TEST(PersistentAbilities, OnlyTheKnightAbilityProcs) {
    World w;
    w.queue.instant = true;
    w.set_battle(*w.hero, 20, 0);
    for (auto name : {"BlackJetsAbility", "BloodDrinkerAbility", "CapitalPunishmentAbility", "ChargedUpAbility",
                      "DigAbility", "FromDeathAbility", "GambleAbility", "GatheringLightAbility",
                      "PhotosynthesisAbility", "RecycleAbility", "ShadowArmorAbility", "ShiningArmorAbility"}) {
        auto ability = persistent(name, {3});
        // The trigger is made to match the one asked for, and the chance is 1.0. If nothing is
        // queued, that is down to the class and not to a mismatch or a failed roll.
        ability->trigger = CombatTrigger::TURN_START;
        ability->try_proc(CombatTrigger::TURN_START, w.hero.get());
        EXPECT_TRUE(w.queued().empty()) << name;
    }
    auto knight = persistent("KnightAbility1", {3});
    knight->trigger = CombatTrigger::TURN_START;
    knight->try_proc(CombatTrigger::TURN_START, w.hero.get());
    // Nothing was queued by the classes before it, so this single entry is the knight's.
    EXPECT_EQ(w.queued().size(), 1u);
}

TEST(PersistentAbilities, DigReadsItsStepInterval) {
    // Loading a record creates the ability by its class name, and no World has been built yet that
    // would have registered the classes.
    register_hero_persistent_ability_classes();
    // clean means that no message about step_interval is expected, not that the console stays
    // empty.
    struct Row {
        const char* record;
        int interval;
        bool clean;
    };
    // Without the key the interval is 10. A 0 is raised to 1 and reported, which keeps the
    // interval usable as a divisor; a value of the wrong type is reported and leaves the default
    // of 10.
    const std::vector<Row> rows = {
        {R"({"class": "DigAbility"})", 10, true},
        {R"({"class": "DigAbility", "step_interval": 3})", 3, true},
        {R"({"class": "DigAbility", "step_interval": 0})", 1, false},
        {R"({"class": "DigAbility", "step_interval": "often"})", 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        // Created anew for each row and before the loading, so that the text holds only this
        // record's messages.
        eng::ConsoleCapture console;
        AbilityRecord record;
        // The last argument turns parse exceptions off. A malformed record would then give a
        // discarded value, which the is_object check below stops.
        const Json data = Json::parse(row.record, nullptr, false);
        ASSERT_TRUE(data.is_object());
        AbilityRecord::from_json(record, data, "test/dig");
        // The level lists are missing in every row; only the interval's own report matters here.
        EXPECT_EQ(console.text().find("step_interval") != std::string::npos, !row.clean) << console.text();
        auto* dig = dynamic_cast<DigAbility*>(record.ability.get());
        ASSERT_NE(dig, nullptr);
        EXPECT_EQ(dig->step_interval, row.interval);
        // The interval is a field of the derived class, so a clone that copied only the base part
        // would fall back to the default.
        auto copy = std::dynamic_pointer_cast<DigAbility>(dig->clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->step_interval, row.interval) << "a copy keeps the interval";
    }

    // Every third counted move rolls.
    World w;
    // One pair of draws per roll. The range draws 4 and 5 both stand for 50 gold, so two digs make
    // 100.
    w.rng->queue_randf({0.0, 0.0});
    w.rng->queue_randi_range({4, 5});
    auto ability = persistent("DigAbility", {1});
    dynamic_cast<DigAbility&>(*ability).step_interval = 3;
    ability->on_equipped();
    // Six moves at an interval of 3 roll twice. At the default of 10 they would not roll at all,
    // and both notes would be absent.
    w.moves(6);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"Dug up [color=Yellow]50 gold[/color]!",
                                                 "Dug up [color=Yellow]50 gold[/color]!"}));
    EXPECT_EQ(w.wallet.gold(), 100);
}

// The texts at level 1 and their upgrade form to level 2 (returned, not stored).
TEST(PersistentAbilities, Descriptions) {
    // The locale belongs to a global service, so the test sets it itself and does not rely on what
    // ran before.
    eng::TranslationService::global().set_locale("en");
    // The tier labels are fetched rather than written out, so the expected texts follow any change
    // in their wording or markup.
    const std::string none = TorchlightManager::get_tier_label(TorchlightTier::NONE);
    const std::string low = TorchlightManager::get_tier_label(TorchlightTier::LOW);
    const std::string high = TorchlightManager::get_tier_label(TorchlightTier::HIGH);
    struct Row {
        const char* class_name;
        int amount;
        double chance;
        std::string text;
        std::string upgrade;  // to amount + 2 and chance 0.5
    };
    // In the plain text the current value is highlighted; in the upgrade text only the new value
    // is, after the arrow. BloodDrinkerAbility has nothing that grows with its level, so its
    // upgrade text is empty. Where a class shows no chance, as in most rows, the change to 0.5
    // leaves no trace in the text.
    const std::vector<Row> rows = {
        {"BlackJetsAbility", 2, 1.0, "Gain [color=YELLOW]2[/color] speed; lose 1 speed for every torch you collect.",
         "Gain 2 → [color=YELLOW]4[/color] speed; lose 1 speed for every torch you collect."},
        {"BloodDrinkerAbility", 1, 1.0, "Gain 1 maximum attack for every 3 HP you are missing.", ""},
        {"CapitalPunishmentAbility", 10, 1.0,
         "Gain 1 maximum attack for every [color=YELLOW]10[/color] Gold you carry.",
         "Gain 1 maximum attack for every 10 → [color=YELLOW]12[/color] Gold you carry."},
        {"ChargedUpAbility", 5, 1.0,
         "Every [color=YELLOW]5[/color] steps in the dungeon, gain 1 speed. Steps in " + none +
             " light do not count; it starts over in the village.",
         "Every 5 → [color=YELLOW]7[/color] steps in the dungeon, gain 1 speed. Steps in " + none +
             " light do not count; it starts over in the village."},
        {"DigAbility", 1, 0.3,
         "Every 10 steps, [color=YELLOW]30%[/color] chance to dig up gold. Steps in " + none + " light do not count.",
         "Every 10 steps, 30% → [color=YELLOW]50%[/color] chance to dig up gold. Steps in " + none +
             " light do not count."},
        {"FromDeathAbility", 2, 1.0,
         "Each kill in " + low + " light or darker: gain [color=YELLOW]2[/color] maximum HP.",
         "Each kill in " + low + " light or darker: gain 2 → [color=YELLOW]4[/color] maximum HP."},
        {"GambleAbility", 1, 0.9,
         "On kill: [color=YELLOW]90%[/color] chance to gain 1 of a random stat, [color=YELLOW]9%[/color] chance to "
         "lose 1.",
         "On kill: 90% → [color=YELLOW]50%[/color] chance to gain 1 of a random stat, 9% → [color=YELLOW]50%[/color] "
         "chance to lose 1."},
        {"GatheringLightAbility", 1, 1.0,
         "Each torch you collect gives [color=YELLOW]1[/color] maximum attack until your next kill.",
         "Each torch you collect gives 1 → [color=YELLOW]3[/color] maximum attack until your next kill."},
        {"PhotosynthesisAbility", 4, 1.0,
         "Gain [color=YELLOW]4[/color] maximum HP in good light, up to " + high +
             "; lose as much in dim light, down to " + none + ".",
         "Gain 4 → [color=YELLOW]6[/color] maximum HP in good light, up to " + high +
             "; lose as much in dim light, down to " + none + "."},
        {"RecycleAbility", 3, 1.0, "Every [color=YELLOW]3[/color] kills, create a random consumable.",
         "Every 3 → [color=YELLOW]5[/color] kills, create a random consumable."},
        {"ShadowArmorAbility", 2, 1.0,
         "In dim light, down to " + none + ", every [color=YELLOW]2[/color] kills gain 1 armor. It starts over in " +
             high + " light.",
         "In dim light, down to " + none +
             ", every 2 → [color=YELLOW]4[/color] kills gain 1 armor. It starts over in " + high + " light."},
        {"ShiningArmorAbility", 2, 1.0,
         "Every [color=YELLOW]2[/color] kills in " + high + " light give 1 armor. It starts over in " + low +
             " light or darker.",
         "Every 2 → [color=YELLOW]4[/color] kills in " + high + " light give 1 armor. It starts over in " + low +
             " light or darker."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_name);
        // Two levels of data, so that the first gives the current text and the second matches the
        // target of the upgrade.
        auto ability = persistent(row.class_name, {row.amount, row.amount + 2}, {row.chance, 0.5});
        EXPECT_EQ(ability->current_description(), row.text);
        EXPECT_EQ(ability->generate_upgrade_desc(row.amount, row.amount + 2, row.chance, 0.5), row.upgrade);
        EXPECT_EQ(ability->current_description(), row.text) << "the upgrade text is returned, not stored";
    }

    // The knight's ability keeps the generic texts.
    auto knight = persistent("KnightAbility1", {2, 2}, {1.0, 1.0});
    // Amount and chance are the same at both levels, and the expected text is built with the base
    // class helpers instead of being spelled out, so it follows any change to the generic wording.
    EXPECT_EQ(knight->current_description(),
              knight->build_desc(Ability::format_transition(2, 2), "[color=YELLOW]100%[/color]"));
}

// Through the hero's bag: adding the item equips its abilities, a level-up restarts them with the new
// level's amount, a swap and a removal unequip them, a new run's hard reset too.
TEST(PersistentAbilities, TheBagEquipsAndUnequips) {
    World w;
    // Builds an item with one ability template. The item level is set last, since the template has
    // to be in place for the level to apply to it.
    auto make = [](std::string name, std::string_view class_name, std::vector<int> amounts) {
        auto item = std::make_shared<Item>();
        item->info.name = std::move(name);
        item->info.ability_templates.push_back(persistent(class_name, std::move(amounts)));
        item->set_stats_by_item_level(1);
        return item;
    };
    auto jets = make("item_jets", "BlackJetsAbility", {2, 3});
    Inventory& bag = *w.hero->inventory;

    ASSERT_TRUE(bag.try_add_item(jets));
    EXPECT_EQ(w.held(), std::vector<std::string>{JETS_UP + " speed=2"});
    w.torches(2);
    EXPECT_EQ(w.held(), (std::vector<std::string>{JETS_UP + " speed=2", JETS_DOWN + " speed=-2"}));

    // The level-up takes the amount from 2 to 3 and also drops the two torches counted so far, so
    // the buff with the speed loss is gone.
    ASSERT_TRUE(bag.try_level_up_item(*jets));
    EXPECT_EQ(w.held(), std::vector<std::string>{JETS_UP + " speed=3"});
    // One torch after the restart costs 1 speed. A count carried over from the old level would
    // show -3.
    w.torches(1);
    EXPECT_EQ(w.held(), (std::vector<std::string>{JETS_UP + " speed=3", JETS_DOWN + " speed=-1"}));

    // Swapped out for a gathering light item.
    w.manager.temp_item = make("item_gem", "GatheringLightAbility", {1});
    // The item that comes in is the one placed in the manager's temp_item, so that has to be set
    // first.
    ASSERT_TRUE(bag.replace_item(*jets));
    EXPECT_TRUE(w.held().empty());
    // Only the gem buff appears. If the jets were still listening, the same two torches would
    // bring back their speed loss.
    w.torches(2);
    EXPECT_EQ(w.held(), std::vector<std::string>{GEM + " max_attack=2"});

    // Copies the element instead of referring into the bag, which is about to drop its own.
    auto gem = bag.items.front();
    bag.try_remove_item(*gem);
    EXPECT_TRUE(w.held().empty());
    w.torches(1);
    EXPECT_TRUE(w.held().empty());

    // A class item of the hero and a bag item, cleared by the new run's reset.
    ASSERT_TRUE(w.hero->class_inventory->try_add_item(make("item_bark", "PhotosynthesisAbility", {4})));
    ASSERT_TRUE(bag.try_add_item(make("item_cell", "ChargedUpAbility", {1})));
    w.moves(2);
    // The bark buff comes first because its item was equipped first. The amount of 1 makes every
    // counted move worth 1 speed, so two moves give 2.
    EXPECT_EQ(w.held(), (std::vector<std::string>{BARK + " max_hp=4", CELL + " speed=2"}));
    w.hero->hard_reset();
    EXPECT_TRUE(w.held().empty());
    // Moves would wake the cell's ability and the drop to low light the bark's, so together they
    // show that both item holders were cleared.
    w.moves(2);
    w.light(DARK_LIGHT);
    EXPECT_TRUE(w.held().empty());

    // An equipped ability destroyed without its unequip hears nothing more.
    auto gem_again = make("item_gem", "GatheringLightAbility", {1});
    // Called on the item directly, with no bag involved, so nothing else keeps it alive.
    gem_again->on_equipped();
    // Releases the last reference, which destroys the item and its ability while the World's bus
    // lives on. The torch below would reach a dead object if the ability's connection did not end
    // with it.
    gem_again.reset();
    w.torches(1);
    EXPECT_TRUE(w.held().empty());
}

}  // namespace
