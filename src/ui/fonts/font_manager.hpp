#pragma once
// The interface's language and lettering together: switching the locale switches the translations
// and applies the locale's font profile (a font and two deltas from the base size and line spacing)
// to the interface theme, so every text that takes its font from the theme changes at once. A text
// with a font of its own (a QLabel's override font) keeps it.
#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/services/font_service.hpp"

namespace eng {
class Theme;
class TranslationService;
}  // namespace eng

namespace game {

class SignalBus;

struct FontProfile {
    std::string_view font;  // a name ui_font() knows ("UI/Fonts/...")
    int size_delta = 0;
    int line_spacing_delta = 0;
    bool operator==(const FontProfile&) const = default;
};

class FontManager final : public FontService {
public:
    static constexpr int BASE_FONT_SIZE = 16;
    static constexpr int BASE_LINE_SPACING = 8;

    // Only English reads differently in the two modes.
    enum class ReadingMode { STANDARD, EASY };

    // One row per locale; English has a profile per mode, the others one for both.
    struct LocaleProfiles {
        std::string_view locale;
        FontProfile standard;
        FontProfile easy;
    };
    static const std::array<LocaleProfiles, 5>& profiles();
    // The row of a locale the table has; null for any other.
    static const LocaleProfiles* find_locale(std::string_view locale);

    // The theme is the one whose defaults the profiles change (the interface's default theme);
    // all three must outlive the manager. Nothing is applied here: the theme keeps its authored
    // font until the first set_locale.
    FontManager(eng::Theme& ui_theme, SignalBus& bus, eng::TranslationService& translations);
    // For ServiceFactories::fonts: the game's interface theme (its tree's default theme) and the
    // global translations.
    static ServiceFactories::Factory<FontService> factory();

    std::string get_locale() const override { return locale_; }
    // Remembers the locale, makes it the translations' current locale and applies its profile. A
    // locale the table does not have is refused with a console error; nothing changes.
    void set_locale(std::string_view locale) override;
    // Remembers the mode and applies the profile.
    void set_reading_mode(ReadingMode mode);
    ReadingMode get_reading_mode() const { return reading_mode_; }

    const FontProfile& get_current_profile() const;
    std::string_view get_current_font() const { return get_current_profile().font; }

private:
    // Sets the theme's default font and size and both line spacings in one change, then announces
    // font_profile_changed.
    void apply_profile();

    eng::Theme& ui_theme_;
    SignalBus& bus_;
    eng::TranslationService& translations_;
    std::string locale_ = "en";
    ReadingMode reading_mode_ = ReadingMode::STANDARD;
};

}  // namespace game
