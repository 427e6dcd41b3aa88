#pragma once
// A service whose progress lives in its own section of the save file. The progress record asks each
// section owner for its data at every save and hands the section back on loading.
#include <string_view>

#include "core/fwd.hpp"

namespace game {

class SaveSection {
public:
    virtual ~SaveSection() = default;

    // The section as it stands now, written into the save file as one JSON object.
    virtual Dict get_save_data() = 0;
    // Applies a section read from the file. Keys missing from it leave the service's state unchanged.
    virtual void load_save_data(const Dict& data) = 0;
    // The service's fresh start: `new_game()` of the research, reward unlock and achievement services,
    // `new_run()` of the quest service. A new game calls it on all four; a reset after an outdated or
    // unreadable save file calls it on the unlock and quest services only.
    virtual void reset_for_new_game() = 0;
};

// The four sections, in the order the save file lists them.
enum class SaveSectionId { ABILITY_RESEARCH, REWARD_UNLOCKS, QUESTS, ACHIEVEMENTS };

inline constexpr std::string_view save_section_key(SaveSectionId id) {
    switch (id) {
        case SaveSectionId::ABILITY_RESEARCH:
            return "ability_research";
        case SaveSectionId::REWARD_UNLOCKS:
            return "reward_unlocks";
        case SaveSectionId::QUESTS:
            return "quests";
        case SaveSectionId::ACHIEVEMENTS:
            return "achievements";
    }
    return {};
}

}  // namespace game
