/*
 * Turns a written key name into its Key value by folding the name to lower case and scanning a
 * fixed table for an exact match. The table is a compile-time constant, so lookups share no
 * changing state and need no set-up.
 */
#include "engine/key_names.hpp"

#include <string>

namespace eng {

namespace {
// The name is a view of a string literal, which lives as long as the program, so an entry owns
// nothing. It must be written in lower case: key_from_name compares it with a lower-cased copy,
// and an entry with a capital would never match.
struct NamedKey {
    std::string_view name;
    Key key;
};
// Every Key but UNKNOWN, then the aliases.
constexpr NamedKey KEY_NAMES[] = {
    {"backspace", Key::BACKSPACE},
    {"tab", Key::TAB},
    {"return", Key::RETURN},
    {"escape", Key::ESCAPE},
    {"space", Key::SPACE},
    {"quote", Key::QUOTE},
    {"plus", Key::PLUS},
    {"comma", Key::COMMA},
    {"minus", Key::MINUS},
    {"period", Key::PERIOD},
    {"slash", Key::SLASH},
    {"0", Key::DIGIT_0},
    {"1", Key::DIGIT_1},
    {"2", Key::DIGIT_2},
    {"3", Key::DIGIT_3},
    {"4", Key::DIGIT_4},
    {"5", Key::DIGIT_5},
    {"6", Key::DIGIT_6},
    {"7", Key::DIGIT_7},
    {"8", Key::DIGIT_8},
    {"9", Key::DIGIT_9},
    {"semicolon", Key::SEMICOLON},
    {"equals", Key::EQUALS},
    {"left_bracket", Key::LEFT_BRACKET},
    {"backslash", Key::BACKSLASH},
    {"right_bracket", Key::RIGHT_BRACKET},
    {"backquote", Key::BACKQUOTE},
    {"a", Key::A},
    {"b", Key::B},
    {"c", Key::C},
    {"d", Key::D},
    {"e", Key::E},
    {"f", Key::F},
    {"g", Key::G},
    {"h", Key::H},
    {"i", Key::I},
    {"j", Key::J},
    {"k", Key::K},
    {"l", Key::L},
    {"m", Key::M},
    {"n", Key::N},
    {"o", Key::O},
    {"p", Key::P},
    {"q", Key::Q},
    {"r", Key::R},
    {"s", Key::S},
    {"t", Key::T},
    {"u", Key::U},
    {"v", Key::V},
    {"w", Key::W},
    {"x", Key::X},
    {"y", Key::Y},
    {"z", Key::Z},
    {"delete", Key::DELETE},
    {"f1", Key::F1},
    {"f2", Key::F2},
    {"f3", Key::F3},
    {"f4", Key::F4},
    {"f5", Key::F5},
    {"f6", Key::F6},
    {"f7", Key::F7},
    {"f8", Key::F8},
    {"f9", Key::F9},
    {"f10", Key::F10},
    {"f11", Key::F11},
    {"f12", Key::F12},
    {"insert", Key::INSERT},
    {"home", Key::HOME},
    {"page_up", Key::PAGE_UP},
    {"end", Key::END},
    {"page_down", Key::PAGE_DOWN},
    {"right", Key::RIGHT},
    {"left", Key::LEFT},
    {"down", Key::DOWN},
    {"up", Key::UP},
    {"kp_minus", Key::KP_MINUS},
    {"kp_plus", Key::KP_PLUS},
    {"kp_enter", Key::KP_ENTER},
    {"kp_1", Key::KP_1},
    {"kp_2", Key::KP_2},
    {"kp_3", Key::KP_3},
    {"kp_4", Key::KP_4},
    {"kp_5", Key::KP_5},
    {"kp_6", Key::KP_6},
    {"kp_7", Key::KP_7},
    {"kp_8", Key::KP_8},
    {"kp_9", Key::KP_9},
    {"kp_0", Key::KP_0},
    {"kp_equals", Key::KP_EQUALS},
    {"left_ctrl", Key::LEFT_CTRL},
    {"left_shift", Key::LEFT_SHIFT},
    {"left_alt", Key::LEFT_ALT},
    {"right_ctrl", Key::RIGHT_CTRL},
    {"right_shift", Key::RIGHT_SHIFT},
    {"right_alt", Key::RIGHT_ALT},
    {"grave", Key::BACKQUOTE},
    {"enter", Key::RETURN},
    {"esc", Key::ESCAPE},
};
}  // namespace

// Matches the whole name, so "page" does not find "page_up" and surrounding spaces are not
// trimmed.
std::optional<Key> key_from_name(std::string_view name) {
    std::string lower(name);
    // Only A to Z are shifted, without regard to locale; digits, underscores and non-ASCII bytes
    // pass through. "Page_Up" becomes "page_up".
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The first match wins, so if a name were listed twice the later entry would have no effect.
    for (const NamedKey& k : KEY_NAMES)
        if (k.name == lower) return k.key;
    // An empty or unknown name ends here as no value, not as Key::UNKNOWN.
    return std::nullopt;
}

}  // namespace eng
