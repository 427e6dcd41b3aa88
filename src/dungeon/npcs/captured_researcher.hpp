#pragma once
// The researcher held on a floor until the hero frees him once: he tells of the runes he found,
// goes home, and opens his research shop in the village.
#include <array>
#include <string_view>

#include "dungeon/interaction/interactable.hpp"
#include "engine/task.hpp"

namespace game {

class ThemeManager;

class CapturedResearcher final : public Interactable {
public:
    static constexpr std::string_view SHEET = "researcher";  // frame 0 waiting, frame 1 freed
    static constexpr std::string_view PROMPT = "interact_free_researcher";
    static constexpr std::array<std::string_view, 4> PAGES{
        "\"You won't believe what I found down here! Powerful artifacts and forgotten magics.\"",
        "\"With enough resources, I could translate the forgotten runes.\"",
        "\"If you had that power, you could make short work of the villans below.\"",
        "\"Meet me back in town once I get my shop back up and running!\"",
    };

    // Both must outlive the researcher.
    CapturedResearcher(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "CapturedResearcher"; }

    void _interact() override;
    // Once his dialog has closed: one more villager, the rescue recorded, and home at once.
    eng::Task<> return_to_village();

protected:
    void ready() override;

private:
    ThemeManager& theme_;
};

}  // namespace game
