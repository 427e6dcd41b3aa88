// The random events: the costs and rewards drawn from a budget, what can be paid, what a choice
// does to the hero, the texts made from the record, and the event on a real floor through its dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/enum_names.hpp"
#include "core/inventory.hpp"
#include "core/resource_cache.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/random_events/random_event.hpp"
#include "dungeon/random_events/random_event_node.hpp"
#include "engine/random.hpp"
#include "object_world.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ObjectWorld;
using dungeon_test::ScreenWorld;
using game::EventConsequence;
using game::EventCost;
using game::EventReward;
using game::RandomEvent;
using Consumable = game::GlobalEnums::ConsumableItem;
namespace icons = game::event_icons;

// Adds each comparison as 0 or 1, so buffs that share a name are counted separately. The run-long
// buff test relies on this to see two instances of the same event buff.
int buffs_named(const game::Character& hero, std::string_view name) {
    int n = 0;
    for (const game::Buff& b : hero.buffs) n += b.buff_stats.name == name;
    return n;
}

// The fixed seed makes the 2000 draws repeatable. Each draw is checked on its own, and the two
// sets gather what was seen, so the comparisons at the end fail both for a kind that never came up
// and for one that should not exist.
TEST(RandomEvents, EveryChoiceCostsTenGoldOrTenLightAndRewardsAnotherKind) {
    eng::DefaultRng rng(5);
    std::set<std::string> costs, rewards;
    for (int i = 0; i < 2000; ++i) {
        const EventConsequence c = EventConsequence::random_from_budget(RandomEvent::CHOICE_BUDGET, rng);
        ASSERT_TRUE(c.cost && c.reward);
        const game::EventAmounts& cost = c.cost->amounts;
        const game::EventAmounts& gift = c.reward->amounts;
        // Each flag also requires the other amount to be zero, so a cost of 10 gold and 10 light
        // together makes both false and fails the assertion below.
        const bool gold = cost.gold == 10 && cost.torchlight == 0;
        const bool light = cost.torchlight == 10 && cost.gold == 0;
        ASSERT_TRUE(gold || light);
        ASSERT_EQ(cost.max_hp + cost.max_armor + cost.speed, 0);
        costs.insert(gold ? "gold" : "light");
        // Budget 1 + 1: one reward kind of eight, never the cost's own.
        std::string kind;
        // The amount goes into the text together with the kind, so the final set pins both. If the
        // reward holds neither an amount nor an item, kind stays empty and the check after the
        // item branch stops the test.
        if (gift.gold) kind = "gold " + std::to_string(gift.gold);
        if (gift.max_hp) kind = "hp " + std::to_string(gift.max_hp);
        if (gift.max_armor) kind = "armor " + std::to_string(gift.max_armor);
        if (gift.speed) kind = "speed " + std::to_string(gift.speed);
        if (gift.torchlight) kind = "light " + std::to_string(gift.torchlight);
        // An item reward must carry no amounts beside it. Without this check the item's name would
        // overwrite a kind set above and hide a double reward.
        if (c.reward->consumable != Consumable::NONE) {
            ASSERT_TRUE(gift.all_zero());
            kind = std::string(game::to_string(c.reward->consumable));
        }
        ASSERT_FALSE(kind.empty());
        EXPECT_FALSE(gold && gift.gold);
        EXPECT_FALSE(light && gift.torchlight);
        rewards.insert(kind);
    }
    EXPECT_EQ(costs, (std::set<std::string>{"gold", "light"}));
    // Amounts are exact here: a choice costing 10 light can return 20 gold, and one costing 10
    // gold can return 12 light. Retuning a reward's amount means changing this set as well.
    EXPECT_EQ(rewards, (std::set<std::string>{"gold 20", "hp 2", "armor 2", "speed 2", "light 12", "HEALING_POTION",
                                              "BASIC_KEY", "PORTAL"}));
}

TEST(RandomEvents, TheDisplayTextShowsSignsAmountsAndInlineIcons) {
    struct Row {
        const char* name;
        EventConsequence consequence;
        std::string expect;
    };
    const std::string gold = icons::tag(icons::GOLD), torch = icons::tag(icons::TORCH);
    // The literal pins the format of the tag once. The rows below build their expected texts with
    // the same function, so they check signs, order and spacing but would not notice a changed
    // tag.
    EXPECT_EQ(gold, "[img=28x24]UI/Assets/Icons/Events/i3c-event-gold.png[/img]");
    // The icon constants are paths without an extension, relative to the resource folder.
    // Comparing strings cannot reveal a missing picture, so the files themselves are looked up.
    for (std::string_view icon : {icons::GOLD, icons::MAX_HP, icons::MAX_ARMOR, icons::ATTACK, icons::SPEED,
                                  icons::POTION, icons::KEY, icons::TORCH, icons::PORTAL})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(EMBER_RES_DIR) / (std::string(icon) + ".png")))
            << icon;
    // Every amount carries its own sign, amounts on the same side are joined without a space, and
    // one space parts cost from reward. A cost of 1 max HP and 3 speed for 2 armor reads -1, -3,
    // space, +2, each number followed by its icon. An absent side and a side whose amounts are all
    // zero both leave no text and no stray space.
    const Row rows[] = {
        {"gold for light", {EventCost{{.gold = 10}}, EventReward{{.torchlight = 12}}}, "-10" + gold + " +12" + torch},
        {"light for a key",
         {EventCost{{.torchlight = 10}}, EventReward{{}, Consumable::BASIC_KEY}},
         "-10" + torch + " +" + icons::tag(icons::KEY)},
        {"stats in their order",
         {EventCost{{.max_hp = 1, .speed = 3}}, EventReward{{.max_armor = 2}}},
         "-1" + icons::tag(icons::MAX_HP) + "-3" + icons::tag(icons::SPEED) + " +2" + icons::tag(icons::MAX_ARMOR)},
        {"an empty cost is left out", {EventCost{}, EventReward{{.gold = 20}}}, "+20" + gold},
        {"no reward", {EventCost{{.gold = 10}}, std::nullopt}, "-10" + gold},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.consequence.build_display_string(), row.expect);
    }
}

TEST(RandomEvents, ACostIsPayableUpToTheLastCoinOrLightAndStatsKeepTheirFloors) {
    struct Row {
        const char* name;
        EventCost cost;
        int gold;
        double light;
        bool payable;
    };
    const Row rows[] = {
        {"10 gold with 10", {{.gold = 10}}, 10, 30, true},       {"10 gold with 9", {{.gold = 10}}, 9, 30, false},
        {"10 light with 10", {{.torchlight = 10}}, 0, 10, true}, {"10 light with 9", {{.torchlight = 10}}, 0, 9, false},
        {"max HP down to 1", {{.max_hp = -1}}, 0, 30, true},     {"no cost", {}, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row keeps the gold, light and buffs of one row from reaching the
        // next.
        ScreenWorld w;
        w.manager().set_hero();
        game::Character& hero = *w.manager().hero;
        // add_gold takes a difference, not a total, so what the wallet already holds is subtracted
        // first. With 4 in the wallet and a row asking for 10, it adds 6.
        w.game().wallet().add_gold(row.gold - static_cast<int>(w.game().wallet().gold()));
        w.game().torchlight().set_current_torchlight(row.light);
        const EventConsequence consequence{row.cost, std::nullopt};
        EXPECT_EQ(consequence.can_pay(w.game(), hero), row.payable);
        // Applying is tried for payable costs alone; the rows that cannot be paid end with the
        // refusal.
        if (!row.payable) continue;
        row.cost.apply(w.game(), hero);
        // The payable gold and light rows hold exactly what they cost, so paying must empty the
        // purse or the torch: 10 - 10 = 0.
        if (row.cost.amounts.gold) {
            EXPECT_EQ(w.game().wallet().gold(), 0);
        }
        if (row.cost.amounts.torchlight) {
            EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), 0.0);
        }
    }
    // The hero's own stats: max HP keeps 1, armor and speed keep 0.
    ScreenWorld w;
    w.manager().set_hero();
    game::Character& hero = *w.manager().hero;
    // The limits below are worked out from the hero's current stats instead of fixed numbers, so
    // they still hold when the starting hero is rebalanced. Nothing is applied from here on, so
    // the stats stay the same between the checks.
    const game::CharacterStats& s = *hero.modified_stats;
    // Paying max HP minus 1 leaves 1 and is allowed, while paying all of it would leave 0 and is
    // refused. Armor and speed may be paid down to exactly 0, so their first refused cost is one
    // point higher than the stat.
    EXPECT_TRUE((EventCost{{.max_hp = s.max_hp - 1}}).can_pay(w.game(), hero));
    EXPECT_FALSE((EventCost{{.max_hp = s.max_hp}}).can_pay(w.game(), hero));
    EXPECT_TRUE((EventCost{{.max_armor = s.max_armor}}).can_pay(w.game(), hero));
    EXPECT_FALSE((EventCost{{.max_armor = s.max_armor + 1}}).can_pay(w.game(), hero));
    EXPECT_TRUE((EventCost{{.speed = s.speed}}).can_pay(w.game(), hero));
    EXPECT_FALSE((EventCost{{.speed = s.speed + 1}}).can_pay(w.game(), hero));
}

// One hero goes through all the steps, so each expected value builds on the step before it. Gold
// ends 10 above its start (-10, then +20), and light goes from 40 to 30 and then to the maximum.
TEST(RandomEvents, AChoicePaysItsCostThenGivesItsRewardAsRunLongBuffs) {
    ScreenWorld w;
    w.manager().set_hero();
    game::Character& hero = *w.manager().hero;
    // Copied as plain numbers before anything is applied, because the stats read through the hero
    // change with the buffs.
    const int max_hp = hero.modified_stats->max_hp;
    const int speed = hero.modified_stats->speed;
    w.game().torchlight().set_current_torchlight(40);
    w.game().wallet().add_gold(10);
    const std::int64_t gold = w.game().wallet().gold();

    const EventConsequence stats{EventCost{{.max_hp = 2}}, EventReward{{.speed = 2}}};
    stats.apply(w.game(), hero);
    stats.apply(w.game(), hero);  // not unique: a second event adds its own
    // Cost and reward become separate buffs, so two applications leave two of each name. Their
    // effects add up: max HP falls by 2 + 2 and speed rises by 2 + 2.
    EXPECT_EQ(buffs_named(hero, "Event_Cost"), 2);
    EXPECT_EQ(buffs_named(hero, "Event_Reward"), 2);
    // This looks at all buffs on the hero, so it also requires that a new hero starts without
    // buffs of another display name.
    for (const game::Buff& b : hero.buffs) EXPECT_EQ(b.buff_stats.display_name, "dungeon_encounter");
    EXPECT_EQ(hero.modified_stats->max_hp, max_hp - 4);
    EXPECT_EQ(hero.modified_stats->speed, speed + 4);

    // Emptying the event log makes sure that the add_consumable seen below comes from this reward
    // and not from the hero's starting kit.
    w.driver->clear_events();
    const int potions = hero.consumable_inventory->get_item_count(Consumable::HEALING_POTION);
    EventConsequence{EventCost{{.gold = 10}}, EventReward{{}, Consumable::HEALING_POTION}}.apply(w.game(), hero);
    EXPECT_EQ(w.game().wallet().gold(), gold - 10);
    EXPECT_EQ(hero.consumable_inventory->get_item_count(Consumable::HEALING_POTION), potions + 1);
    EXPECT_TRUE(w.driver->saw("add_consumable"));

    // The wallet is already 10 below the noted amount from the potion, so a gift of 20 brings it
    // to 10 above.
    EventConsequence{EventCost{{.torchlight = 10}}, EventReward{{.gold = 20}}}.apply(w.game(), hero);
    EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), 30.0);
    EXPECT_EQ(w.game().wallet().gold(), gold + 10);
    // Light given is capped at the maximum.
    EventConsequence{std::nullopt, EventReward{{.torchlight = 1000}}}.apply(w.game(), hero);
    EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), w.game().torchlight().max_torchlight());
}

TEST(RandomEvents, TextsFillTheirMarkersFromTheRecordsLists) {
    ScreenWorld w;  // the translations of the game
    RandomEvent record;
    record.subjects = {"event_subject_moth", "event_subject_toad", "event_subject_rat"};
    record.adjectives = {"event_adjective_pale", "event_adjective_ancient", "event_adjective_hungry",
                         "event_adjective_glowing"};
    eng::DefaultRng rng(11);
    bool two_adjectives_differed = false;
    for (int i = 0; i < 50; ++i) {
        // The bars split the result into five fields that can be compared one by one: subject,
        // subject, flavour, adjective, adjective. This needs translations that contain no bar
        // themselves.
        const std::string twice = record.resolve("[SUBJECT]|[SUBJECT]|[FLAVOR]|[ADJECTIVE]|[ADJECTIVE]", rng);
        const auto bar1 = twice.find('|'), bar2 = twice.find('|', bar1 + 1), bar3 = twice.find('|', bar2 + 1),
                   bar4 = twice.find('|', bar3 + 1);
        ASSERT_NE(bar4, std::string::npos) << twice;
        // One subject per call; no flavour lines, so nothing; each adjective its own draw.
        EXPECT_EQ(twice.substr(0, bar1), twice.substr(bar1 + 1, bar2 - bar1 - 1));
        // Two bars side by side mean that the flavour field is empty: the record has no flavour
        // lines, and its marker is removed instead of being left in the text.
        EXPECT_EQ(bar3, bar2 + 1);
        EXPECT_EQ(twice.find('['), std::string::npos) << twice;
        // A single call may draw the same adjective twice by chance, so equal words are no
        // failure. The flag gathers over all 50 calls and needs one call in which they differ.
        two_adjectives_differed |= twice.substr(bar3 + 1, bar4 - bar3 - 1) != twice.substr(bar4 + 1);
    }
    EXPECT_TRUE(two_adjectives_differed);

    // Fewer labels than the count drawn: all of them; none: no choice.
    record.titles = {"event_title_a"};
    record.descriptors = {"event_descriptor_a"};
    record.choice_labels = {"event_choice_feed"};
    record.max_choice_count = 3;
    // One label against a maximum of 3 must give exactly one choice. Several builds are made
    // because the number of choices is drawn anew each time.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(record.build_event(rng).choices.size(), 1u);
    record.choice_labels.clear();
    EXPECT_TRUE(record.build_event(rng).choices.empty());
}

TEST(RandomEvents, TheAuthoredRecordOffersOneToThreeTranslatedChoices) {
    ScreenWorld w;
    auto record = w.game().resources().get<RandomEvent>(RandomEvent::LIVING_THINGS);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->subjects.empty());
    EXPECT_FALSE(record->titles.empty());
    EXPECT_FALSE(record->descriptors.empty());
    EXPECT_FALSE(record->outcomes.empty());
    // Every text it names has a text in every locale.
    for (const char* locale : {"en", "es", "hu", "cmn", "debug"}) {
        std::ifstream in(w.game().resources().root() / "Translations" / (std::string(locale) + ".json"));
        // Parsing runs with exceptions turned off, so a missing or malformed file yields a value
        // that is not an object, and the assertion below can name the locale.
        const auto table = game::Json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object()) << locale;
        for (const auto* list : {&record->subjects, &record->adjectives, &record->flavor_lines, &record->choice_labels,
                                 &record->titles, &record->descriptors, &record->outcomes})
            for (const std::string& key : *list) EXPECT_TRUE(table.contains(key)) << locale << ": " << key;
        // The leave option is added by the dialog and is not in any of the record's lists, so its
        // key is checked separately.
        EXPECT_TRUE(table.contains("text_leave")) << locale;
    }
    eng::DefaultRng rng(3);
    std::set<std::size_t> counts;
    for (int i = 0; i < 200; ++i) {
        const game::BuiltEvent e = record->build_event(rng);
        counts.insert(e.choices.size());
        // A bracket left in the text would be a marker nobody filled, and the event_ prefix would
        // be a key shown in place of its translation.
        for (const std::string* text : {&e.title, &e.descriptor}) {
            EXPECT_EQ(text->find('['), std::string::npos) << *text;
            EXPECT_EQ(text->find("event_"), std::string::npos) << *text;
        }
        std::set<std::string> labels;
        for (const game::EventChoice& c : e.choices) labels.insert(c.label);
        // The set drops duplicates, so equal sizes mean that no label is offered twice within one
        // event.
        EXPECT_EQ(labels.size(), e.choices.size());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3}));
}

// ---- on the floor -----------------------------------------------------------------------------------

TEST(RandomEvents, OnTheFloorTheEventOpensItsDialogWithThePayableChoicesAndIsUsedOnce) {
    struct Row {
        const char* name;
        int gold;
        double light;
        bool take_first;  // take the first choice when it can be paid, else leave
    };
    // A drawn choice costs either 10 gold or 10 light. Holding 10 of both therefore pays for
    // whichever came up, and 9 of both pays for neither, so the rows work without knowing the
    // drawn costs.
    const Row rows[] = {
        {"enough of both: every choice open, the first taken", 10, 10, true},
        {"9 gold and 9 light: every choice disabled, leave", 9, 9, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ObjectWorld w;
        ASSERT_TRUE(w.start());
        // The floor's own events are real ones, thinned to two.
        int floor_events = 0;
        for (eng::Node* n : w.driver->tree().get_nodes_in_group("random_event")) {
            // A node queued for deletion can still be listed in its group until it is freed, and
            // would be counted among the floor's events.
            if (n->is_queued_for_deletion()) continue;
            EXPECT_NE(dynamic_cast<game::RandomEventNode*>(n), nullptr) << n->name();
            ++floor_events;
        }
        EXPECT_LE(floor_events, 2);
        // At least one choice.
        game::RandomEventNode* node = nullptr;
        // The event is drawn at random, so nodes are placed until one has a choice, 20 at most.
        // Each stands 68 further right (680, 748, 816 and so on) so that it does not share a spot
        // with the ones before it.
        for (int i = 0; i < 20 && (!node || node->event().choices.empty()); ++i)
            node = w.place(std::make_unique<game::RandomEventNode>(w.game(), w.theme()), {680.0f + i * 68, 680});
        ASSERT_FALSE(node->event().choices.empty());
        EXPECT_TRUE(node->is_in_group("random_event"));
        // Gold and light are set before the interaction, because the options of the opened dialog
        // are checked against these amounts.
        w.game().wallet().add_gold(row.gold - static_cast<int>(w.game().wallet().gold()));
        w.game().torchlight().set_current_torchlight(row.light);
        w.hero_to(node->global_position());
        w.interact();
        w.driver->step();
        game::OverlayMessage* dialog = node->dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(node->used_sprite()->is_visible());
        // The event counts as used as soon as its dialog opens, before any answer, so leaving
        // without a choice uses it up too.
        EXPECT_TRUE(node->interact_component()->used());
        EXPECT_EQ(dialog->message_array(), std::vector<std::string>{node->event().descriptor});
        const auto& options = dialog->message_options();
        // The extra option is leave, and it comes last. The loop below stops one short of the end
        // so that indexes into the options match indexes into the event's choices.
        ASSERT_EQ(options.size(), node->event().choices.size() + 1);
        for (std::size_t i = 0; i + 1 < options.size(); ++i) {
            EXPECT_EQ(options[i].label, node->event().choices[i].label);
            EXPECT_EQ(options[i].consequence_text, node->event().choices[i].consequence.build_display_string());
            EXPECT_EQ(options[i].disabled, !row.take_first);
        }
        EXPECT_EQ(options.back().label, eng::tr("text_leave") + ".");
        // Leave carries no action and is never disabled, which gives the player a way out when no
        // cost can be paid.
        EXPECT_FALSE(options.back().action);
        EXPECT_EQ(options.back().disabled, false);

        // Noted while the dialog is open but unanswered, so the differences below come from the
        // answer.
        const std::int64_t gold = w.game().wallet().gold();
        const double light = w.game().torchlight().current_torchlight();
        // The player answers with "interact": the first open option has the focus, else leave.
        ASSERT_TRUE(w.driver->run_until([&] { return w.dialog_waiting(); }, 5.0));
        EXPECT_EQ(dialog->option_buttons().front()->has_focus(), row.take_first);
        // The token expires with the dialog. The raw dialog pointer must not be used after that,
        // and this is how the wait for closing can tell.
        std::weak_ptr<void> open = dialog->life_token();
        w.interact();
        if (row.take_first) {
            const game::EventConsequence& taken = node->event().choices[0].consequence;
            // Adding the cost back and subtracting the starting gold leaves the reward. Paying 10
            // gold for an item gives 0 + 10 - 10 = 0, and paying 10 light for 20 gold gives 30 + 0
            // - 10 = 20.
            EXPECT_EQ(w.game().wallet().gold() + taken.cost->amounts.gold - gold, taken.reward->amounts.gold);
            if (taken.cost->amounts.torchlight) {
                EXPECT_LT(w.game().torchlight().current_torchlight(), light + 1);
            }
            // The outcome follows on its own page, with only leave left.
            ASSERT_EQ(dialog->message_array().size(), 2u);
            // The array held just the descriptor when the dialog opened, so the outcome is the
            // entry at index 1, and the dialog has already moved on to it.
            EXPECT_FALSE(dialog->message_array()[1].empty());
            EXPECT_EQ(dialog->current_message_index(), 1);
            EXPECT_TRUE(dialog->option_buttons().back()->has_focus());
        } else {
            EXPECT_EQ(w.game().wallet().gold(), gold);
            EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), light);
        }
        // Leaving closes the dialog, and the map is in play again.
        ASSERT_TRUE(w.driver->run_until(
            [&] {
                // The expiry test comes first so that the dialog is not touched once it is gone.
                // After a taken choice, the outcome page needs one more interact to leave; after a
                // plain leave the dialog is already on its way out, and pressing again is skipped
                // while it closes.
                if (!open.expired() && !dialog->closing() && w.dialog_waiting()) w.interact();
                return open.expired() && w.state() == game::GameState::State::EXPLORE;
            },
            10.0));
        // Used up: another use opens nothing.
        w.hero_to(dungeon_test::ObjectWorld::FAR_AWAY);
        // Walking away and back makes the hero approach the node anew, as a player trying it a
        // second time would. Whether or not it reports being in range, it must not be both in
        // range and unused.
        w.hero_to(node->global_position());
        EXPECT_FALSE(node->interact_component()->in_range() && !node->interact_component()->used());
    }
}

}  // namespace
