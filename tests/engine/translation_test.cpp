/*
 * Checks the filling of placeholders in texts and the lookup of translated texts by locale, then
 * compares the shipped tables with the English one. The fixture gives each test its own temporary
 * folder with small English and Spanish files, which a test may overwrite or extend before a
 * service reads them. A service keeps what it has read, along with the problems it has already
 * reported, so the order of writing files, switching locale and setting the folder decides the
 * result. ConsoleCapture counts the warnings and errors raised on the way.
 */
#include "engine/translation.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A folder of translation files, removed with the fixture.
class TranslationFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        // The process id separates test processes running side by side, and the counter separates
        // fixtures within one process, so no two share a folder.
        dir = fs::temp_directory_path() /
              ("ember_translation_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir);
        write("en", R"({"new_game": "New Game", "continue": "Continue", "reward_stat": "+1 {stat}",
                        "stat_hp": "Max HP"})");
        write("es", R"({"new_game": "Nueva partida", "continue": "Continuar", "reward_stat": "+1 {stat}",
                        "stat_hp": "Vida máxima"})");
        set_console_quiet(true);
    }
    void TearDown() override {
        set_console_quiet(false);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(dir, ec);
    }
    void write(const std::string& locale, const std::string& text) {
        // The stream is a temporary that is closed at the end of this statement, so the text is on
        // disk before a service reads it. An existing file is replaced.
        std::ofstream(dir / (locale + ".json"), std::ios::binary) << text;
    }

    fs::path dir;
};

// Returns the names sorted, because a translation may put them in another order. Repeats are kept:
// "{b} {a} {b}" gives a, b, b, so using a name a different number of times counts as a difference.
// An opening brace with no closing one after it is skipped.
std::vector<std::string> placeholder_names(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close != std::string::npos) names.push_back(text.substr(open + 1, close - open - 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Placeholders, NamedValuesFillBracedNames) {
    struct Case {
        std::string text;
        Placeholders values;
        std::string expected;
    };
    // Having a value is not enough for a name to be filled: {st-at} stays as written although the
    // table holds "st-at". In {a}{b} the value of a is itself "{b}", and a second pass over the
    // result would wrongly turn it into "BB".
    const std::vector<Case> cases{
        {"+1 {stat}", {{"stat", "Max HP"}}, "+1 Max HP"},
        {"{amount} of {item}, {amount}!", {{"item", "Torch"}, {"amount", "3"}}, "3 of Torch, 3!"},
        {"{stat}-ért", {{"stat", "Életerő"}}, "Életerő-ért"},
        {"获得{stat}", {{"stat", "生命"}}, "获得生命"},
        // names without a value, and braces that name nothing, stay as written
        {"{stat} and {other}", {{"stat", "HP"}}, "HP and {other}"},
        {"{} { stat} {stat {st-at}", {{"stat", "HP"}, {"st-at", "x"}}, "{} { stat} {stat {st-at}"},
        // a value is inserted once, never read as a text with placeholders of its own
        {"{a}{b}", {{"a", "{b}"}, {"b", "B"}}, "{b}B"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const auto& c : cases) EXPECT_EQ(fill_placeholders(c.text, c.values), c.expected) << c.text;
}

TEST(Placeholders, PositionalValuesFillInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> values;
        std::string expected;
    };
    // %s and %d both take the next value as ready text. %% becomes one percent sign and uses up no
    // value, while a percent sign before a space or at the end is ordinary text, so the spare "x"
    // goes unused.
    const std::vector<Case> cases{
        {"Found %s gold.", {"50"}, "Found 50 gold."},
        {"%d/%d", {"3", "5"}, "3/5"},
        {"100%% sure, %s", {"yes"}, "100% sure, yes"},
        {"%s and %s", {"a"}, "a and %s"},  // a value short: the rest stays visible
        {"50% off %", {"x"}, "50% off %"},
    };
    for (const auto& c : cases) EXPECT_EQ(fill_positional(c.text, c.values), c.expected) << c.text;
}

TEST_F(TranslationFolder, LooksUpTheCurrentLocaleAndFillsPlaceholders) {
    TranslationService service(dir);
    EXPECT_EQ(service.locale(), "en");
    EXPECT_EQ(service.tr("new_game"), "New Game");
    // A value is not looked up by the filling itself, so a translated stat name has to be fetched
    // first and passed in.
    EXPECT_EQ(service.tr("reward_stat", {{"stat", service.tr("stat_hp")}}), "+1 Max HP");
    ASSERT_TRUE(service.set_locale("es"));
    EXPECT_EQ(service.tr("reward_stat", {{"stat", service.tr("stat_hp")}}), "+1 Vida máxima");
}

TEST_F(TranslationFolder, MissingKeyShowsTheKeyAndWarnsOncePerKeyAndLocale) {
    TranslationService service(dir);
    ConsoleCapture capture;
    EXPECT_EQ(service.tr("item_the_fork_name"), "item_the_fork_name");
    EXPECT_EQ(service.tr("item_the_fork_name"), "item_the_fork_name");
    EXPECT_EQ(service.tr("item_the_knife_name"), "item_the_knife_name");
    EXPECT_EQ(service.tr(""), "");  // an empty label is not a missing key
    // Three failed lookups but two warnings: the repeated fork key is reported once, the knife key
    // once.
    ASSERT_EQ(capture.count(LogLevel::WARN), 2u) << capture.text();
    EXPECT_TRUE(capture.contains("item_the_fork_name"));
    EXPECT_TRUE(capture.contains("'en'"));

    capture.clear();
    service.set_locale("es");
    EXPECT_EQ(service.tr("item_the_fork_name"), "item_the_fork_name");
    service.set_locale("en");
    EXPECT_EQ(service.tr("item_the_fork_name"), "item_the_fork_name");
    // Clearing the capture does not make the service forget. Spanish is a new pair of key and
    // locale and warns, while English has already warned about this key.
    ASSERT_EQ(capture.count(LogLevel::WARN), 1u) << capture.text();
    EXPECT_TRUE(capture.contains("'es'"));
}

TEST_F(TranslationFolder, UnreadableLocaleIsReportedOnceAndFallsBackToEnglish) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file at all
    };
    // One bad entry spoils the whole file: the case with a number value also holds a proper
    // "new_game", yet the English text is expected.
    const std::vector<Case> cases{
        {"cut short", R"({"new_game": "Új)"},
        {"not JSON", "new_game = Új játék"},
        {"an array", R"(["Új játék"])"},
        {"a nested object", R"({"menu": {"new_game": "Új játék"}})"},
        {"a number value", R"({"new_game": "Új játék", "floor": 3})"},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Clears away the file of the previous case, without which the "missing" case would find
        // one.
        fs::remove(dir / "hu.json", ec);
        if (c.content) write("hu", *c.content);
        TranslationService service(dir);
        ConsoleCapture capture;
        // Selecting a locale succeeds even if its file cannot be used; only the texts fall back.
        ASSERT_TRUE(service.set_locale("hu"));
        EXPECT_EQ(service.locale(), "hu");
        EXPECT_EQ(service.tr("new_game"), "New Game");
        EXPECT_EQ(service.tr("continue"), "Continue");
        // Leaving and coming back must not report the file again, so the failure has to be
        // remembered as well.
        service.set_locale("en");
        service.set_locale("hu");
        EXPECT_EQ(capture.count(LogLevel::ERROR), 1u) << capture.text();
        EXPECT_TRUE(capture.contains("hu.json")) << capture.text();
    }
}

TEST_F(TranslationFolder, UnreadableEnglishShowsKeys) {
    write("en", "{");
    TranslationService service(dir);
    ConsoleCapture capture;
    EXPECT_EQ(service.tr("new_game"), "new_game");
    EXPECT_TRUE(capture.contains("en.json")) << capture.text();
    // A broken locale has nothing to fall back on either.
    write("es", "[]");
    service.set_locale("es");
    EXPECT_EQ(service.tr("new_game"), "new_game");
}

TEST_F(TranslationFolder, FileIsReadOnceUntilTheFolderIsSetAgain) {
    TranslationService service(dir);
    service.set_locale("es");
    EXPECT_EQ(service.tr("continue"), "Continuar");
    // The file changes on disk, but switching away and back still gives the old text. Setting the
    // folder again, even to the same path, drops the stored tables and keeps the current locale.
    write("es", R"({"continue": "Seguir"})");
    service.set_locale("en");
    service.set_locale("es");
    EXPECT_EQ(service.tr("continue"), "Continuar");
    service.set_folder(dir);
    EXPECT_EQ(service.tr("continue"), "Seguir");
}

TEST_F(TranslationFolder, LocaleChangeSignalFiresOnRealChangesOnly) {
    write("cmn", R"({"new_game": "新游戏"})");
    TranslationService service(dir);
    std::vector<std::string> seen;
    service.locale_changed.connect([&](const std::string& locale) {
        // listeners retranslate at once, so the new table must already be in place
        seen.push_back(locale + ":" + service.tr("new_game"));
    });
    EXPECT_TRUE(service.set_locale("cmn"));
    // Choosing the current locale again succeeds without a signal. An unknown code, or one in the
    // wrong letter case, returns false and leaves the locale alone, so only two changes are seen
    // in the end.
    EXPECT_TRUE(service.set_locale("cmn"));
    EXPECT_FALSE(service.set_locale("fr"));
    EXPECT_FALSE(service.set_locale("EN"));
    EXPECT_EQ(service.locale(), "cmn");
    EXPECT_TRUE(service.set_locale("en"));
    EXPECT_EQ(seen, (std::vector<std::string>{"cmn:新游戏", "en:New Game"}));
}

TEST(ShippedTranslations, EveryLocaleLoadsWithEnglishKeysAndPlaceholders) {
    const auto read = [](const std::string& locale) {
        std::ifstream in(default_translation_folder() / (locale + ".json"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad JSON gives a discarded value, which then fails the
        // is_object() check.
        return nlohmann::json::parse(text.str(), nullptr, false);
    };
    const auto en = read("en");
    ASSERT_TRUE(en.is_object());
    for (const auto& locale : TranslationService::available_locales()) {
        SCOPED_TRACE(locale);
        TranslationService service;
        ConsoleCapture capture;
        ASSERT_TRUE(service.set_locale(locale));
        // The error count is the real check that the file loaded, since set_locale() also returns
        // true for a locale that falls back to English.
        EXPECT_EQ(capture.count(LogLevel::ERROR), 0u) << capture.text();

        const auto table = read(locale);
        ASSERT_TRUE(table.is_object());
        std::set<std::string> keys, en_keys;
        for (const auto& [key, value] : table.items()) keys.insert(key);
        for (const auto& [key, value] : en.items()) {
            en_keys.insert(key);
            // Indexing a const JSON object with an absent key is undefined, so contains() comes
            // first. Keys skipped here for being absent are still caught by the comparison of the
            // two sets, which also finds keys that English does not have.
            if (!table.contains(key) || !table[key].is_string()) continue;
            EXPECT_EQ(placeholder_names(table[key].get<std::string>()), placeholder_names(value.get<std::string>()))
                << key;
        }
        EXPECT_EQ(keys, en_keys);
    }
}
