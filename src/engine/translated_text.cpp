/*
 * Keeps one displayed string current: setters and locale changes all end in update(), which runs
 * the callback after storing a text that differs.
 */
#include "engine/translated_text.hpp"

namespace eng {

void TranslatedText::set_literal(std::string text) {
    if (!key_.empty()) {
        key_.clear();
        values_.clear();
        // Assigning an empty connection drops the locale listener, since a literal has nothing to
        // look up again.
        locale_ = ScopedConnection{};
    }
    update(std::move(text));
}

void TranslatedText::set_key(std::string key, Placeholders values) {
    key_ = std::move(key);
    values_ = std::move(values);
    if (key_.empty()) {
        // An empty key listens to nothing and shows an empty text.
        locale_ = ScopedConnection{};
    } else if (!locale_.get().is_connected()) {
        locale_ = TranslationService::global().locale_changed.connect([this](const std::string&) { retranslate(); });
    }
    retranslate();
}

void TranslatedText::retranslate() {
    update(key_.empty() ? std::string{} : TranslationService::global().tr(key_, values_));
}

void TranslatedText::update(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (on_change_) on_change_();
}

}  // namespace eng
