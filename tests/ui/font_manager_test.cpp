// The font profiles per locale, on a headless game whose font service is the real one: each
// locale's face, size and spacings reach the interface theme, and one switch of the locale re-lays
// every visible text (its translation and its lettering) in the next frame.
#include "ui/fonts/font_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/gui.hpp"
#include "engine/label.hpp"
#include "engine/null_renderer.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/theme.hpp"
#include "engine/translation.hpp"
#include "support/game_driver.hpp"
#include "ui/q_control.hpp"

using namespace game;
using eng::FontFace;
using eng::FontId;
using Mode = FontManager::ReadingMode;

namespace {

const FontFace PIXEL = FontFace::system(FontId::PIXEL);
const FontFace SANS = FontFace::system(FontId::SANS_BOLD);
const FontFace CJK = FontFace::system(FontId::CJK_BOLD);

struct FontGame : ::testing::Test {
    // Declared before the driver and so destroyed after it, because the game's gui keeps a pointer
    // to this renderer.
    eng::NullRenderer measure;  // texts measure with its stand-in metrics: half the size a character
    std::unique_ptr<testing_support::GameDriver> driver;
    int profile_changes = 0;

    FontGame() {
        GameOptions options;
        // The factory has to be in the options before they are moved into the driver, as the game
        // is created from them.
        options.services.fonts = FontManager::factory();
        driver = testing_support::GameDriver::with_game(std::move(options));
        bus().font_profile_changed.connect([this] { ++profile_changes; });
        d().tree().gui().set_renderer(&measure);
    }
    // The translations are the whole program's: the next test starts in English.
    ~FontGame() override { eng::TranslationService::global().set_locale("en"); }

    testing_support::GameDriver& d() { return *driver; }
    SignalBus& bus() { return d().game().signal_bus(); }
    // The downcast holds because the constructor put FontManager's own factory into the game's
    // services.
    FontManager& fonts() { return static_cast<FontManager&>(d().game().fonts()); }
    eng::Theme& theme() { return d().tree().gui().default_theme(); }

    // What a profile leaves in the theme, gathered into one comparable value. The fields are
    // optional so that an entry the theme does not have differs from a spacing of 0.
    struct Applied {
        std::optional<FontFace> face;
        std::optional<int> size, label_spacing, rich_spacing;
        bool operator==(const Applied&) const = default;
    };
    Applied applied() {
        return {theme().default_font(), theme().default_font_size(), theme().constant("Label", eng::LINE_SPACING),
                theme().constant("RichTextLabel", eng::LINE_SEPARATION)};
    }
};

}  // namespace

TEST_F(FontGame, MandarinIsSetAtStartAndEachLocaleAppliesItsProfile) {
    // The run holder sets Mandarin as the game starts.
    EXPECT_EQ(fonts().get_locale(), "cmn");
    EXPECT_EQ(applied(), (Applied{CJK, 24, 0, 0}));

    struct Case {
        const char* locale;
        Mode mode;
        std::string_view font;
        FontFace face;
        int size, spacing;
    };
    // Only English in STANDARD mode uses the pixel face at size 16; the other rows are at 24. Both
    // Mandarin rows have spacing 0, the rest 8.
    const Case cases[] = {
        {.locale = "en", .mode = Mode::STANDARD, .font = "UI/Fonts/VL4P", .face = PIXEL, .size = 16, .spacing = 8},
        {.locale = "en", .mode = Mode::EASY, .font = "UI/Fonts/NotoSans-Black", .face = SANS, .size = 24, .spacing = 8},
        {.locale = "es",
         .mode = Mode::STANDARD,
         .font = "UI/Fonts/NotoSans-Black",
         .face = SANS,
         .size = 24,
         .spacing = 8},
        {.locale = "es", .mode = Mode::EASY, .font = "UI/Fonts/NotoSans-Black", .face = SANS, .size = 24, .spacing = 8},
        {.locale = "hu",
         .mode = Mode::STANDARD,
         .font = "UI/Fonts/NotoSans-Black",
         .face = SANS,
         .size = 24,
         .spacing = 8},
        {.locale = "cmn",
         .mode = Mode::STANDARD,
         .font = "UI/Fonts/NotoSansSC-Black",
         .face = CJK,
         .size = 24,
         .spacing = 0},
        {.locale = "cmn",
         .mode = Mode::EASY,
         .font = "UI/Fonts/NotoSansSC-Black",
         .face = CJK,
         .size = 24,
         .spacing = 0},
        {.locale = "debug",
         .mode = Mode::STANDARD,
         .font = "UI/Fonts/NotoSans-Black",
         .face = SANS,
         .size = 24,
         .spacing = 8},
    };
    for (const Case& c : cases) {
        fonts().set_reading_mode(c.mode);
        // Read after the mode is set, so that an announcement caused by the mode is not counted
        // against the locale. Exactly one is expected even when the locale stays the same, as in
        // the second row, where "en" follows "en".
        const int before = profile_changes;
        fonts().set_locale(c.locale);
        EXPECT_EQ(profile_changes, before + 1) << c.locale;
        EXPECT_EQ(fonts().get_locale(), c.locale);
        EXPECT_EQ(fonts().get_reading_mode(), c.mode) << c.locale;
        EXPECT_EQ(eng::TranslationService::global().locale(), c.locale);
        EXPECT_EQ(fonts().get_current_font(), c.font) << c.locale;
        // The one spacing of a row is expected in both the Label and the RichTextLabel constants.
        EXPECT_EQ(applied(), (Applied{c.face, c.size, c.spacing, c.spacing})) << c.locale;
    }
}

TEST_F(FontGame, TheReadingModeMattersOnlyInEnglish) {
    int theme_changes = 0;
    theme().changed.connect([&] { ++theme_changes; });
    struct Case {
        const char* locale;
        bool visible;  // switching STANDARD -> EASY changes the theme
    };
    for (const Case& c : {Case{"en", true}, Case{"es", false}, Case{"hu", false}, Case{"cmn", false}}) {
        // Back to STANDARD first, since the previous round ended in EASY and the switch below
        // would otherwise change nothing.
        fonts().set_reading_mode(Mode::STANDARD);
        fonts().set_locale(c.locale);
        const Applied standard = applied();
        // Cleared after the set-up, whose own theme changes are not what is being counted.
        theme_changes = 0;
        fonts().set_reading_mode(Mode::EASY);
        // English goes from the pixel face at 16 to the sans face at 24, yet the theme must report
        // a single change for the whole profile. For the other locales it must stay silent.
        EXPECT_EQ(theme_changes, c.visible ? 1 : 0) << c.locale;
        EXPECT_EQ(applied() != standard, c.visible) << c.locale;
    }
}

TEST_F(FontGame, OnlyTheTablesLocalesAreTakenAndNothingIsAppliedBeforeTheFirst) {
    // A manager of its own: its theme keeps the authored font until a locale is set.
    eng::Theme authored;
    authored.set_default_font(SANS);
    authored.set_default_font_size(40);
    // Shares the bus and the global translation service with the game's manager, but writes to its
    // own theme. Its profile changes therefore reach the fixture's counter too.
    FontManager own(authored, bus(), eng::TranslationService::global());
    EXPECT_EQ(own.get_locale(), "en");
    EXPECT_EQ(own.get_reading_mode(), Mode::STANDARD);
    EXPECT_EQ(authored.default_font(), SANS);
    EXPECT_EQ(authored.default_font_size(), 40);

    own.set_locale("hu");
    const int before = profile_changes;
    // Near misses as well as an unknown name: the match is case sensitive, an empty name is
    // refused and a trailing space is not trimmed. A refused name leaves the locale, the theme and
    // the translation service as "hu" set them, and announces nothing.
    for (const char* bad : {"fr", "EN", "", "cmn "}) {
        own.set_locale(bad);
        EXPECT_EQ(own.get_locale(), "hu") << bad;
        EXPECT_TRUE(d().console().contains("unknown locale \"" + std::string(bad) + "\"")) << bad;
    }
    EXPECT_EQ(profile_changes, before);
    EXPECT_EQ(eng::TranslationService::global().locale(), "hu");
    EXPECT_EQ(authored.default_font(), SANS);
    // The size is the telling value here: the authored face is already the one "hu" uses, so only
    // the change from 40 to 24 shows that the profile was applied.
    EXPECT_EQ(authored.default_font_size(), 24);
}

TEST_F(FontGame, ALocaleSwitchReLaysEveryVisibleTextInTheNextFrame) {
    // The game starts in Mandarin, so English is set first to give the layout a pixel-face
    // baseline.
    fonts().set_locale("en");
    auto* column = d().root()->add<eng::VBoxContainer>("Column");
    column->set_rect({{0, 0}, {600, 800}});
    // Without a gap, the top of a row is simply the sum of the heights above it.
    column->add_theme_constant_override("separation", 0);
    auto* title = column->add<eng::Label>("Title");
    title->set_text_key("new_game");
    auto* heading = column->add<QLabel>("Heading");
    heading->set_text_key("continue");
    // Its own font is read as it enters the scene.
    auto own_font = std::make_unique<QLabel>("Pixel");
    // Set while the label is still outside the tree, which is why it is built separately and added
    // afterwards instead of through add.
    own_font->set_override_font(true);
    own_font->set_text_key("continue");
    auto* pixel = static_cast<QLabel*>(column->add_child(std::move(own_font)));
    auto* button = column->add<eng::Button>("Ok");
    button->set_text_key("new_game");
    auto* story = d().root()->add<eng::RichTextLabel>("Story");
    story->set_rect({{0, 900}, {600, 100}});
    story->set_text_key("new_game");
    // Lays the column out once in English. The two ASSERTs confirm the old face and height, so the
    // later values can only come from the switch.
    d().step();
    ASSERT_EQ(title->font(), PIXEL);
    ASSERT_EQ(title->size().y, 16);

    fonts().set_locale("hu");
    // A single step: texts, fonts and positions must all be settled after it, with no second
    // layout frame.
    d().step();
    struct Case {
        const char* what;
        eng::Label* label;
        std::string text;
        FontFace face;
        int size;
        float top;  // in the column: every text above it has its new height already
    };
    // The tops follow from the new heights: 0, then 24, then 24 + 24 = 48. The label with its own
    // font keeps the pixel face at 16 but still takes the new translation.
    const Case cases[] = {
        {.what = "label", .label = title, .text = "Új játék", .face = SANS, .size = 24, .top = 0},
        {.what = "themed label", .label = heading, .text = "FOLYTATÁS", .face = SANS, .size = 24, .top = 24},
        {.what = "override font", .label = pixel, .text = "FOLYTATÁS", .face = PIXEL, .size = 16, .top = 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.label->displayed_text(), c.text) << c.what;
        EXPECT_EQ(c.label->font(), c.face) << c.what;
        EXPECT_EQ(c.label->font_size(), c.size) << c.what;
        EXPECT_EQ(c.label->position().y, c.top) << c.what;
        EXPECT_EQ(c.label->size().y, c.size) << c.what;
    }
    EXPECT_EQ(button->text(), "Új játék");
    // Below two rows of 24 and the override row of 16: 24 + 24 + 16 = 64. A row still at its old
    // height would shift this value.
    EXPECT_EQ(button->position().y, 64);
    EXPECT_EQ(button->size().y, 24);
    // The rich text lies outside the column, so it shows that the switch also reaches a text that
    // no container lays out.
    EXPECT_EQ(story->text(), "Új játék");
    EXPECT_EQ(story->font_size(), 24);
}
