#include "ui/fonts/font_manager.hpp"

#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/gui.hpp"
#include "engine/scene_tree.hpp"
#include "engine/theme.hpp"
#include "engine/translation.hpp"
#include "ui/ui_fonts.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "FontManager";

// The pixel font covers only English; every other locale reads in the larger outline font, and
// Mandarin in its own CJK face, whose tall glyphs need no extra space between the lines.
constexpr FontProfile PIXEL{PIXEL_FONT_NAME, 0, 0};
constexpr FontProfile OUTLINE{OUTLINE_FONT_NAME, 8, 0};
constexpr FontProfile CJK{CJK_FONT_NAME, 8, -8};

constexpr std::array<FontManager::LocaleProfiles, 5> PROFILES{{
    {"en", PIXEL, OUTLINE},
    {"es", OUTLINE, OUTLINE},
    {"hu", OUTLINE, OUTLINE},
    {"cmn", CJK, CJK},
    {"debug", OUTLINE, OUTLINE},
}};

}  // namespace

const std::array<FontManager::LocaleProfiles, 5>& FontManager::profiles() {
    return PROFILES;
}

const FontManager::LocaleProfiles* FontManager::find_locale(std::string_view locale) {
    for (const auto& row : PROFILES)
        if (row.locale == locale) return &row;
    return nullptr;
}

FontManager::FontManager(eng::Theme& ui_theme, SignalBus& bus, eng::TranslationService& translations)
    : ui_theme_(ui_theme), bus_(bus), translations_(translations) {}

ServiceFactories::Factory<FontService> FontManager::factory() {
    return [](Game& game) -> std::unique_ptr<FontService> {
        return std::make_unique<FontManager>(game.tree().gui().default_theme(), game.signal_bus(),
                                             eng::TranslationService::global());
    };
}

void FontManager::set_locale(std::string_view locale) {
    if (!find_locale(locale)) {
        eng::log_error(LOG, "unknown locale \"" + std::string(locale) + "\"; keeping \"" + locale_ + "\"");
        return;
    }
    locale_ = std::string(locale);
    translations_.set_locale(locale_);
    apply_profile();
}

void FontManager::set_reading_mode(ReadingMode mode) {
    reading_mode_ = mode;
    apply_profile();
}

const FontProfile& FontManager::get_current_profile() const {
    // The remembered locale is always one of the table's.
    const LocaleProfiles& row = *find_locale(locale_);
    return reading_mode_ == ReadingMode::EASY ? row.easy : row.standard;
}

void FontManager::apply_profile() {
    const FontProfile& profile = get_current_profile();
    const int size = BASE_FONT_SIZE + profile.size_delta;
    const int spacing = BASE_LINE_SPACING + profile.line_spacing_delta;
    // Every table name is one ui_font() knows; the pixel font stands in should that ever change.
    const eng::FontFace face = ui_font(profile.font).value_or(eng::FontFace::system(eng::FontId::PIXEL));
    ui_theme_.batch([&] {
        ui_theme_.set_default_font(face);
        ui_theme_.set_default_font_size(size);
        ui_theme_.set_constant("Label", eng::LINE_SPACING, spacing);
        ui_theme_.set_constant("RichTextLabel", eng::LINE_SEPARATION, spacing);
    });
    bus_.font_profile_changed.emit();
}

}  // namespace game
