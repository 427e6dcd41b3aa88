// The village's two windows of its own, opened from the village as the player opens them: the quest
// board that hands quests into the quest log, and the researcher's shop that sells research in steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ability_research_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/wallet.hpp"
#include "engine/button.hpp"
#include "engine/label.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/translation.hpp"
#include "village/quest_board/quest_board_overlay.hpp"
#include "village/quest_board/quest_reward_text.hpp"
#include "village/research/researcher_overlay.hpp"
#include "village_world.hpp"

namespace {

using game::QuestBoardOverlay;
using game::ResearcherOverlay;
using State = game::GameState::State;
using village_test::VillageWorld;

// Counts the recorded play_sfx calls whose argument string equals `slot` exactly. The cast is
// unchecked, so the world must have been built with recording_audio set, as both worlds below are.
// Nothing is reset here: a test either expects a total or compares with an earlier reading.
std::size_t sounds(VillageWorld& w, std::string_view slot) {
    const auto& calls = static_cast<game::RecordingAudio&>(w.game().audio()).calls();
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const game::ServiceCall& c) {
        return c.name == "play_sfx" && c.args == std::string(slot);
    }));
}

// ---- quest board -------------------------------------------------------------------------------------

struct BoardWorld : VillageWorld {
    BoardWorld() : VillageWorld({}, {.recording_audio = true}) {}
    // Walks to the board and uses it, as the player does.
    QuestBoardOverlay* open_board() {
        // The route is counted from the tile where arrive() leaves the hero, so this must be
        // called before the hero has moved.
        walk("left", 4);
        walk("up", 1);
        driver->tap("interact");
        // Half a second lets the window come up before it is looked up. The result is null when no
        // board is open, which is why the tests assert it first.
        driver->run_for(0.5);
        return overlay<QuestBoardOverlay>();
    }
    // The board keeps its four rows when fewer quests are on offer and disables the spare ones, so
    // quest_buttons().size() does not tell how many quests can be taken. The pointers belong to
    // the board; fetch the list again after each accept.
    std::vector<game::QuestRowButton*> enabled_rows(QuestBoardOverlay& board) {
        std::vector<game::QuestRowButton*> rows;
        for (auto* row : board.quest_buttons())
            if (!row->is_disabled()) rows.push_back(row);
        return rows;
    }
};

TEST(QuestBoard, TheBoardHandsTheFocusedQuestToTheQuestLogAndTakesANoteOff) {
    BoardWorld w;
    ASSERT_TRUE(w.arrive(1));
    game::QuestManager& quests = w.game().quest_manager();
    // Read before anything is accepted, as the note count further down is compared with it: 4
    // offered, one taken, 3 notes left.
    const std::size_t offered = quests.get_available_quests().size();
    ASSERT_EQ(offered, 4u);
    QuestBoardOverlay* board = w.open_board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(w.state(), State::VENDOR);
    ASSERT_EQ(board->quest_buttons().size(), 4u);
    // The opening focus is silent and describes the first row.
    EXPECT_TRUE(board->quest_buttons().front()->has_focus());
    EXPECT_EQ(sounds(w, "hover_button"), 0u);
    EXPECT_FALSE(board->label("RewardValue")->text().empty());
    // The id has to be copied now, because accepting the quest changes what the board displays.
    const std::string first = board->displayed_quest_ids().front();
    // Clears the events so that the qboard_update seen below can only come from this press.
    w.driver->clear_events();
    w.driver->tap("interact");
    w.driver->step();
    const auto active = quests.get_active_quests();
    EXPECT_NE(std::find(active.begin(), active.end(), first), active.end());
    EXPECT_TRUE(w.driver->saw("qboard_update"));
    EXPECT_EQ(sounds(w, "select_button"), 1u);
    int notes = 0;
    // Only visible notes are counted. The cast result is used unchecked, so every member of this
    // group has to be a CanvasItem.
    for (eng::Node* n : w.driver->tree().get_nodes_in_group(std::string(game::VillageScreen::QBOARD_GROUP)))
        notes += dynamic_cast<eng::CanvasItem*>(n)->is_visible() ? 1 : 0;
    EXPECT_EQ(notes, static_cast<int>(offered) - 1);
    // Moving the focus now sounds.
    const std::size_t hovers = sounds(w, "hover_button");
    // Compared with a reading taken just before rather than with a fixed total, since accepting
    // the quest has moved the focus in between.
    w.driver->tap("down");
    EXPECT_EQ(sounds(w, "hover_button"), hovers + 1);
    // The exit slides out, saves and gives the village back.
    board->exit_button()->grab_focus();
    w.driver->clear_events();
    w.driver->tap("interact");
    // The exit is animated, so the window is still there for a while after the press; the wait
    // ends when the lookup no longer finds it.
    ASSERT_TRUE(w.driver->run_until([&] { return w.overlay<QuestBoardOverlay>() == nullptr; }, 5.0));
    // The order matters: the save starts only once the window has finished sliding out.
    EXPECT_TRUE(w.driver->saw_in_order({"woosh_out_finished", "save_game_started"}));
    EXPECT_EQ(w.state(), State::EXPLORE);
}

// Accepts are made by calling the board's press handler with a quest id, so the focus seen at the
// end is the one the board chose and not the result of key presses.
TEST(QuestBoard, AcceptingMovesTheFocusToTheRowThatTookItsPlaceOrTheOneAbove) {
    struct Row {
        const char* name;
        std::vector<std::size_t> accepts;  // indexes of enabled rows, pressed in turn
        int focus;                         // the row focused after the last one, -1 the exit
    };
    const Row rows[] = {
        {.name = "second of three", .accepts = {1}, .focus = 1},
        {.name = "last of three", .accepts = {2}, .focus = 1},
        {.name = "the only one", .accepts = {0, 0, 0}, .focus = -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each case needs a world of its own, as accepted quests stay in the quest log and would
        // shrink the next case's offer.
        BoardWorld w;
        ASSERT_TRUE(w.arrive(1));
        // Three quests left on offer: none can refill the board.
        game::QuestManager& quests = w.game().quest_manager();
        // Four quests are on offer on arrival; taking one before the board opens leaves three for
        // four rows.
        ASSERT_TRUE(quests.accept_quest(quests.get_available_quests().front()));
        QuestBoardOverlay* board = w.open_board();
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(w.enabled_rows(*board).size(), 3u);
        ASSERT_EQ(board->quest_buttons().size(), 4u);
        // With three quests the fourth row has nothing to show, so it is there but disabled.
        EXPECT_TRUE(board->quest_buttons()[3]->is_disabled());
        // Up from the first row goes round to the exit.
        EXPECT_EQ(board->quest_buttons()[0]->focus_neighbour(eng::FocusNeighbour::TOP), board->exit_button());
        std::string moved_up;
        for (std::size_t index : row.accepts) {
            // Fetched afresh on each pass because an accept shifts the rows. With accepts {0, 0,
            // 0} the list holds 3, then 2, then 1 enabled rows, and index 0 is valid each time.
            auto enabled = w.enabled_rows(*board);
            ASSERT_LT(index, enabled.size());
            // Remembers the quest below the accepted one, which should move up. Accepting index 1
            // of 3 stores the id of row 2; accepting index 2 of 3 has nothing below it and leaves
            // the string empty.
            if (index + 1 < enabled.size()) moved_up = enabled[index + 1]->quest_id;
            board->_on_quest_button_pressed(enabled[index]->quest_id);
        }
        w.driver->step();
        // A negative focus stands for the exit button, the only place left for the focus once no
        // row can be pressed.
        if (row.focus < 0) {
            EXPECT_TRUE(board->exit_button()->has_focus());
            EXPECT_TRUE(w.enabled_rows(*board).empty());
        } else {
            auto* focused = board->quest_buttons()[static_cast<std::size_t>(row.focus)];
            EXPECT_TRUE(focused->has_focus());
            // Holds for "second of three" only: the quest from row 2 now sits in row 1 and has the
            // focus. In "last of three" the focus goes to the row above, no quest moved up, and
            // there is no id to compare.
            if (row.accepts.front() == 1) {
                EXPECT_EQ(focused->quest_id, moved_up);
            }
        }
    }
}

TEST(QuestBoard, ARefusedAcceptChangesNothingAndARefillJoinsAtTheEnd) {
    BoardWorld w;
    ASSERT_TRUE(w.arrive(1));
    QuestBoardOverlay* board = w.open_board();
    ASSERT_NE(board, nullptr);
    // A copy, so it still shows the old order after the board changes its own list.
    const std::vector<std::string> before = board->displayed_quest_ids();
    // A quest already taken elsewhere is refused.
    ASSERT_TRUE(w.game().quest_manager().accept_quest(before[2]));
    // The quest was taken straight from the quest manager while the board still lists it. The
    // press fails there, sounds the refusal and leaves the quest in its row.
    board->_on_quest_button_pressed(before[2]);
    EXPECT_EQ(sounds(w, "hero_move_fail"), 1u);
    EXPECT_EQ(board->displayed_quest_ids(), before);
    // A fifth standard quest on offer refills the board at its end.
    const std::string refill = w.game().quest_manager().unlock_random_quest();
    // The checks below compare against this id, so an empty one would make them meaningless.
    ASSERT_FALSE(refill.empty());
    board->_on_quest_button_pressed(before[0]);
    // One quest leaves and one joins, so the count is four again. The new one is last and does not
    // take the row of the accepted quest.
    ASSERT_EQ(board->displayed_quest_ids().size(), 4u);
    EXPECT_EQ(board->displayed_quest_ids().back(), refill);
}

TEST(QuestBoard, TheRewardLinesFollowTheTableOrderGoldFirst) {
    struct Row {
        const char* rewards;
        std::vector<std::string> lines;
    };
    // The second case names the pool before the gold, yet the gold line comes first. In the third,
    // "mystery" has no line of its own and is dropped without a trace. In the fourth, a pool that
    // is not recognised falls back to the general wording.
    const Row rows[] = {
        {.rewards = R"({"gold": 500})", .lines = {"500 Gold"}},
        {.rewards = R"({"unlock_item_pool": "Inventory/ItemPools/rare_pool", "gold": 50})",
         .lines = {"50 Gold", "Unlocks a rare item"}},
        {.rewards = R"({"consumable_key": 2, "buff_max_hp": 3, "unlock_slots": 1, "mystery": 4})",
         .lines = {"2 x Basic Key", "+3 Maximum HP", "+1 bag slots"}},
        {.rewards = R"({"unlock_item_pool": "Pools/odd"})", .lines = {"Unlocks new items"}},
    };
    eng::TranslationService& texts = eng::TranslationService::global();
    // The translation service is global and outlives this test, so the locale is remembered here
    // and put back at the end; the expected lines are English.
    const std::string locale = texts.locale();
    ASSERT_TRUE(texts.set_locale("en"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rewards);
        auto lines = game::quest_reward_lines(game::Dict::parse(row.rewards));
        ASSERT_EQ(lines.size(), row.lines.size());
        EXPECT_EQ(lines, row.lines);
    }
    texts.set_locale(locale);
}

// ---- research shop -----------------------------------------------------------------------------------

struct ResearchWorld : VillageWorld {
    ResearchWorld() : VillageWorld({}, {.recording_audio = true}) {}
    // Calls the researcher's interaction directly, without walking to him. He has to be in the
    // village already, so each test sets saved_researcher before it arrives.
    ResearcherOverlay* open_shop() {
        village()->actor("Researcher")->_interact();
        driver->step();
        return overlay<ResearcherOverlay>();
    }
    // Presses the button once and waits slightly longer than the text reveal, so that the texts
    // and the plain and rune shares have reached their final values before the next press or
    // check.
    void press_research(ResearcherOverlay& shop) {
        shop.research_button()->grab_focus();
        driver->tap("interact");
        driver->run_for(ResearcherOverlay::TEXT_REVEAL + 0.05);
    }
};

TEST(ResearchShop, SixPaidStepsCompleteTheResearchAndTheNextPressShowsTheNewTarget) {
    ResearchWorld w;
    w.progress().saved_researcher = true;
    ASSERT_TRUE(w.arrive(2));
    game::AbilityResearchManager& research = w.game().ability_research();
    // Kept because completing the research moves current_research_path() on to another target.
    const std::string target = research.current_research_path();
    ASSERT_FALSE(target.empty());
    // A step costs 5 gold, so six take 30 of these 34 and the remainder cannot pay for a seventh.
    w.game().wallet().add_gold(34);
    const std::int64_t start_gold = w.game().wallet().gold();
    ResearcherOverlay* shop = w.open_shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(w.state(), State::VENDOR);
    EXPECT_EQ(shop->progress_text()->text(), "Progress 0/6");
    EXPECT_DOUBLE_EQ(shop->plain_share(), 0.0);
    for (int i = 0; i < 6; ++i) w.press_research(*shop);
    EXPECT_EQ(w.game().wallet().gold(), start_gold - 30);
    EXPECT_TRUE(research.record_of(target)->unlocked);
    // The manager has already moved on to the next target at 0 steps, while the window goes on
    // showing the finished one as 6/6. The two differ until the next press, so the window's text
    // must not be taken for the manager's progress.
    EXPECT_NE(research.current_research_path(), target);
    EXPECT_EQ(research.current_research_progress(), 0);
    EXPECT_EQ(shop->progress_text()->text(), "Progress 6/6");
    EXPECT_TRUE(shop->bottom_text_message()->is_visible());
    EXPECT_FALSE(shop->bottom_text_cost()->is_visible());
    // The shares follow the steps paid: at 6 of 6 the description is all plain text and no runes
    // are left.
    EXPECT_DOUBLE_EQ(shop->plain_share(), 1.0);
    EXPECT_DOUBLE_EQ(shop->rune_share(), 0.0);
    EXPECT_TRUE(w.driver->saw("ability_unlocked"));
    EXPECT_EQ(sounds(w, "select_button"), 6u);
    // The next press shows the new target at 0 steps, free and silent.
    w.press_research(*shop);
    // Gold and the select sound both stay where they were, which shows that this press only turned
    // the page and bought nothing.
    EXPECT_EQ(w.game().wallet().gold(), start_gold - 30);
    EXPECT_EQ(shop->current_progress(), 0);
    EXPECT_EQ(shop->progress_text()->text(), "Progress 0/6");
    EXPECT_DOUBLE_EQ(shop->plain_share(), 0.0);
    EXPECT_DOUBLE_EQ(shop->rune_share(), 1.0);
    EXPECT_EQ(sounds(w, "select_button"), 6u);
    // 4 gold left: refused.
    w.press_research(*shop);
    EXPECT_EQ(shop->current_progress(), 0);
    EXPECT_EQ(sounds(w, "hero_move_fail"), 1u);
}

TEST(ResearchShop, StepsPaidAreKeptWhenTheShopClosesAndOpensAgain) {
    ResearchWorld w;
    w.progress().saved_researcher = true;
    ASSERT_TRUE(w.arrive(2));
    // Exactly enough for three steps at 5 gold each.
    w.game().wallet().add_gold(15);
    ResearcherOverlay* shop = w.open_shop();
    for (int i = 0; i < 3; ++i) w.press_research(*shop);
    w.driver->clear_events();
    shop->exit_button()->grab_focus();
    w.driver->tap("interact");
    w.driver->step();
    // This window is gone after a single frame, unlike the quest board, which slides out first.
    EXPECT_EQ(w.overlay<ResearcherOverlay>(), nullptr);
    EXPECT_EQ(w.state(), State::EXPLORE);
    EXPECT_TRUE(w.driver->saw("save_game_started"));
    // The old pointer belonged to the closed window and must not be used again, so it is replaced
    // by the new window's.
    shop = w.open_shop();
    ASSERT_NE(shop, nullptr);
    w.driver->run_for(ResearcherOverlay::TEXT_REVEAL + 0.05);
    EXPECT_EQ(shop->progress_text()->text(), "Progress 3/6");
    // 3 of 6 steps give 0.5: half of the text is plain and the other half still runes.
    EXPECT_DOUBLE_EQ(shop->plain_share(), 0.5);
    EXPECT_DOUBLE_EQ(shop->rune_share(), 0.5);
}

TEST(ResearchShop, TheLastTargetCompletedLeavesAllResearchComplete) {
    ResearchWorld w;
    w.progress().saved_researcher = true;
    ASSERT_TRUE(w.arrive(2));
    game::AbilityResearchManager& research = w.game().ability_research();
    // Counts the abilities not yet unlocked. It reads the manager each time, so the loop below
    // sees the effect of each completion.
    auto locked = [&] {
        return std::count_if(research.abilities().begin(), research.abilities().end(),
                             [](const auto& e) { return !e.record.unlocked; });
    };
    while (locked() > 1 && research.has_research_available()) research.complete_research();
    // The loop also stops when nothing can be researched, which keeps it from running forever;
    // this makes sure it stopped because one target was left.
    ASSERT_TRUE(research.has_research_available());
    // Six steps cost 30, so at least 10 gold remain. The refusal at the end therefore cannot come
    // from a lack of gold.
    w.game().wallet().add_gold(40);
    ResearcherOverlay* shop = w.open_shop();
    for (int i = 0; i < 6; ++i) w.press_research(*shop);
    EXPECT_FALSE(research.has_research_available());
    // With no next target the window goes straight to its closing text, where the earlier test
    // still read 6/6, and both the cost and the message are hidden.
    EXPECT_EQ(shop->progress_text()->text(), ResearcherOverlay::ALL_COMPLETE_TEXT);
    EXPECT_FALSE(shop->bottom_text_cost()->is_visible());
    EXPECT_FALSE(shop->bottom_text_message()->is_visible());
    EXPECT_TRUE(shop->title_default()->text().empty());
    EXPECT_TRUE(shop->description_runes()->text().empty());
    // Nothing left to buy: refused, nothing spent.
    const std::int64_t gold = w.game().wallet().gold();
    w.press_research(*shop);
    EXPECT_EQ(w.game().wallet().gold(), gold);
    // One refusal in all: the six paid presses caused none, and the last press caused this one.
    EXPECT_EQ(sounds(w, "hero_move_fail"), 1u);
}

TEST(ResearchShop, TheRemarkComesAfterASecondFadesFiveSecondsLaterAndEndsWithTheWindow) {
    ResearchWorld w;
    w.progress().saved_researcher = true;
    ASSERT_TRUE(w.arrive(2));
    ResearcherOverlay* shop = w.open_shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FLOAT_EQ(shop->message()->modulate().a, 0.0f);
    // Just short of the first second, so the text must still be empty.
    w.driver->run_for(0.9);
    EXPECT_TRUE(shop->message_label()->text().empty());
    w.driver->run_for(0.7);
    // About 1.6 s after the opening the remark has its text and has fully faded in.
    EXPECT_FALSE(shop->message_label()->text().empty());
    EXPECT_FLOAT_EQ(shop->message()->modulate().a, 1.0f);
    const std::string remark = shop->message_label()->text();
    // Which remark comes is not fixed, so the test only asks that it is one of the list.
    EXPECT_TRUE(std::find(ResearcherOverlay::messages.begin(), ResearcherOverlay::messages.end(), remark) !=
                ResearcherOverlay::messages.end());
    w.driver->run_for(4.0);  // 5.6 s from the opening
    EXPECT_FLOAT_EQ(shop->message()->modulate().a, 1.0f);
    // Brings the time to about 7.1 s, past the five seconds the remark stands and its fade. The
    // check allows a small remainder of alpha.
    w.driver->run_for(1.5);
    EXPECT_LT(shop->message()->modulate().a, 0.01f);
    // Closed within its first second, the window leaves nothing pending behind it.
    shop->exit_button()->grab_focus();
    w.driver->tap("interact");
    w.driver->step();
    shop = w.open_shop();
    w.driver->run_for(0.3);
    // Closes at about 0.3 s, before the remark is due, by calling the handler directly.
    shop->_on_exit_button_pressed();
    // Eight seconds outlast the remark's whole course of about 7 s, so anything still pending from
    // the closed window would fire within this wait.
    w.driver->run_for(8.0);
    EXPECT_EQ(w.overlay<ResearcherOverlay>(), nullptr);
    EXPECT_EQ(w.state(), State::EXPLORE);
}

}  // namespace
