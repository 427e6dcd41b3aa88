// The developer console as a developer uses it on the main game screen: the backquote key, the
// character filter, the submit rules and every command, through the services and the bus.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/wallet.hpp"
#include "devtools/console_words.hpp"
#include "devtools/developer_console.hpp"
#include "devtools/floor_skip.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/button.hpp"
#include "engine/input_event.hpp"
#include "engine/media/audio/audio_types.hpp"

namespace {

namespace GlobalEnums = game::GlobalEnums;

// Pins how typed words become numbers, how a line is split and which characters the field takes.
// The command tests further down build on these rules.
TEST(ConsoleWords, WordsAndNumbersAreReadTheForgivingWay) {
    struct Whole {
        const char* word;
        int value;
    };
    // Characters that are not digits are skipped, so 1e5 gives 15, but a point ends the number, so
    // 12.7 gives 12. A minus counts only ahead of the first digit: a-5 is -5, while 5-2 is 52.
    // Values too large for an int are held at its ends.
    const Whole wholes[] = {
        {.word = "50", .value = 50},
        {.word = "abc", .value = 0},
        {.word = "", .value = 0},
        {.word = "-50", .value = -50},
        {.word = "a-5", .value = -5},
        {.word = "5-2", .value = 52},
        {.word = "1e5", .value = 15},
        {.word = "12.7", .value = 12},
        {.word = "99999999999999999999", .value = INT_MAX},
        {.word = "-99999999999999999999", .value = INT_MIN},
    };
    for (const auto& c : wholes) EXPECT_EQ(game::read_whole_number(c.word), c.value) << c.word;

    struct Decimal {
        const char* word;
        double value;
    };
    // Unlike whole numbers, decimals understand an exponent, so 1e5 is 100000 here. Words that
    // would give NaN or infinity, 1e999 among them, become 0.
    const Decimal decimals[] = {
        {.word = "0.5", .value = 0.5}, {.word = "2x", .value = 2},        {.word = "1e5", .value = 1e5},
        {.word = "abc", .value = 0},   {.word = "nan", .value = 0},       {.word = "inf", .value = 0},
        {.word = "1e999", .value = 0}, {.word = "-0.25", .value = -0.25},
    };
    // Exact comparison is fine, since the fractions used, 0.5 and -0.25, have exact binary forms.
    for (const auto& c : decimals) EXPECT_EQ(game::read_decimal(c.word), c.value) << c.word;

    // Empty words are kept, not merged. A leading space therefore makes the command word empty,
    // and a double space makes the first argument empty.
    EXPECT_EQ(game::split_console_words(" givegold"), (std::vector<std::string>{"", "givegold"}));
    EXPECT_EQ(game::split_console_words("givegold  5"), (std::vector<std::string>{"givegold", "", "5"}));
    // The backquote is refused as text because its key opens and closes the console. Minus and
    // point have to be kept, or negative and decimal amounts could not be typed.
    for (char32_t refused : {U',', U'/', U'\u00e9', U'`', U'+'}) EXPECT_FALSE(game::is_console_character(refused));
    for (char32_t kept : {U'a', U'Z', U'7', U' ', U'_', U'-', U'.'}) EXPECT_TRUE(game::is_console_character(kept));
}

// The village screen with its console, a hero and a run.
struct ConsoleWorld : dungeon_test::ScreenWorld {
    // Points into the current screen's tree, so it has to be looked up again after a change of
    // screen, as the floor test does.
    game::DeveloperConsole* console = nullptr;

    // Waits for the village to load before looking for the console, then clears the recorded
    // events so that a test sees only what it caused itself. A constructor cannot use the ASSERT
    // macros, which return from the function, hence EXPECT.
    ConsoleWorld() {
        enter(true);
        EXPECT_TRUE(driver->run_until([&] { return driver->saw("village_screen_loaded"); }, 10.0));
        console = dynamic_cast<game::DeveloperConsole*>(screen()->find_child("Console"));
        driver->clear_events();
    }
    game::Character& hero() { return *manager().hero; }
    // Queues the press and the release together, so both are handled in the one step that follows.
    void key(eng::Key k) {
        for (bool down : {true, false}) {
            eng::InputEvent ev;
            ev.kind = eng::InputEventKind::KEY;
            ev.key = k;
            ev.pressed = down;
            driver->input().push_event(ev);
        }
        driver->step();
    }
    // Sends the string as a single text event, apart from the key events, so the field's filter
    // gets all its characters at once.
    void type(const std::string& text) {
        eng::InputEvent ev;
        ev.kind = eng::InputEventKind::TEXT;
        ev.text = text;
        driver->input().push_event(ev);
        driver->step();
    }
    // Opens the console, types the line and sends it.
    void send(const std::string& line) {
        // The key toggles, so it is pressed only while the console is hidden; otherwise a second
        // line would close it instead of being typed.
        if (!console->shown()) key(eng::Key::BACKQUOTE);
        type(line);
        key(eng::Key::RETURN);
    }
    int keys() { return hero().consumable_inventory->get_item_count(GlobalEnums::ConsumableItem::BASIC_KEY); }
};

TEST(DeveloperConsole, TheBackquoteKeyOpensAndClosesItAndTheFieldKeepsOnlyItsCharacters) {
    ConsoleWorld w;
    ASSERT_NE(w.console, nullptr);
    EXPECT_FALSE(w.console->shown());
    w.key(eng::Key::BACKQUOTE);
    EXPECT_TRUE(w.console->shown());
    EXPECT_TRUE(w.console->input().has_focus());
    EXPECT_TRUE(w.driver->saw("console_open"));

    // The comma, the slash and the accented letter are dropped one by one and the rest stays in
    // order, trailing space included.
    w.type("a,b/\u00e9c_1-2.3 ");
    EXPECT_EQ(w.console->input().text(), "abc_1-2.3 ");
    // The field holds the focus, yet the key closes the console and types nothing.
    w.key(eng::Key::BACKQUOTE);
    EXPECT_FALSE(w.console->shown());
    EXPECT_FALSE(w.console->input().has_focus());
    EXPECT_EQ(w.console->input().text(), "abc_1-2.3 ");
    EXPECT_TRUE(w.driver->saw_in_order({"console_open", "console_closed"}));

    // While shown, a control that took the focus from the field hears no key.
    auto* other = w.driver->root()->add<eng::Button>("Other");
    int presses = 0;
    other->pressed.connect([&] { ++presses; });
    w.key(eng::Key::BACKQUOTE);
    other->grab_focus();
    // Return would press the focused button if it got through. The same steps with the console
    // closed, below, give one press, which shows that the 0 here is the console's doing.
    w.key(eng::Key::RETURN);
    w.driver->step();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(w.console->shown());
    w.key(eng::Key::BACKQUOTE);
    EXPECT_FALSE(w.console->shown());
    other->grab_focus();
    w.key(eng::Key::RETURN);
    w.driver->step();
    EXPECT_EQ(presses, 1);
}

TEST(DeveloperConsole, BlankLinesStayAndLinesAreLowerCased) {
    ConsoleWorld w;
    // A line of nothing but spaces is not submitted, so its text stays in the field.
    w.send("   ");
    EXPECT_EQ(w.console->input().text(), "   ");
    // Typing adds to what the field holds, so the leftover spaces have to go before the next line.
    w.console->input().clear();
    w.send(" givegold 5");  // the first word is empty: no command
    // The field is emptied although no command ran: this line was submitted, unlike the blank one.
    EXPECT_EQ(w.console->input().text(), "");
    EXPECT_FALSE(w.driver->saw("gold_gain"));
    w.send("GiveGold 50");
    EXPECT_EQ(w.game().wallet().gold(), 50);
}

// Each row sends its lines in order to a world of its own and then checks the outcome, so rows
// cannot affect one another.
TEST(DeveloperConsole, CommandsChangeTheRunningGame) {
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        std::function<void(ConsoleWorld&)> check;
    };
    using Kind = GlobalEnums::ConsumableItem;
    const Case cases[] = {
        {"bare givegold gives twenty", {"givegold"}, [](ConsoleWorld& w) { EXPECT_EQ(w.game().wallet().gold(), 20); }},
        {"a word without digits gives nothing, announced",
         {"givegold abc"},
         [](ConsoleWorld& w) {
             // The word reads as 0, and a gain of 0 still goes through and is announced.
             EXPECT_EQ(w.game().wallet().gold(), 0);
             EXPECT_TRUE(w.driver->saw("gold_gain"));
         }},
        {"a negative amount takes gold",
         {"givegold 100", "givegold -50"},
         [](ConsoleWorld& w) { EXPECT_EQ(w.game().wallet().gold(), 50); }},
        {"1e5 reads its digits", {"givegold 1e5"}, [](ConsoleWorld& w) { EXPECT_EQ(w.game().wallet().gold(), 15); }},
        {"twenty digits are held at the largest int",
         {"givegold 99999999999999999999"},
         [](ConsoleWorld& w) { EXPECT_EQ(w.game().wallet().gold(), INT_MAX); }},
        {"an unknown command does nothing",
         {"abc 5"},
         [](ConsoleWorld& w) { EXPECT_FALSE(w.driver->saw("gold_gain")); }},
        {"the population never goes below nobody",
         {"ihadafamily 3", "ihadafamily -100"},
         [](ConsoleWorld& w) {
             // 3 - 100 would be -97; the count is held at 0, and both commands still send their
             // update.
             EXPECT_EQ(w.progress().v1_population, 0);
             EXPECT_EQ(w.driver->count("pop_update"), 2u);
         }},
        {"a huge key count stops at the kind's limit",
         {"keyring 99999999999999999999"},
         [](ConsoleWorld& w) {
             // The amount is first held at INT_MAX, and giving then stops at 99. One event is sent
             // per key, so 99 events show that no further ones were announced.
             EXPECT_EQ(w.keys(), 99);
             EXPECT_EQ(w.driver->count("add_consumable"), 99u);
         }},
        {"a bare gift gives one of each kind",
         {"keyring", "idrinkitup", "praisethesun", "inmypocket"},
         [](ConsoleWorld& w) {
             const auto& bag = *w.hero().consumable_inventory;
             for (Kind k : {Kind::BASIC_KEY, Kind::HEALING_POTION, Kind::EXTRA_TORCH, Kind::PORTAL})
                 EXPECT_EQ(bag.get_item_count(k), 1);
         }},
        {"notdeadyet leaves one health, ifeelfine heals it all",
         {"notdeadyet", "ifeelfine"},
         [](ConsoleWorld& w) {
             // Full health is measured against the modified maximum, not the base one.
             EXPECT_EQ(w.hero().stats->current_hp, w.hero().modified_stats->max_hp);
             EXPECT_TRUE(w.driver->saw_in_order({"health_gain"}));
         }},
        {"buffs stack and a negative one lowers",
         {"addhp 5", "addhp 5", "addspeed -2"},
         [](ConsoleWorld& w) {
             // Sums over the buffs, so the check does not depend on how many entries the commands
             // make: 5 + 5 gives 10, and the speed is -2.
             int max_hp = 0, speed = 0;
             for (const auto& b : w.hero().buffs) {
                 max_hp += b.buff_stats.max_hp;
                 speed += b.buff_stats.speed;
                 EXPECT_EQ(b.buff_stats.display_name, "Cheater!");
             }
             EXPECT_EQ(max_hp, 10);
             EXPECT_EQ(speed, -2);
         }},
        {"a buff command without its number does nothing",
         {"addarmor"},
         [](ConsoleWorld& w) { EXPECT_TRUE(w.hero().buffs.empty()); }},
        {"takemeaway and descend do nothing in the village",
         {"takemeaway", "descend"},
         [](ConsoleWorld& w) {
             // Descending acts after a delay, so time has to pass before the absence of its events
             // means anything.
             w.driver->run_for(1.0);
             EXPECT_FALSE(w.driver->saw("warp_to_debug"));
             EXPECT_FALSE(w.driver->saw("circle_wipe_in"));
             EXPECT_EQ(w.progress().v1_current_floor, 1);
         }},
        {"shakeme, icancarry",
         {"shakeme", "icancarry"},
         [](ConsoleWorld& w) {
             EXPECT_TRUE(w.driver->saw_in_order({"shake_screen", "debug_unlock_slots"}));
         }},
        {"setmusic and setsfx set the bus levels, zero as silence",
         {"setmusic 0.5", "setsfx 2"},
         [](ConsoleWorld& w) {
             // Half volume is 20 * log10(0.5), about -6.02 dB. The sound level of 2 comes out at 0
             // dB, so values above 1 are held at full volume.
             EXPECT_NEAR(w.services.mixer().bus_volume_db(eng::MUSIC_BUS), -6.0206, 1e-3);
             EXPECT_EQ(w.services.mixer().bus_volume_db(eng::SFX_BUS), 0.0f);
             // The logarithm of zero is minus infinity, so zero mutes the bus and its level stays
             // finite. A later value above zero has to lift the mute again.
             w.send("setmusic 0");
             w.send("setsfx 0");
             for (int bus : {eng::MUSIC_BUS, eng::SFX_BUS}) {
                 EXPECT_TRUE(w.services.mixer().bus_muted(bus));
                 EXPECT_TRUE(std::isfinite(w.services.mixer().bus_volume_db(bus)));
             }
             w.send("setmusic 1");
             EXPECT_FALSE(w.services.mixer().bus_muted(eng::MUSIC_BUS));
         }},
        {"paintit switches to a known palette only",
         {"paintit nosuchpalette", "paintit Mono"},
         [](ConsoleWorld& w) {
             // The unknown name must not disturb the switch that follows, and Mono finds the
             // palette mono because lines are lower-cased.
             const auto* active = w.services.theme()->state(game::ThemeManager::ACTIVE);
             EXPECT_EQ(active->palette(), *game::ThemeManager::find_theme("mono"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleWorld w;
        // The setter sends no event, so a gold_gain seen by a check comes from a command, and the
        // totals start from a known 0.
        w.game().wallet().set_gold(0);
        for (const char* line : c.lines) w.send(line);
        c.check(w);
    }
}

TEST(DeveloperConsole, GiveItemListsPicksByPositionAndLevelsWithinTheItem) {
    ConsoleWorld w;
    w.send("ithinkimcheating");
    w.send("ithinkimcheating 1");
    // Taken after the unlocking commands, as the reference for the positions that giveitem uses.
    // Two entries are needed so that the first and the last differ.
    const std::vector<std::string> unlocked = w.game().reward_unlocks().get_unlocked_items();
    ASSERT_GE(unlocked.size(), 2u);
    // The capture has to exist before the listing is printed.
    eng::ConsoleCapture lines;
    w.send("giveitem");
    for (std::size_t i = 0; i < unlocked.size(); ++i)
        EXPECT_TRUE(lines.contains(fmt::format("Item index: {} --- {}", i, unlocked[i]))) << i;

    // The bag is held by reference and follows the commands, while its size is copied as the value
    // to compare with.
    const auto& bag = w.hero().inventory->items;
    const std::size_t before = bag.size();
    // A position past the end of the list gives nothing.
    w.send(fmt::format("giveitem {}", unlocked.size() + 5));
    EXPECT_EQ(bag.size(), before);
    // Position 0 with level 99 is held at the item's own maximum. The check for more than 1 rules
    // out an item whose maximum is just the first level.
    w.send("giveitem 0 99");
    ASSERT_EQ(bag.size(), before + 1);
    EXPECT_EQ(bag.back()->info.resource_path, unlocked.front());
    EXPECT_EQ(bag.back()->info.level, bag.back()->info.max_level);
    EXPECT_GT(bag.back()->info.level, 1);
    EXPECT_TRUE(w.driver->saw("rebuild_item_bag"));
    // A negative position counts from the end, so -1 is the last unlocked item.
    w.send("giveitem -1");
    EXPECT_EQ(bag.back()->info.resource_path, unlocked.back());
}

}  // namespace

namespace {

// On a floor: the floor commands act, and while the console is shown the game hears no key.
TEST(DeveloperConsole, OnAFloorItWarpsAndDescendsAndHoldsTheKeysBack) {
    ConsoleWorld w;
    ASSERT_TRUE(w.into_dungeon());
    // The dungeon has a screen of its own, so the pointer found in the village is replaced before
    // it is used again.
    w.console = dynamic_cast<game::DeveloperConsole*>(w.screen()->find_child("Console"));
    ASSERT_NE(w.console, nullptr);
    w.driver->clear_events();

    w.send("takemeaway");
    EXPECT_TRUE(w.driver->saw("warp_to_debug"));
    // Escape goes to the field, not to the pause menu.
    w.key(eng::Key::ESCAPE);
    w.driver->step();
    // The extra step gives a pause menu time to open, so NONE means that the key never reached it.
    EXPECT_EQ(w.manager().current_esc_state, game::GameState::ESCState::NONE);

    const auto floor = w.progress().v1_current_floor;
    w.send("descend");
    EXPECT_TRUE(w.driver->saw("circle_wipe_in"));
    // The stairs come only after the wait, so right after the command the wipe alone has been
    // heard.
    EXPECT_FALSE(w.driver->saw("used_stairs"));
    // The extra tenth makes sure the wait is over whatever the length of a frame.
    w.driver->run_for(game::FLOOR_SKIP_WAIT + 0.1);
    EXPECT_TRUE(w.driver->saw_in_order({"circle_wipe_in", "used_stairs"}));
    EXPECT_EQ(w.progress().v1_current_floor, floor + 1);
}

}  // namespace
