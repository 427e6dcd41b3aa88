// The LOG window: the event log's entries, and the quest log's five rows with their order, the
// completion of a quest, the window focus and the fly-out's reward lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/quest_manager.hpp"
#include "core/reward_keys.hpp"
#include "engine/label.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/translation.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/logs/event_log.hpp"
#include "hud/logs/quest_log.hpp"
#include "hud/logs/quest_reward_lines.hpp"
#include "hud/logs/quest_row.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;
using Window = GlobalEnums::MainUIwindow;

namespace {

struct LogWorld : SideBarWorld {
    QuestLog* log = place<QuestLog>("UI/LogPanel/log_panel");

    // Past the tutorial, so the board offers standard quests.
    LogWorld() {
        progress().tutorial_floor_complete = true;
        game().quest_manager().new_run();
    }

    QuestManager& quests() { return game().quest_manager(); }
    // The rows top to bottom: a quest's id, or "-" for an empty row.
    std::vector<std::string> describe() {
        std::vector<std::string> out;
        for (QuestRow* row : log->rows()) out.push_back(row->quest_id.empty() ? "-" : row->quest_id);
        return out;
    }
    // Takes every quest of the run off the log, and gives the id of a main quest and of standard ones.
    void clear_log() {
        for (const std::string& id : quests().get_active_quests())
            quests().find_quest(id)->status = QuestStatus::AVAILABLE;
        bus().quests_cleared.emit();
    }
    std::string main_quest() {
        for (const QuestRecord& q : quests().quests())
            if (q.is_main()) return q.id;
        return {};
    }
    // The board's offer first (those the manager accepts), then the other standard quests.
    std::vector<std::string> standard_quests() {
        std::vector<std::string> out = quests().get_available_quests();
        for (const QuestRecord& q : quests().quests())
            if (!q.is_main() && std::find(out.begin(), out.end(), q.id) == out.end()) out.push_back(q.id);
        return out;
    }
    // Accepted as the board does; past the manager's own limit, or for a quest already on its list,
    // made active and announced directly.
    void activate(const std::string& id) {
        if (quests().accept_quest(id)) return;
        quests().find_quest(id)->status = QuestStatus::ACTIVE;
        bus().quest_accepted.emit(id);
    }
};

}  // namespace

TEST(EventLog, EachEventIsAnEntryUnderItsOwnDivider) {
    SideBarWorld w;
    auto* log = w.place<EventLog>("UI/Log/log_test_label");
    ASSERT_NE(log, nullptr);
    w.bus().log_event.emit("Battle started against a [color=#C9D7E1]Goblin[/color]");
    w.bus().log_event.emit("Defeated a [color=#C9D7E1]Goblin[/color]");
    const std::string d = EventLog::DIVIDER;
    EXPECT_EQ(log->text()->text(), d + "\nBattle started against a [color=#C9D7E1]Goblin[/color]\n" + d +
                                       "\nDefeated a [color=#C9D7E1]Goblin[/color]\n");
    w.bus().clear_log.emit();
    EXPECT_EQ(log->text()->text(), "");
}

TEST(QuestLog, TheMainQuestStandsOnTopAndEmptyRowsAtTheBottom) {
    LogWorld w;
    ASSERT_NE(w.log, nullptr);
    w.clear_log();
    EXPECT_EQ(w.describe(), (std::vector<std::string>{"-", "-", "-", "-", "-"}));
    const std::string main = w.main_quest();
    const std::vector<std::string> standard = w.standard_quests();
    ASSERT_FALSE(main.empty());
    ASSERT_GE(standard.size(), 5u);

    w.activate(standard[0]);
    w.activate(main);
    EXPECT_EQ(w.describe(), (std::vector<std::string>{main, standard[0], "-", "-", "-"}));
    EXPECT_EQ(w.log->row_for(main)->quest_type, "main");
    EXPECT_EQ(w.log->row_for(main)->quest_name(), w.quests().get_quest_strings(main).title);

    for (int i = 1; i < 5; ++i) w.activate(standard[static_cast<std::size_t>(i)]);
    EXPECT_EQ(w.describe().size(), 5u);
    EXPECT_TRUE(w.driver->console().contains("Cannot add quest " + standard[4] + " - maximum quest slots reached"));
}

TEST(QuestLog, ACompletedRowPlaysItsEndAndGoesWithTheRebuild) {
    LogWorld w;
    w.clear_log();
    const std::vector<std::string> standard = w.standard_quests();
    w.activate(standard[0]);
    w.activate(standard[1]);
    QuestRow* done = w.log->row_for(standard[0]);
    ASSERT_NE(done, nullptr);

    w.quests().find_quest(standard[0])->status = QuestStatus::COMPLETED;
    w.bus().quest_completed.emit(standard[0]);
    EXPECT_EQ(done->focus_mode(), eng::FocusMode::NONE);
    EXPECT_TRUE(done->completed()->is_visible());
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("quest_complete_animation_finished"); }, 5.0));
    EXPECT_EQ(w.driver->count("quest_complete_animation_finished"), 1u);
    EXPECT_EQ(w.describe(), (std::vector<std::string>{standard[1], "-", "-", "-", "-"}));
    w.driver->run_for(0.5);  // the freed row is gone, and nothing it ran comes back
    EXPECT_EQ(w.driver->count("quest_complete_animation_finished"), 1u);
}

TEST(QuestLog, FocusGoesToTheFirstRowAndAnEmptyLogHasNone) {
    LogWorld w;
    w.clear_log();
    w.bus().main_ui_window_focus.emit(Window::LOG);  // no quest row to keep the focus in
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::WINDOW);
    for (QuestRow* row : w.log->rows()) EXPECT_FALSE(row->has_focus());

    const std::string quest = w.standard_quests()[0];
    w.activate(quest);
    w.bus().main_ui_window_focus.emit(Window::LOG);
    QuestRow* row = w.log->row_for(quest);
    EXPECT_TRUE(row->has_focus());
    EXPECT_TRUE(w.log->quest_flyout()->is_visible());
    EXPECT_EQ(w.log->flyout_label("Title")->text(), w.quests().get_quest_strings(quest).title);

    w.bus().main_ui_window_focus.emit(Window::DUNGEON);
    EXPECT_FALSE(row->has_focus());
    EXPECT_EQ(row->focus_mode(), eng::FocusMode::NONE);
    EXPECT_FALSE(w.log->quest_flyout()->is_visible());
}

TEST(QuestRewardLines, OneLinePerKindInTheTablesOrder) {
    namespace k = reward_key;
    Dict rewards = Dict::object();
    rewards[std::string(k::UNLOCK_ITEM_POOL)] = "Pool_RARE_weapons";
    rewards[std::string(k::GOLD)] = 25;
    const QuestRewardLines lines = describe_quest_rewards(rewards);
    EXPECT_EQ(lines.text, eng::tr("quest_reward_gold", {{"n", "25"}, {"gold", eng::tr("stat_gold")}}) + "\n" +
                              eng::tr("reward_unlock", {{"thing", eng::tr("reward_item_rare")}}));
    EXPECT_EQ(lines.picture, "UI/LogPanel/assets/reward_item.png");
    EXPECT_TRUE(lines.unlock_note);
}
