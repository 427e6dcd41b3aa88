#pragma once
// Light is the run's clock: one amount between 0 and 75 that the hero burns step by step and that
// torches, consumables, the bonfire, events and abilities give back. The amount falls into four tiers;
// a change of tier is announced and recalculates the hero (bright light doubles its max armor,
// darkness lets enemies take their Darkness buff). The first darkness of a save warns the player once.
//
// The amount is held in millionths so that sums of fractional costs are exact: sixteen minus ten steps
// of 0.1 is exactly 15 and reads LOW, not a hair above it.
#include <cstdint>
#include <string>

#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

// Ordered from dark to bright: "LOW or darker" is a comparison with LOW.
enum class TorchlightTier : int { NONE = 0, LOW = 1, NORMAL = 2, HIGH = 3 };

class TorchlightManager : public eng::Object {
public:
    using TorchlightTier = game::TorchlightTier;

    static constexpr int TIER_LOW_CROUTONS = 15;   // top of LOW (one crouton per torch-meter segment)
    static constexpr int TIER_HIGH_CROUTONS = 60;  // top of NORMAL, and what reset() sets
    static constexpr double MAX_TORCHLIGHT = 75.0;
    static constexpr std::string_view DAWN_TABLET_ITEM = "item_dawn_tablet_name";
    static constexpr std::string_view TORCH_QUEST = "tutorial_quest_torch";

    // Reaches the hero, the run's figures, the bus and the tuning panel through the installed combat
    // services at each call.
    TorchlightManager() = default;

    double current_torchlight() const;
    double max_torchlight() const { return MAX_TORCHLIGHT; }
    // The last tier computed. The starting 75 is not tiered until the first change, so it reads NORMAL.
    TorchlightTier current_tier() const { return current_tier_; }
    TorchlightTier get_current_tier() const { return current_tier_; }
    // The amount rounded to the nearest whole number (halves up), within 0 .. 75.
    int get_lit_croutons() const;

    // A direct write (a new run before the tutorial is complete, the low-light debug key): no event, no
    // tier check; the tier stays as it was until the next change. Held within 0 .. 75 like every other
    // change, since the darkness tint and the hero's light read the amount as a share of the meter. A
    // non-finite amount is refused.
    void set_current_torchlight(double amount);

    // The hero took `amount` steps: counted always; one step's light is spent unless the village or a
    // special room is shown.
    void record_move(int amount);
    // Spends one step's light (the tuning panel's cost per step).
    void consume_torchlight();
    // Spends light; halved while the hero carries the dawn tablet; never below 0. Nothing at all happens
    // in developer mode. A negative or non-finite cost is refused with a warning.
    void consume_torchlight(double used_torchlight);
    // Gives light (negative takes it), within 0 .. 75; never halved.
    void add_torchlight(double amount);
    // Back to 60.
    void reset();

    // The translated tier name; "torch_tier_unknown" for a value outside the four.
    static std::string get_tier_label(TorchlightTier tier);
    // NONE at 0 or less, LOW up to 15, NORMAL up to 60, HIGH above.
    static TorchlightTier tier_for_value(double value);

private:
    static std::int64_t to_units(double amount);
    static TorchlightTier tier_for_units(std::int64_t units);
    // Starts the tier check without waiting for it, then announces the amount.
    void apply_torchlight_change();
    eng::Task<void> check_tier_change();

    std::int64_t units_ = 75'000'000;
    TorchlightTier current_tier_ = TorchlightTier::NORMAL;
};

}  // namespace game
