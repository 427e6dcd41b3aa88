/*
 * Renders JSON values for warnings by their type; strings go through shown_text, so both functions
 * share one length limit, counted in bytes before escaping.
 */
#include "core/save_values.hpp"

namespace game {

std::string shown_text(std::string_view text) {
    if (text.size() > SHOWN_TEXT_MAX) return fmt::format("a text of {} bytes", text.size());
    // Invalid UTF-8 becomes the replacement character here; the default strict handler would throw
    // while the warning is being built.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string shown_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return shown_text(value.get_ref<const std::string&>());
        case Json::value_t::array:
            return fmt::format("a list of {} entries", value.size());
        case Json::value_t::object:
            return fmt::format("an object of {} keys", value.size());
        case Json::value_t::discarded:
            return "nothing";
        default:
            return value.dump();  // numbers, flags and null are short
    }
}

}  // namespace game
