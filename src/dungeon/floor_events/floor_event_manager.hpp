#pragma once
// The flavoured floors' service: holds the floor configuration in force and changes it when the
// hero descends (a silent roll among the flavours), at the first-time introduction (the tutorial
// floor's configuration) and before the warps to the rescue and boss rooms (the default). The floor
// generator, the floor root, the spawners and the map objects read it while a floor is built.
//
// A new run starts from the default: the configuration of a run's last floor never reaches the next
// run's first floor.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_fields.hpp"
#include "dungeon/floor_events/floor_config.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "engine/object.hpp"

namespace game {

class Game;

class FloorEventManager final : public eng::Object, public FloorRemovalChances {
public:
    static constexpr std::string_view LOG = "FloorEvents";
    // The chance that a roll keeps the default before any flavour is considered.
    static constexpr double USE_DEFAULT_CHANCE = 5.0;
    static constexpr std::array<std::string_view, 5> ALL_CHOICES{
        "FlavoredFloors/Choices/small_goblin_floor",      "FlavoredFloors/Choices/small_room_lots_of_treasure",
        "FlavoredFloors/Choices/small_skeleton_floor",    "FlavoredFloors/Choices/medium_mimic_floor",
        "FlavoredFloors/Choices/huge_floor_shadows_only",
    };
    static constexpr std::string_view TUTORIAL_FLOOR = "FlavoredFloors/Choices/tutorial_floor";
    static constexpr std::string_view EVENT_POOL = "FlavoredFloors/FloorEvents/a_fork_in_the_dark";

    // Loads the flavours from the game's resources and hears the start of every run. Reads the
    // progress record only when it rolls, so it may be built before it. The Game must outlive it.
    explicit FloorEventManager(Game& game);

    const FloorConfig& active_floor_config() const { return *active_; }
    // The resource path of the configuration in force; empty for the default.
    const std::string& active_config_path() const { return active_path_; }

    // Puts a new configuration in force for the next floor built, judged on the floor number now
    // held (the floor being left), and emits floor_config_changed.
    void roll_floor_config();
    // Puts a fresh default in force; emits nothing.
    void reset_to_default();

    // The torches' and gold piles' removal chances of the configuration in force.
    RemovalOverrides removal_overrides() const override {
        return {active_->torch_remove_chance, active_->gold_pile_remove_chance};
    }

    // {"config_path": the configuration in force}; the save file does not hold it yet.
    Json get_save_data() const;
    // The configuration stored at "config_path" when it names one, else the default.
    void load_save_data(const Json& data);

    const std::vector<std::shared_ptr<const FloorEventChoice>>& all_choices() const { return choices_; }
    const FloorEventChoice* tutorial_floor() const { return tutorial_.get(); }
    const FloorEvent* event_pool() const { return event_pool_.get(); }

private:
    void put_in_force(std::shared_ptr<const FloorConfig> config, std::string path);
    void log_applied() const;
    // The first flavour of a shuffled copy that wins its own draw; null when none does.
    const FloorEventChoice* draw_flavour();

    Game& game_;
    std::vector<std::shared_ptr<const FloorEventChoice>> choices_;
    std::shared_ptr<const FloorEventChoice> tutorial_;
    std::shared_ptr<const FloorEvent> event_pool_;
    std::shared_ptr<const FloorConfig> active_;
    std::string active_path_;
};

}  // namespace game
