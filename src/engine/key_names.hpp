#pragma once
// Keys by name, for text that names keys (input scripts). The names are the Key values in lower
// case ("backquote", "page_up", "kp_enter", "f5", "a"), digits by themselves ("0"), and a few
// common aliases ("grave", "enter", "esc"); case does not matter. No SDL here.
#include <optional>
#include <string_view>

#include "engine/input_event.hpp"

namespace eng {

std::optional<Key> key_from_name(std::string_view name);

}  // namespace eng
