#pragma once
// Every visible text is a translation key looked up in the current locale's string table: one flat
// JSON object of key -> text per locale, res/Translations/<locale>.json. Texts take named
// placeholders written "{name}" ("reward_stat": "You feel stronger: +1 {stat}.").
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/signal.hpp"

namespace eng {

// Values for named placeholders: {{"stat", tr("stat_hp")}, {"amount", "5"}}.
using Placeholders = std::vector<std::pair<std::string, std::string>>;

// Replaces every "{name}" whose name has a value; other braces stay as written. Values are
// inserted as they are (a value holding "{x}" is not filled in turn).
std::string fill_placeholders(std::string_view text, const Placeholders& values);

// Fills "%s" and "%d" in order from `values` ("%%" is a percent sign). A placeholder with no value
// left stays as written, so a text with a placeholder too many still shows.
std::string fill_positional(std::string_view text, const std::vector<std::string>& values);

// res/Translations of the build tree.
std::filesystem::path default_translation_folder();

class TranslationService {
public:
    explicit TranslationService(std::filesystem::path folder = default_translation_folder());

    // The instance behind eng::tr().
    static TranslationService& global();

    // Reads tables from another folder from now on (tests). Forgets loaded tables and the keys
    // already warned about; the current locale stays.
    void set_folder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The game's locales, in the order the language swap steps through them.
    static const std::vector<std::string>& available_locales();
    static bool is_available(std::string_view locale);

    // Switches the locale and loads its table (once). An unknown locale is refused with a warning.
    // `locale_changed` is emitted when the locale really changes.
    bool set_locale(std::string_view locale);
    const std::string& locale() const { return locale_; }
    // Grows whenever the texts tr() gives may change (a locale switch, a new folder): texts built
    // from translations can be kept until it moves.
    std::uint64_t revision() const { return revision_; }

    // The current locale's text for `key`. A missing key shows the key itself and is warned about
    // once per key and locale. An empty key gives an empty text.
    std::string tr(std::string_view key);
    std::string tr(std::string_view key, const Placeholders& values);
    bool has(std::string_view key);

    Signal<const std::string&> locale_changed;

private:
    // Keys are looked up as they come (views), without a string made for each lookup.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    struct Table {
        bool ok = false;
        std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> texts;
    };
    const Table& load(const std::string& locale);
    // The table lookups in `locale` use: its own, or English when its file could not be read.
    const Table& effective(const std::string& locale);

    std::filesystem::path folder_;
    std::string locale_ = "en";
    std::uint64_t revision_ = 1;
    std::unordered_map<std::string, Table> tables_;
    std::set<std::pair<std::string, std::string>> warned_;  // (locale, key)
};

// Shorthands for TranslationService::global().
std::string tr(std::string_view key);
std::string tr(std::string_view key, const Placeholders& values);

}  // namespace eng
