#pragma once
// A label's text: a literal shown as written, or a translation key looked up in
// TranslationService::global() now and again on every locale change.
#include <functional>
#include <string>

#include "engine/signal.hpp"
#include "engine/translation.hpp"

namespace eng {

class TranslatedText {
public:
    // `on_change` runs whenever the text changes (a new literal or key, or a new locale's text).
    explicit TranslatedText(std::function<void()> on_change) : on_change_(std::move(on_change)) {}
    TranslatedText(const TranslatedText&) = delete;
    TranslatedText& operator=(const TranslatedText&) = delete;

    void set_literal(std::string text);
    void set_key(std::string key, Placeholders values = {});

    const std::string& text() const { return text_; }
    // Empty for a literal.
    const std::string& key() const { return key_; }

private:
    void update(std::string text);
    void retranslate();

    std::function<void()> on_change_;
    std::string text_;
    std::string key_;
    Placeholders values_;
    ScopedConnection locale_;
};

}  // namespace eng
