/*
 * Looks up texts by key in per-locale JSON tables and fills their placeholders. Tables are read on
 * first use and cached; tr() and has() both go through effective(), which swaps in the English
 * table when the current locale's file failed to load. Switching locale or folder raises the
 * revision, while `locale_changed` is emitted for a locale switch alone.
 */
#include "engine/translation.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/console.hpp"

namespace eng {

namespace {

constexpr std::string_view SUBSYSTEM = "Translation";
const std::string FALLBACK_LOCALE = "en";

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::string fill_placeholders(std::string_view text, const Placeholders& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The plain run up to the next brace goes over whole.
        const std::size_t brace = text.find('{', i);
        if (brace == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, brace - i));
        i = brace;
        // Scans the name after the brace; it must be non-empty, hold just letters, digits or
        // underscores, and be closed by '}' to count as a placeholder.
        std::size_t end = i + 1;
        while (end < text.size() && is_name_char(text[end])) ++end;
        if (end < text.size() && text[end] == '}' && end > i + 1) {
            const std::string_view name = text.substr(i + 1, end - i - 1);
            auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
            if (it != values.end()) {
                out += it->second;
                i = end + 1;
                continue;
            }
        }
        // Copies this one brace and resumes right after it, so a placeholder that follows is still
        // found: "{{stat}" with stat = "HP" gives "{HP".
        out += text[i++];
    }
    return out;
}

std::string fill_positional(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t next = 0;
    // "%s: %d%% %s" with the values "A" and "5" gives "A: 5% %s": the last placeholder finds no
    // value and is copied as written, as is a lone '%' at the end.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char spec = text[i + 1];
            if (spec == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((spec == 's' || spec == 'd') && next < values.size()) {
                out += values[next++];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::filesystem::path default_translation_folder() {
    return std::filesystem::path(EMBER_RES_DIR) / "Translations";
}

TranslationService::TranslationService(std::filesystem::path folder) : folder_(std::move(folder)) {}

TranslationService& TranslationService::global() {
    static TranslationService service;
    return service;
}

void TranslationService::set_folder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    tables_.clear();
    warned_.clear();
    // No signal goes out here, so code that keeps built texts learns of the new folder from the
    // revision.
    ++revision_;
}

const std::vector<std::string>& TranslationService::available_locales() {
    static const std::vector<std::string> locales{"en", "cmn", "es", "hu", "debug"};
    return locales;
}

bool TranslationService::is_available(std::string_view locale) {
    const auto& all = available_locales();
    return std::find(all.begin(), all.end(), locale) != all.end();
}

bool TranslationService::set_locale(std::string_view locale) {
    if (!is_available(locale)) {
        log_warn(SUBSYSTEM, "unknown locale '" + std::string(locale) + "', keeping '" + locale_ + "'");
        return false;
    }
    const std::string next(locale);
    effective(next);  // report a broken file when the player switches, not at the first label
    if (next == locale_) return true;
    locale_ = next;
    // Raised before the emit, so a listener that compares revisions already sees the new one.
    ++revision_;
    locale_changed.emit(locale_);
    return true;
}

const TranslationService::Table& TranslationService::load(const std::string& locale) {
    if (auto it = tables_.find(locale); it != tables_.end()) return it->second;
    // The entry is made before the file is read, so a failure is cached too: the table stays empty
    // with `ok` false, and neither the read nor its error is repeated until set_folder() clears
    // the cache. Later inserts into the map don't move its elements, so the returned reference
    // holds until then.
    Table& table = tables_[locale];
    const std::filesystem::path path = folder_ / (locale + ".json");
    const std::string fallback_note =
        locale == FALLBACK_LOCALE ? "; texts show their keys" : "; using '" + FALLBACK_LOCALE + "' instead";

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log_error(SUBSYSTEM, "cannot read " + path.string() + fallback_note);
        return table;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns exceptions off; a syntax error yields a discarded value, which is
    // tested next.
    const auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded()) {
        log_error(SUBSYSTEM, path.string() + " is not valid JSON" + fallback_note);
        return table;
    }
    if (!doc.is_object()) {
        log_error(SUBSYSTEM, path.string() + " is not a JSON object of key-text pairs" + fallback_note);
        return table;
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            log_error(SUBSYSTEM, path.string() + ": the value of '" + key + "' is not a text" + fallback_note);
            // One value that is not a string rejects the whole file. Clearing the texts read so
            // far keeps a partial table from being used, and `ok` stays false so that effective()
            // falls back.
            table.texts.clear();
            return table;
        }
        table.texts.emplace(key, value.get<std::string>());
    }
    table.ok = true;
    return table;
}

const TranslationService::Table& TranslationService::effective(const std::string& locale) {
    const Table& own = load(locale);
    // The fallback works for whole tables, not single keys: a key absent from a readable "es"
    // table is not looked up in English, and tr() returns the key. If English itself failed, its
    // empty table is returned, as there is nothing further to try.
    if (own.ok || locale == FALLBACK_LOCALE) return own;
    return load(FALLBACK_LOCALE);
}

std::string TranslationService::tr(std::string_view key) {
    if (key.empty()) return {};
    const Table& table = effective(locale_);
    if (auto it = table.texts.find(key); it != table.texts.end()) return it->second;
    // emplace() reports an insertion just for the first miss of this locale and key, which limits
    // the warning to one.
    if (warned_.emplace(locale_, std::string(key)).second) {
        log_warn(SUBSYSTEM, "missing key '" + std::string(key) + "' in locale '" + locale_ + "'");
    }
    return std::string(key);
}

std::string TranslationService::tr(std::string_view key, const Placeholders& values) {
    // A known text is filled where it is kept, without a copy of it first.
    if (!key.empty()) {
        const Table& table = effective(locale_);
        if (auto it = table.texts.find(key); it != table.texts.end()) return fill_placeholders(it->second, values);
    }
    // Reached for an empty or missing key. The plain tr() handles the warning, and the key it
    // returns is filled as a text would be.
    return fill_placeholders(tr(key), values);
}

bool TranslationService::has(std::string_view key) {
    const Table& table = effective(locale_);
    return table.texts.find(key) != table.texts.end();
}

std::string tr(std::string_view key) {
    return TranslationService::global().tr(key);
}
std::string tr(std::string_view key, const Placeholders& values) {
    return TranslationService::global().tr(key, values);
}

}  // namespace eng
