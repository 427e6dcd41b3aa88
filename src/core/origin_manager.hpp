#pragma once
// The origin service: the six origins in their fixed order, the one drawn for the current run, and the
// hand-over of its gift. The run holder's new-run step draws; the class-select screen applies once the
// player confirms a class (a run that never shows that screen, the tutorial floor, draws and never
// applies).
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/origin.hpp"

namespace eng {
class Rng;
}

namespace game {

class Character;
class ResourceCache;
class Wallet;

class OriginManager {
public:
    static constexpr std::array<std::string_view, 6> ORIGIN_PATHS{
        "Characters/Heroes/Origins/Resources/banker",      "Characters/Heroes/Origins/Resources/locksmith",
        "Characters/Heroes/Origins/Resources/alchemist",   "Characters/Heroes/Origins/Resources/baker",
        "Characters/Heroes/Origins/Resources/lamplighter", "Characters/Heroes/Origins/Resources/portal_technition"};

    // Loads the origins. A record that cannot be loaded is an install fault: it is reported as an error
    // and left out of the draw. `hero` gives the run holder's hero when the gift is applied.
    OriginManager(ResourceCache& cache, eng::Rng& rng, Wallet& wallet, std::function<Character*()> hero);

    // In ORIGIN_PATHS order, the missing ones left out.
    std::vector<std::shared_ptr<const Origin>> origins;
    // The origin of the current run; none until the first draw.
    std::shared_ptr<const Origin> current_origin;

    // current_origin := one of `origins`, uniformly from the game's random source. No event.
    void roll_origin();
    // The current origin's gift to the run holder's hero. Without an origin or a hero: a warning and
    // nothing.
    void apply_origin();

private:
    eng::Rng& rng_;
    Wallet& wallet_;
    std::function<Character*()> hero_;
};

}  // namespace game
