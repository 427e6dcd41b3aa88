#pragma once
// The narrow view the fighters and the light have of the run holder, the progress record, the two
// progression services and the sound manager, installed with the other combat services.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Character;

// The run holder's and the progress record's figures these rules read and bump, the two progression
// services they notify, and the sound manager. The Game forwards them to GameManager, GameProgress,
// QuestManager, AchievementManager and AudioManager.
class CombatRunHooks {
public:
    virtual ~CombatRunHooks() = default;

    virtual Character* hero() = 0;                     // GameManager.hero
    virtual int speed_per_extra_strike() const = 0;    // GameManager.speed_per_extra_strike
    virtual bool steps_spend_light() const = 0;        // neither the village nor a special room is shown
    virtual int current_floor() const = 0;             // GameProgress.v1_current_floor
    virtual bool tutorial_floor_complete() const = 0;  // GameProgress.tutorial_floor_complete
    virtual void add_damage_dealt(int amount) = 0;     // GameProgress.damage_dealt_this_run
    virtual void add_damage_taken(int amount) = 0;     // GameProgress.damage_taken_this_run
    virtual void add_steps_taken(int amount) = 0;      // GameProgress.steps_taken_this_run
    virtual bool showed_low_light_enemies_warning() const = 0;
    virtual void set_showed_low_light_enemies_warning(bool shown) = 0;
    virtual bool accept_quest(std::string_view quest_id) = 0;  // QuestManager.accept_quest
    virtual void check_bleed_stacks(int stacks) = 0;           // AchievementManager.check_bleed_stacks
    virtual void play_sfx(std::string_view slot) = 0;          // AudioManager.play_sfx: "block", "hurt"
};

// Holds the figures itself and records every call; stands in until the Game forwards the real
// services, and lets tests set the floor, the screen and the quest answer.
class RunHooksStandIn final : public CombatRunHooks {
public:
    Character* hero_character = nullptr;
    int extra_strike_speed = 10;
    bool light_is_spent = true;
    int floor = 1;
    bool tutorial_complete = true;
    std::int64_t damage_dealt_this_run = 0;
    std::int64_t damage_taken_this_run = 0;
    std::int64_t steps_taken_this_run = 0;
    bool low_light_warning_shown = false;
    bool quest_accepted = true;  // the answer accept_quest gives
    std::vector<std::string> accepted_quests;
    std::vector<int> bleed_checks;
    std::vector<std::string> sounds;

    Character* hero() override { return hero_character; }
    int speed_per_extra_strike() const override { return extra_strike_speed; }
    bool steps_spend_light() const override { return light_is_spent; }
    int current_floor() const override { return floor; }
    bool tutorial_floor_complete() const override { return tutorial_complete; }
    void add_damage_dealt(int amount) override { damage_dealt_this_run += amount; }
    void add_damage_taken(int amount) override { damage_taken_this_run += amount; }
    void add_steps_taken(int amount) override { steps_taken_this_run += amount; }
    bool showed_low_light_enemies_warning() const override { return low_light_warning_shown; }
    void set_showed_low_light_enemies_warning(bool shown) override { low_light_warning_shown = shown; }
    bool accept_quest(std::string_view quest_id) override {
        accepted_quests.emplace_back(quest_id);
        return quest_accepted;
    }
    void check_bleed_stacks(int stacks) override { bleed_checks.push_back(stacks); }
    void play_sfx(std::string_view slot) override { sounds.emplace_back(slot); }
};


}  // namespace game
