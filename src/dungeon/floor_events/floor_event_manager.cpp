/*
 * Keeps one floor configuration in force together with its resource path, and replaces the two
 * only as a pair through put_in_force. A roll starts from the default, may put the tutorial's or a
 * drawn flavour's configuration in its place, and then signals the change. Saving stores the path
 * alone, and loading looks the record up again from it.
 */
#include "dungeon/floor_events/floor_event_manager.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

FloorEventManager::FloorEventManager(Game& game) : game_(game), active_(std::make_shared<FloorConfig>()) {
    ResourceCache& cache = game_.resources();
    for (std::string_view path : ALL_CHOICES) {
        if (auto choice = cache.get<FloorEventChoice>(path))
            choices_.push_back(std::move(choice));
        else
            eng::log_error(LOG, fmt::format("The flavour {} is missing; rolls pass it by", path));
    }
    tutorial_ = cache.get<FloorEventChoice>(TUTORIAL_FLOOR);
    if (!tutorial_) eng::log_error(LOG, "The tutorial floor's flavour is missing; the tutorial is built as default");
    event_pool_ = cache.get<FloorEvent>(EVENT_POOL);
    game_.signal_bus().new_run_initiated.connect([this] { reset_to_default(); }, this);
}

// A null configuration becomes a fresh default with an empty path, so active_ is never null and
// its readers need no test.
void FloorEventManager::put_in_force(std::shared_ptr<const FloorConfig> config, std::string path) {
    if (!config) {
        config = std::make_shared<FloorConfig>();
        path.clear();
    }
    active_ = std::move(config);
    active_path_ = std::move(path);
}

void FloorEventManager::reset_to_default() {
    put_in_force(nullptr, {});
}

void FloorEventManager::log_applied() const {
    eng::log_info(LOG,
                  fmt::format("[FLOOR CONFIG] applying: {} override={}", active_path_, active_->map_size_override));
}

const FloorEventChoice* FloorEventManager::draw_flavour() {
    eng::Rng& rng = game_.rng();
    const auto floor = game_.game_progress().v1_current_floor;
    // The copy is shuffled so that choices_ keeps its loading order. The raw pointer returned
    // below stays valid after the copy is gone, as choices_ shares each record.
    std::vector<std::shared_ptr<const FloorEventChoice>> order = choices_;
    rng.shuffle(order);
    for (const auto& choice : order) {
        eng::log_info(LOG, fmt::format("  considering {} min_floor={} cur={} chance={}", choice->label,
                                       choice->min_floor, floor, choice->chance));
        // A flavour that cannot apply here costs no draw.
        if (!choice->config || floor < choice->min_floor) continue;
        // A draw of 0.07 becomes 7 and wins against a chance of 10; 0.5 becomes 50 and passes to
        // the next flavour. The first win ends the search, so a flavour's real odds also depend on
        // its place in the shuffle.
        if (rng.randf() * 100.0 < choice->chance) return choice.get();
    }
    return nullptr;
}

void FloorEventManager::roll_floor_config() {
    reset_to_default();
    // An unfinished tutorial makes no random draw at all. If no flavour wins further down, the
    // default from the reset above stays in force.
    if (!game_.game_progress().tutorial_floor_complete) {
        if (tutorial_) put_in_force(tutorial_->config, tutorial_->config_path);
        log_applied();
    } else if (game_.rng().randf() * 100.0 < USE_DEFAULT_CHANCE) {
        log_applied();
    } else if (const FloorEventChoice* winner = draw_flavour()) {
        put_in_force(winner->config, winner->config_path);
        log_applied();
    }
    game_.signal_bus().floor_config_changed.emit();
}

Json FloorEventManager::get_save_data() const {
    return Json{{"config_path", active_path_}};
}

void FloorEventManager::load_save_data(const Json& data) {
    std::string path;
    if (auto found = data.find("config_path"); data.is_object() && found != data.end() && found->is_string())
        path = found->get<std::string>();
    // Only a path of the known content is opened; anything else leaves the default.
    auto config =
        !path.empty() && game_.resources().is_known(path) ? game_.resources().get<FloorConfig>(path) : nullptr;
    // The path is kept only when its record was loaded, so the next save cannot store a path that
    // failed.
    put_in_force(config, config ? path : std::string());
}

}  // namespace game
