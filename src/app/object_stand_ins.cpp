/*
 * Answers an opened chest without showing a window.
 */
#include "app/object_stand_ins.hpp"

#include <fmt/format.h>

#include "core/enum_names.hpp"
#include "engine/console.hpp"

namespace app {

void ChestWindowStandIn::prepare_open_chest(game::GlobalEnums::ItemRarity rarity) {
    // The list is held by reference, so the entry remains after this node is gone.
    opened_.push_back(rarity);
    eng::log_info("Loot",
                  fmt::format("prepare_open_chest({}): the chest window is not built yet", game::to_string(rarity)));
    queue_free();
}

}  // namespace app
