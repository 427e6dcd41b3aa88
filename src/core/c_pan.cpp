/*
 * Fills the tuning panel from JSON in three steps that can also be entered on their own: load()
 * finds the file, load_file() reads and parses it, and load_json() checks the object and reads its
 * members through the FIELDS table. A step that cannot go on logs a warning and returns false
 * before any member is written. A false result can also mean that the values were read but
 * something in the data drew a complaint.
 */
#include "core/c_pan.hpp"

#include <array>
#include <fstream>
#include <sstream>

#include "core/resource_cache.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "CPan";

// The spellings accepted in the file, matched exactly and with case. Their order here is the order
// in which the warning lists the choices.
constexpr std::array EASE_NAMES{std::pair{TweenEase::EASE_IN, std::string_view{"EASE_IN"}},
                                std::pair{TweenEase::EASE_OUT, std::string_view{"EASE_OUT"}},
                                std::pair{TweenEase::EASE_IN_OUT, std::string_view{"EASE_IN_OUT"}},
                                std::pair{TweenEase::EASE_OUT_IN, std::string_view{"EASE_OUT_IN"}}};

// A transition without a row here cannot be chosen from the file.
constexpr std::array TRANS_NAMES{std::pair{TweenTrans::LINEAR, std::string_view{"LINEAR"}},
                                 std::pair{TweenTrans::SINE, std::string_view{"SINE"}},
                                 std::pair{TweenTrans::QUAD, std::string_view{"QUAD"}},
                                 std::pair{TweenTrans::CUBIC, std::string_view{"CUBIC"}},
                                 std::pair{TweenTrans::QUART, std::string_view{"QUART"}},
                                 std::pair{TweenTrans::QUINT, std::string_view{"QUINT"}},
                                 std::pair{TweenTrans::EXPO, std::string_view{"EXPO"}},
                                 std::pair{TweenTrans::CIRC, std::string_view{"CIRC"}},
                                 std::pair{TweenTrans::BACK, std::string_view{"BACK"}},
                                 std::pair{TweenTrans::ELASTIC, std::string_view{"ELASTIC"}},
                                 std::pair{TweenTrans::BOUNCE, std::string_view{"BOUNCE"}}};

// Returns an empty string on success and otherwise the text of the complaint, leaving the target
// as it was. "EASE_IN" sets the value, while "ease_in" or the number 3 gives "should be one of
// EASE_IN, EASE_OUT, EASE_IN_OUT, EASE_OUT_IN".
template <class Enum, std::size_t N>
std::string read_enum_name(Enum& out, const Json& value,
                           const std::array<std::pair<Enum, std::string_view>, N>& names) {
    // A value that is not a string skips the search and ends in the same complaint as an unknown
    // name.
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& [kind, name] : names) {
            if (name == text) {
                out = kind;
                return {};
            }
        }
    }
    std::string choices;
    // The separator is added only once something is in the list, so the first name has no comma
    // before it.
    for (const auto& entry : names) choices += (choices.empty() ? "" : ", ") + std::string(entry.second);
    return "should be one of " + choices;
}

// Ties the template to one member and one name table, giving FIELDS a plain function to point at
// where a member pointer would not know the names.
std::string read_dim_easing(CPan& pan, const Json& value) {
    return read_enum_name(pan.ui_dim_easing, value, EASE_NAMES);
}
std::string read_dim_trans(CPan& pan, const Json& value) {
    return read_enum_name(pan.ui_dim_trans, value, TRANS_NAMES);
}

using Field = JsonField<CPan>;
// Lower bounds for the rows of FIELDS; dev_mode and the two named settings carry none.
constexpr double NON_NEGATIVE = 0.0;
constexpr double AT_LEAST_ONE = 1.0;

// In the order the file lists them. Durations, heights, speeds and amounts are never negative; step
// counts divide durations and opacities, so they are at least 1.
const std::array<Field, 29> FIELDS{{
    {"dev_mode", &CPan::dev_mode},
    {"hero_move_limit_duration", &CPan::hero_move_limit_duration, NON_NEGATIVE},
    {"hero_hold_repeat_delay", &CPan::hero_hold_repeat_delay, NON_NEGATIVE},
    {"hero_move_tween_duration", &CPan::hero_move_tween_duration, NON_NEGATIVE},
    {"hero_idle_delay_duration", &CPan::hero_idle_delay_duration, NON_NEGATIVE},
    {"hero_idle_anim_fps", &CPan::hero_idle_anim_fps, NON_NEGATIVE},
    {"enemy_actor_move_tween_duration", &CPan::enemy_actor_move_tween_duration, NON_NEGATIVE},
    {"enemy_actor_move_delay_duration", &CPan::enemy_actor_move_delay_duration, NON_NEGATIVE},
    {"torchlight_consumed_per_step", &CPan::torchlight_consumed_per_step, NON_NEGATIVE},
    {"torchlight_given_by_torch", &CPan::torchlight_given_by_torch, NON_NEGATIVE},
    {"torchlight_consumed_per_rest_step", &CPan::torchlight_consumed_per_rest_step, NON_NEGATIVE},
    {"health_restored_per_rest_step", &CPan::health_restored_per_rest_step, NON_NEGATIVE},
    {"overlay_woosh_duration", &CPan::overlay_woosh_duration, NON_NEGATIVE},
    {"overlay_woosh_height", &CPan::overlay_woosh_height, NON_NEGATIVE},
    {"animator_anim_steps", &CPan::animator_anim_steps, AT_LEAST_ONE},
    {"animator_fade_steps", &CPan::animator_fade_steps, AT_LEAST_ONE},
    {"overlay_message_reveal_speed", &CPan::overlay_message_reveal_speed, NON_NEGATIVE},
    {"interactive_popup_woosh_duration", &CPan::interactive_popup_woosh_duration, NON_NEGATIVE},
    {"interactive_popup_woosh_height", &CPan::interactive_popup_woosh_height, NON_NEGATIVE},
    {"default_full_screen_fade_duration", &CPan::default_full_screen_fade_duration, NON_NEGATIVE},
    {"ui_dim_duration", &CPan::ui_dim_duration, NON_NEGATIVE},
    {"ui_dim_easing", &read_dim_easing},
    {"ui_dim_trans", &read_dim_trans},
    {"turn_speed", &CPan::turn_speed, NON_NEGATIVE},
    {"battle_start_delay_duration", &CPan::battle_start_delay_duration, NON_NEGATIVE},
    {"battle_end_delay_duration", &CPan::battle_end_delay_duration, NON_NEGATIVE},
    {"effect_aura_duration_slow", &CPan::effect_aura_duration_slow, NON_NEGATIVE},
    {"effect_aura_duration_medium", &CPan::effect_aura_duration_medium, NON_NEGATIVE},
    {"effect_aura_duration_fast", &CPan::effect_aura_duration_fast, NON_NEGATIVE},
}};

// Fixed in code: a value for one of these in the file is a mistake worth a warning, not a setting.
constexpr std::array<std::string_view, 6> FIXED_FIELDS{"common_chest_rare_pool_weight",  "rare_chest_rare_pool_weight",
                                                       "common_chest_perfect_threshold", "common_chest_fine_threshold",
                                                       "rare_chest_perfect_threshold",   "disabled_item_slots"};

}  // namespace

bool CPan::load_json(const Json& data) {
    constexpr std::string_view source = "c_pan";
    // Checked first, because the lookups by key below need an object.
    if (!data.is_object()) {
        eng::log_warn(LOG,
                      fmt::format("{}: the panel is not a JSON object; every tuning value keeps its default", source));
        return false;
    }
    bool clean = true;
    // A fixed field costs the clean result but does not stop the load: the remaining settings are
    // still read.
    for (auto fixed : FIXED_FIELDS) {
        if (data.contains(fixed)) {
            eng::log_warn(LOG,
                          fmt::format("{}: field \"{}\" is fixed in code; the file's value is ignored", source, fixed));
            clean = false;
        }
    }
    // The fixed names are passed as keys to skip, since the loop above has already warned about
    // them.
    const JsonReadOptions options{.subsystem = LOG, .source = source, .warn_missing = true, .skip_keys = FIXED_FIELDS};
    // The read stands left of the && on purpose: with the operands swapped, one fixed field in the
    // file would short-circuit the expression and no setting would be read at all.
    return read_json_fields<CPan>(*this, data, FIELDS, options) && clean;
}

bool CPan::load_file(const std::filesystem::path& file) {
    // Binary mode hands the parser the bytes as they are stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        eng::log_warn(LOG, fmt::format("cannot read {}; every tuning value keeps its default", file.string()));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so broken text comes back as a discarded value. An
    // empty file ends up there too, because empty text is not valid JSON.
    Json data = Json::parse(text.str(), nullptr, false);
    if (data.is_discarded()) {
        eng::log_warn(LOG, fmt::format("{} is not valid JSON; every tuning value keeps its default", file.string()));
        return false;
    }
    return load_json(data);
}

bool CPan::load(const ResourceCache& cache) {
    // Nothing is opened when the path does not resolve; the panel stays usable with the values it
    // already has.
    auto file = cache.resolve(RESOURCE_PATH);
    if (!file) {
        eng::log_warn(LOG, "the tuning panel is missing; every tuning value keeps its default");
        return false;
    }
    return load_file(*file);
}

}  // namespace game
