#pragma once
// Reading a list of table ids from a save section: the quest and achievement sections keep their
// active and unclaimed goals this way.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/json_fields.hpp"
#include "core/save_values.hpp"

namespace game {

// The texts of `list` that `known` accepts, each once, in the saved order. Anything else (not a text,
// an unknown id, a repeat) is passed to `warn` and skipped, so a damaged file can neither add ids to a
// table nor pay a goal twice.
inline std::vector<std::string> read_saved_ids(const Json& list, std::string_view key,
                                               const std::function<bool(const std::string&)>& known,
                                               const std::function<void(std::string_view)>& warn) {
    std::vector<std::string> ids;
    for (const auto& entry : list) {
        if (!entry.is_string()) {
            warn(fmt::format("\"{}\" holds {} where an id belongs; it is skipped", key, shown_value(entry)));
            continue;
        }
        std::string id = entry.get<std::string>();
        if (!known(id)) {
            warn(fmt::format("\"{}\" names the unknown id {}; it is skipped", key, shown_text(id)));
        } else if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            warn(fmt::format("\"{}\" names {} twice; it is kept once", key, shown_text(id)));
        } else {
            ids.push_back(std::move(id));
        }
    }
    return ids;
}

}  // namespace game
