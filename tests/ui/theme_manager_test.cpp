// Window states and palettes as the screens see them: the colours each element's material holds
// after states, dimming and palette changes, and what a freed or material-less element costs.
#include "ui/theme_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/material.hpp"

using namespace game;

namespace {

// Splits 0xRRGGBB into channels divided by 255, with alpha fixed at 1: 0x283A3D gives 40, 58 and
// 61 over 255.
eng::Color hex(unsigned v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1};
}

// The three tones read from a material. A tone the material has not been given stays empty, so an
// untouched material compares equal to Shown{}.
struct Shown {
    std::optional<eng::Color> low, mid, high;
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, printing
// channels on the 0 to 255 scale instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    for (const auto& c : {s.low, s.mid, s.high}) {
        if (c)
            *os << "(" << c->r * 255 << " " << c->g * 255 << " " << c->b * 255 << ")";
        else
            *os << "(unset)";
    }
}
// The material is dereferenced unchecked, so the item must already have one. The tones come back
// as copies, which lets a test keep them to compare after a palette change.
Shown shown(const eng::CanvasItem& item) {
    const eng::Material& m = *item.material();
    return {m.get_color("low"), m.get_color("mid"), m.get_color("high")};
}
Shown tones(eng::Color low, eng::Color mid, eng::Color high) {
    return {low, mid, high};
}
Shown tones(const PaletteTheme& t) {
    return {t.low, t.mid, t.high};
}

// Gives every element a material of its own, so a colour written to one cannot show up through
// another.
std::unique_ptr<eng::CanvasItem> element(std::string name) {
    auto item = std::make_unique<eng::CanvasItem>(std::move(name));
    item->set_material(std::make_shared<eng::Material>());
    return item;
}

// Member order matters: the console captures first, so it also holds whatever is logged while the
// manager is built, and the cache exists before the manager that refers to it and is destroyed
// after it.
struct Themes : ::testing::Test {
    eng::ConsoleCapture console;
    ResourceCache cache;
    ThemeManager themes{cache};
    // A reference to the manager's own record, not a copy: after set_active_theme it reads the new
    // palette. state() must find both names, since the result is dereferenced at once.
    const PaletteTheme& active = *themes.state("active");
    const PaletteTheme& inactive = *themes.state("inactive");
};

TEST_F(Themes, ShippedStatesLoadWithoutFaultsAndDiffer) {
    EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u) << console.text();
    // A default-constructed record has the colours a state would show if nothing had been loaded
    // into it, so both shipped states must differ from it.
    const PaletteTheme grey;
    EXPECT_NE(tones(active), tones(grey));
    EXPECT_NE(tones(inactive), tones(grey));
    EXPECT_NE(tones(active), tones(inactive));
    EXPECT_EQ(themes.state("hover"), nullptr);
}

// Both call orders are tried because the manager has to keep the dimmed flag apart from the state:
// when the flag comes first there are no state colours yet, and apply_state must take it into
// account.
TEST_F(Themes, StateAndDimmingDecideTheColours) {
    struct Case {
        const char* state;
        bool dimmed;
        bool dim_first;  // the flag set before the state is applied
    };
    const Case cases[] = {
        {.state = "active", .dimmed = false, .dim_first = false},
        {.state = "active", .dimmed = true, .dim_first = false},
        {.state = "active", .dimmed = true, .dim_first = true},
        {.state = "inactive", .dimmed = false, .dim_first = false},
        {.state = "inactive", .dimmed = true, .dim_first = true},
    };
    for (const Case& c : cases) {
        auto item = element("Panel");
        if (c.dim_first) themes.set_dimmed(*item, c.dimmed);
        themes.apply_state(*item, c.state);
        // The undimmed rows pass through here as well, so clearing a flag that was not set must
        // leave the state's plain tones.
        if (!c.dim_first) themes.set_dimmed(*item, c.dimmed);
        const PaletteTheme& s = *themes.state(c.state);
        // Dimmed: every tone one step down, so low, low, mid.
        const Shown want = c.dimmed ? tones(s.low, s.low, s.mid) : tones(s);
        EXPECT_EQ(shown(*item), want) << c.state << (c.dimmed ? " dimmed" : "");
        EXPECT_EQ(themes.state_of(*item), c.state);
        EXPECT_EQ(themes.is_dimmed(*item), c.dimmed);
    }
}

TEST_F(Themes, UndimmingRestoresTheStateAndDimmingAloneChangesNothing) {
    auto item = element("Lit view");
    themes.apply_state(*item, "active");
    themes.set_dimmed(*item, true);
    themes.set_dimmed(*item, false);
    EXPECT_EQ(shown(*item), tones(active));

    // With no state applied there are no tones to step down, so the flag alone must write nothing
    // to the material.
    auto fresh = element("Fresh");
    themes.set_dimmed(*fresh, true);
    EXPECT_EQ(shown(*fresh), (Shown{}));
    EXPECT_EQ(themes.state_of(*fresh), "");
}

TEST_F(Themes, LoadingAPaletteRecoloursEveryActiveElementAndNoInactiveOne) {
    auto a = element("A"), b = element("B"), dim = element("Dim"), back = element("Back");
    themes.apply_state(*a, "active");
    themes.apply_state(*b, "active");
    themes.apply_state(*dim, "active");
    themes.set_dimmed(*dim, true);
    themes.apply_state(*back, "inactive");
    // Copied before any palette is loaded, as the reference for the background colours in both
    // changes below.
    const Shown back_before = shown(*back);

    ASSERT_TRUE(themes.set_active_theme("green"));
    const Shown green = tones(hex(0x283A3D), hex(0x6FA987), hex(0xFFD499));
    EXPECT_EQ(shown(*a), green);
    EXPECT_EQ(shown(*b), green);
    // Dimmed green: low stays 0x283A3D, mid takes low's 0x283A3D, and high takes mid's 0x6FA987.
    EXPECT_EQ(shown(*dim), tones(hex(0x283A3D), hex(0x283A3D), hex(0x6FA987)));
    EXPECT_EQ(shown(*back), back_before);
    // The record is shared: every taker of the path sees the palette.
    EXPECT_EQ(tones(*cache.get<PaletteTheme>(ThemeManager::ACTIVE_STATE_PATH)), green);

    // An element moved to the background keeps the background colours through the next change.
    themes.apply_state(*b, "inactive");
    ASSERT_TRUE(themes.set_active_theme("red"));
    // The red palette reaches a, which is still active, while b, green a moment ago, must hold the
    // inactive tones it took when its state changed.
    EXPECT_EQ(shown(*a), tones(hex(0x3D293A), hex(0xB47164), hex(0xFFD499)));
    EXPECT_EQ(shown(*b), back_before);
}

TEST_F(Themes, EveryPaletteOfTheTableLoads) {
    struct Case {
        const char* name;
        Shown colours;
    };
    const Case cases[] = {
        {.name = "swap", .colours = tones({1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1})},
        {.name = "default", .colours = tones(hex(0x262D40), hex(0x788CA0), hex(0xFFD499))},
        {.name = "green", .colours = tones(hex(0x283A3D), hex(0x6FA987), hex(0xFFD499))},
        {.name = "red", .colours = tones(hex(0x3D293A), hex(0xB47164), hex(0xFFD499))},
        {.name = "purple", .colours = tones(hex(0x2D283E), hex(0x9575A3), hex(0xFFD499))},
        {.name = "teal", .colours = tones(hex(0x2B2E3B), hex(0x75A39F), hex(0xFFD499))},
        {.name = "brown", .colours = tones(hex(0x3B2B2B), hex(0x8F6956), hex(0xFFD499))},
        {.name = "mono", .colours = tones(hex(0x262626), hex(0x808080), hex(0xF2F2F2))},
        {.name = "dark", .colours = tones(hex(0x282836), hex(0x565669), hex(0xF9EBD6))},
    };
    // Ties the rows to the manager's own list, so a palette added there without a row here fails
    // the test.
    ASSERT_EQ(ThemeManager::themes().size(), std::size(cases));
    auto item = element("Panel");
    themes.apply_state(*item, "active");
    // One element goes through all the palettes in turn, so each load must replace the tones left
    // by the one before.
    for (const Case& c : cases) {
        ASSERT_TRUE(themes.set_active_theme(c.name)) << c.name;
        EXPECT_EQ(shown(*item), c.colours) << c.name;
    }
}

TEST_F(Themes, AnUnknownPaletteIsRefusedAndTheThemeStays) {
    auto item = element("Panel");
    themes.apply_state(*item, "active");
    ASSERT_TRUE(themes.set_active_theme("teal"));
    const Shown teal = shown(*item);
    // The refused names include one that differs from a palette only in its capital letter and one
    // that names a state, not a palette.
    for (const char* name : {"", "Green", "blue", "inactive"}) {
        // Cleared on each pass, so the single error counted below belongs to this name and not to
        // an earlier one.
        console.clear();
        EXPECT_FALSE(themes.set_active_theme(name)) << name;
        EXPECT_EQ(console.count(eng::LogLevel::ERROR), 1u) << name;
        EXPECT_TRUE(console.contains(std::string("\"") + name + "\"")) << console.text();
        EXPECT_EQ(shown(*item), teal) << name;
        // The shared record must be untouched too, or an element made active later would take
        // different colours from those already shown.
        EXPECT_EQ(tones(active), teal) << name;
    }
}

TEST_F(Themes, AnUnknownStateIsRefusedAndTheElementKeepsItsOwn) {
    auto item = element("Panel");
    themes.apply_state(*item, "inactive");
    const Shown before = shown(*item);
    // State names are matched by case: "Active" is not "active", so the element stays "inactive"
    // with its colours.
    themes.apply_state(*item, "Active");
    // Counts since the fixture was built, so loading the states must not have logged an error
    // either.
    EXPECT_EQ(console.count(eng::LogLevel::ERROR), 1u);
    EXPECT_EQ(themes.state_of(*item), "inactive");
    EXPECT_EQ(shown(*item), before);
}

TEST_F(Themes, AFreedElementIsDroppedAtTheNextPaletteChange) {
    auto kept = element("Kept");
    themes.apply_state(*kept, "active");
    std::vector<std::unique_ptr<eng::CanvasItem>> gone;
    for (int i = 0; i < 3; ++i) {
        gone.push_back(element("Gone"));
        // Puts freed elements in both states: the first is inactive, the other two active, and the
        // last of them is also dimmed below.
        themes.apply_state(*gone.back(), i == 0 ? "inactive" : "active");
    }
    themes.set_dimmed(*gone.back(), true);
    // The kept element and the three others make four. The dimmed one counts once, although it has
    // both a state and a flag.
    ASSERT_EQ(themes.remembered(), 4u);
    gone.clear();
    // Never dereferenced (the sanitizer build would see it): the change only forgets them.
    ASSERT_TRUE(themes.set_active_theme("purple"));
    EXPECT_EQ(themes.remembered(), 1u);
    EXPECT_EQ(shown(*kept), tones(hex(0x2D283E), hex(0x9575A3), hex(0xFFD499)));
}

TEST_F(Themes, AnElementWithoutMaterialIsRememberedForLaterChanges) {
    eng::CanvasItem bare("Bare");
    themes.apply_state(bare, "active");
    themes.set_dimmed(bare, true);
    EXPECT_EQ(bare.material(), nullptr);
    EXPECT_EQ(themes.state_of(bare), "active");

    bare.set_material(std::make_shared<eng::Material>());
    // The palette change has to bring the remembered state and the remembered dimming together on
    // the new material: mono's low, low, mid.
    ASSERT_TRUE(themes.set_active_theme("mono"));
    EXPECT_EQ(shown(bare), tones(hex(0x262626), hex(0x262626), hex(0x808080)));
}

}  // namespace
