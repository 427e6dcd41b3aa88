#pragma once
// What the core asks of the font manager: the current locale. The interface subsystem implements
// it (switching the translations and the fonts together); until it exists, RecordingFonts stands in.
#include <string>
#include <string_view>

#include "core/services/service_call_log.hpp"

namespace game {

class FontService {
public:
    virtual ~FontService() = default;

    // "en", "cmn", "es", "hu" or "debug".
    virtual std::string get_locale() const = 0;
    // Makes the locale current for the translations and its fonts.
    virtual void set_locale(std::string_view locale) = 0;
};

// Remembers the locale it was given (English at first) and records each change.
class RecordingFonts final : public FontService, public ServiceCallLog {
public:
    RecordingFonts() : ServiceCallLog("FontManager") {}
    std::string get_locale() const override { return locale_; }
    void set_locale(std::string_view locale) override;

private:
    std::string locale_ = "en";
};

}  // namespace game
