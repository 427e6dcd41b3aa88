#pragma once
// The tuning panel: every timing, step count and amount the designers tune, in one place. Readers take
// the fields directly at the moment they need them (only dev_mode changes at run time, from the debug
// panel). The values live in res/Config/c_pan.json; the in-code values below are the fallbacks used
// when the file, or one of its fields, cannot be read.
#include <filesystem>
#include <string_view>

#include "core/json_fields.hpp"

namespace game {

class ResourceCache;

// Easing and curve of a property animation, as the interface dimming names them. The tween layer maps
// these onto its own kinds.
enum class TweenEase { EASE_IN, EASE_OUT, EASE_IN_OUT, EASE_OUT_IN };
enum class TweenTrans { LINEAR, SINE, QUAD, CUBIC, QUART, QUINT, EXPO, CIRC, BACK, ELASTIC, BOUNCE };

class CPan {
public:
    static constexpr std::string_view RESOURCE_PATH = "Config/c_pan";

    // Developer mode: enemies start no battles on contact, hero steps have no cooldown and burn no light.
    bool dev_mode = false;

    // Actor movement: hero (seconds, frames per second)
    double hero_move_limit_duration = 0.18;  // cooldown between two hero steps
    double hero_hold_repeat_delay = 0.25;    // repeat delay while a direction is held
    double hero_move_tween_duration = 0.12;  // length of the step animation
    double hero_idle_delay_duration = 4.0;   // delay before the idle animation
    double hero_idle_anim_fps = 4.0;

    // Actor movement: enemy (seconds)
    double enemy_actor_move_tween_duration = 0.12;  // also the delay before the alert pop-up hides
    double enemy_actor_move_delay_duration = 0.06;

    // Chest loot. Fixed here and read by nothing yet: no loot rule uses pool weights or quality thresholds.
    static constexpr double common_chest_rare_pool_weight = 0.1;
    static constexpr double rare_chest_rare_pool_weight = 0.6;
    static constexpr double common_chest_perfect_threshold = 1.0;
    static constexpr double common_chest_fine_threshold = 16.0;
    static constexpr double rare_chest_perfect_threshold = 15.0;

    // Side bar: bag slots disabled when the run figures are reset and when a save lacks the figure.
    static constexpr int disabled_item_slots = 0;

    // Dungeon: torchlight and resting
    double torchlight_consumed_per_step = 0.5;
    double torchlight_given_by_torch = 15.0;
    double torchlight_consumed_per_rest_step = 1.0;
    int health_restored_per_rest_step = 1;

    // Interface animation (seconds, pixels, steps)
    double overlay_woosh_duration = 0.3;
    double overlay_woosh_height = 48.0;
    int animator_anim_steps = 4;                // equal time steps of a stepped animation; at least 1
    int animator_fade_steps = 4;                // stepped fades snap opacity to multiples of 1 / this; at least 1
    double overlay_message_reveal_speed = 1.0;  // fraction of a dialog page revealed per second
    double interactive_popup_woosh_duration = 0.2;
    double interactive_popup_woosh_height = 24.0;  // also how far an overlay rises as it slides out
    double default_full_screen_fade_duration = 0.5;
    double ui_dim_duration = 0.4;
    TweenEase ui_dim_easing = TweenEase::EASE_OUT;
    TweenTrans ui_dim_trans = TweenTrans::SINE;

    // Battle timing (seconds)
    double turn_speed = 0.5;  // the turn wait before a battle's first frame; the run holder's speed after
    double battle_start_delay_duration = 0.5;
    double battle_end_delay_duration = 1.0;
    double effect_aura_duration_slow = 1.0;    // effect queue pause at speed 1.0
    double effect_aura_duration_medium = 0.5;  // at speed 0.5
    double effect_aura_duration_fast = 0.1;    // at speed 0.1

    // Takes every tuning field from a parsed panel object. Fields that are missing, of the wrong type
    // or out of range keep their current values, each with a warning naming it; so do fields that are
    // fixed in code. Returns true when nothing was reported.
    bool load_json(const Json& data);
    // Reads and parses the file first; an unreadable or malformed file leaves every field as it was.
    bool load_file(const std::filesystem::path& file);
    // The shipped panel, found through the resource registry.
    bool load(const ResourceCache& cache);
};

}  // namespace game
