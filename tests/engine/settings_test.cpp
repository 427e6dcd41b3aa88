// The deployment settings file: what is read, what the environment overrides, and that no value is
// ever written to the console.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/console.hpp"
#include "engine/settings.hpp"

using namespace eng;

namespace {

// The process id in the name keeps test processes that run at the same time off each other's file.
// Within one process every instance has the same path, so only one may be alive at a time; the
// loop below destroys each before making the next.
struct SettingsFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("ember_settings_" + std::to_string(::getpid()) + ".json");
    // Clears any leftover first, so that nullopt really means there is no file at the path.
    explicit SettingsFile(const std::optional<std::string>& text) {
        std::filesystem::remove(path);
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // anything loads it.
        if (text) std::ofstream(path) << *text;
    }
    ~SettingsFile() { std::filesystem::remove(path); }
};

}  // namespace

TEST(Settings, AFileThatCannotBeUsedGivesNoSettingsWithOneLineAndNoValues) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nullopt: no file
        std::size_t expect_lines;
        const char* expect_url;
    };
    const Case cases[] = {
        {.what = "a flat object", .text = R"({"url": "https://a.example", "secret": "s3cr3t"})", .expect_lines = 0,
         .expect_url = "https://a.example"},
        {.what = "no file", .text = std::nullopt, .expect_lines = 1, .expect_url = ""},
        {.what = "not JSON", .text = R"({"url": "https://a.example", "secret": "s3cr3t")", .expect_lines = 1,
         .expect_url = ""},
        {.what = "not an object", .text = R"(["https://a.example", "s3cr3t"])", .expect_lines = 1, .expect_url = ""},
    };
    for (const Case& c : cases) {
        SettingsFile file(c.text);
        // Made before the load, because the load itself prints the line that is counted.
        ConsoleCapture console;
        const Settings settings = Settings::load(file.path);
        EXPECT_EQ(console.lines().size(), c.expect_lines) << c.what << "\n" << console.text();
        EXPECT_EQ(settings.text("url"), c.expect_url) << c.what;
        // A key that isn't there reads as empty text, whether or not the file loaded.
        EXPECT_EQ(settings.text("missing"), "") << c.what;
        EXPECT_FALSE(console.contains("s3cr3t")) << c.what;
    }
}

TEST(Settings, AValueThatIsNotTextReadsEmptyAndOnlyItsKeyIsNamed) {
    const Settings settings(nlohmann::json{{"port", 44321}});
    // Starts after the settings are built, so the one line counted comes from reading the key.
    ConsoleCapture console;
    EXPECT_EQ(settings.text("port"), "");
    // Stops the test here if nothing was printed, as the next line reads the first entry.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].text.find("\"port\""), std::string::npos);
    EXPECT_FALSE(console.contains("44321"));
}

TEST(Settings, AnEnvironmentVariableThatIsSetWinsEvenWhenEmpty) {
    const Settings settings(nlohmann::json{{"url", "https://file.example"}});
    constexpr const char* VAR = "EMBER_SETTINGS_TEST_URL";
    ::unsetenv(VAR);
    EXPECT_EQ(settings.text("url", VAR), "https://file.example");
    ::setenv(VAR, "https://env.example", 1);
    EXPECT_EQ(settings.text("url", VAR), "https://env.example");
    // The variable is enough by itself: the settings hold no such key.
    EXPECT_EQ(settings.text("absent", VAR), "https://env.example");
    ::setenv(VAR, "", 1);
    // Set but empty differs from unset: the file's address does not come back.
    EXPECT_EQ(settings.text("url", VAR), "");
    ::unsetenv(VAR);
}
