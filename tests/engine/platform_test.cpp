/*
 * Checks which strings count as web addresses, and that the null platform opens only those and
 * logs the ones it refuses. The table tests the rule on its own; the next test sends addresses
 * through open_url and reads back both the opened list and the console text. The last test covers
 * the window mode, the mobile flag and the debug flag.
 */
#include "engine/platform.hpp"

#include <gtest/gtest.h>

#include "engine/console.hpp"

using namespace eng;

TEST(Platform, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {.address = "https://example.org/store/emberdeep", .web = true},
        {.address = "http://example.org", .web = true},
        {.address = "HTTPS://Example.org/?q=1#top", .web = true},
        {.address = "https://example.org:8443/path", .web = true},
        {.address = "https://user@example.org/", .web = true},
        {.address = "", .web = false},
        {.address = "example.org", .web = false},
        {.address = "file:///etc/passwd", .web = false},
        {.address = "javascript:alert(1)", .web = false},
        {.address = "steam://store/1", .web = false},
        {.address = "mailto:someone@example.org", .web = false},
        {.address = "https://", .web = false},
        {.address = "https:///path", .web = false},
        {.address = "https://user@/", .web = false},
        {.address = "https://:80/", .web = false},
        {.address = "https://example.org/a b", .web = false},
        {.address = "https://example.org/\n--flag", .web = false},
        {.address = " https://example.org", .web = false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_web_address(c.address), c.web) << c.address;
}

TEST(Platform, RefusedAddressesAreLoggedAndNeverOpened) {
    NullPlatform platform;
    ConsoleCapture console;
    EXPECT_FALSE(platform.open_url("file:///home/player/.ssh/id_rsa"));
    // The byte 0x1b starts a terminal control sequence, so printing it raw could act on the
    // terminal that shows the log. The logged text has "?" in its place.
    EXPECT_FALSE(platform.open_url("https://example.org/\x1b[2J"));
    EXPECT_TRUE(platform.open_url("https://example.org/store"));
    EXPECT_EQ(platform.opened(), (std::vector<std::string>{"https://example.org/store"}));
    EXPECT_TRUE(console.contains("not opening \"file:///home/player/.ssh/id_rsa\""));
    EXPECT_TRUE(console.contains("not opening \"https://example.org/?[2J\"")) << "control characters are masked";
}

TEST(Platform, TheNullPlatformKeepsTheWindowModeInMemoryAndSaysWhatItIs) {
    NullPlatform desktop;
    EXPECT_EQ(desktop.window_mode(), WindowMode::WINDOWED);
    desktop.set_window_mode(WindowMode::FULLSCREEN);
    EXPECT_EQ(desktop.window_mode(), WindowMode::FULLSCREEN);
    EXPECT_FALSE(desktop.is_mobile());
    EXPECT_TRUE(NullPlatform(true).is_mobile());
#ifdef NDEBUG
    // NDEBUG is tested as this file is compiled, so the tests and the engine must be built with
    // the same setting for the two to agree.
    EXPECT_FALSE(Platform::is_debug_build());
#else
    EXPECT_TRUE(Platform::is_debug_build());
#endif
}
