#pragma once
// The batch battle tester, a developer screen for balancing: a chosen enemy on its floor against a
// fresh hero carrying a chosen set of items, fought a chosen number of times on the live battle
// screen beside the side bar, with the wins of each side counted. While a batch runs the game is in
// test mode (no save, no analytics); the mode ends with the batch, also a cancelled one.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/enemy_roster.hpp"
#include "devtools/battle_batch.hpp"
#include "engine/control.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

namespace eng {
class Button;
class Label;
class LineEdit;
}  // namespace eng

namespace game {

class FramePanel;
class Game;
class SceneCatalogue;
class ThemeManager;

struct TestItemSet {
    std::string_view name;
    std::vector<std::string_view> items;  // file names under the imported items; repeats carry repeats
};

struct TestEnemy {
    std::string_view name;
    std::string_view class_name;  // the enemy kind's class name ("Goblin_Shadow")
    int level;
};

class BattleTestingTools final : public eng::Control {
public:
    static constexpr std::string_view SCENE = "Utilities/BattleTestingTools/battle_testing_tools";
    static constexpr std::string_view SIDE_BAR_SCENE = "UI/SideBar/side_bar";
    static constexpr std::string_view ITEM_FOLDER = "Inventory/Items/Imported/";
    static constexpr int BAG_SLOTS_OPENED_PER_FIGHT = 2;
    static constexpr int MIN_FIGHTS = 1;
    static constexpr int MAX_FIGHTS = 1000;
    static constexpr int DEFAULT_FIGHTS = 10;
    static constexpr eng::Vec2 OPTIONS_POSITION{24, 24};
    static constexpr float OPTION_WIDTH = 420;
    static constexpr float OPTION_HEIGHT = 48;
    static constexpr int FONT_SIZE = 24;

    static std::span<const TestItemSet> item_sets();
    static std::span<const TestEnemy> enemies();

    BattleTestingTools(Game& game, ThemeManager& theme, const SceneCatalogue& scenes);
    ~BattleTestingTools() override;
    const char* type_name() const override { return "BattleTestingTools"; }

    void ready() override;
    void exit_tree() override;

    // What the lists and the number field hold; the buttons cycle through the lists.
    void select_item_set(std::size_t index);
    void select_enemy(std::size_t index);
    void set_fight_count(int count);
    std::size_t item_set() const { return item_set_; }
    std::size_t enemy() const { return enemy_; }
    int fight_count() const;

    // The start button.
    void on_start_button_pressed();

    const BatchTallies& tallies() const { return tallies_; }
    int fights_remaining() const { return fights_remaining_; }
    bool is_running_batch() const { return is_running_batch_; }
    std::string results_text() const;

private:
    eng::Button* add_option_button(eng::Control& parent, std::string_view name);
    void show_choices();
    void show_tallies();
    FightSetup chosen_fight() const;
    void end_batch();
    eng::Task<> launch_fight(std::uint64_t batch);
    eng::Task<> on_fight_finished(std::uint64_t batch);

    Game& game_;
    ThemeManager& theme_;
    const SceneCatalogue& scenes_;
    FramePanel* options_ = nullptr;
    eng::Button* item_set_dropdown_ = nullptr;
    eng::Button* enemy_dropdown_ = nullptr;
    eng::LineEdit* fight_count_spinbox_ = nullptr;
    eng::Button* start_button_ = nullptr;
    eng::Label* results_label_ = nullptr;

    std::size_t item_set_ = 0;
    std::size_t enemy_ = 0;
    BatchTallies tallies_;
    int fights_remaining_ = 0;
    bool is_running_batch_ = false;
    bool in_test_mode_ = false;      // a batch of ours holds the game's test mode
    std::uint64_t batch_ = 0;        // a new batch makes the waits of the one before stale
    eng::Connection finished_link_;  // the one wait for the running fight's end
};

}  // namespace game
