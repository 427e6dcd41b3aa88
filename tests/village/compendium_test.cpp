// The compendiums as the pause menu opens them: what the item grid shows of a new game's unlocks,
// and how an achievement reads its progress, its completion and its reward.
#include <gtest/gtest.h>

#include "core/achievement_manager.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "engine/label.hpp"
#include "engine/translation.hpp"
#include "title_world.hpp"
#include "village/menus/achievement_compendium.hpp"
#include "village/menus/item_compendium.hpp"

namespace village_test {
namespace {

// Opens the pause menu, presses one of its two compendium buttons and gives the compendium two
// frames to appear. The caller must already be in the village. The result is null when the open
// compendium isn't a T, so `items` has to agree with T and each caller asserts the pointer first.
template <class T>
T* open(TitleWorld& w, bool items) {
    w.driver->tap("esc_menu");
    w.press_focused(items ? w.menu()->compendium_button() : w.menu()->achievements_button());
    w.driver->step(2);
    return dynamic_cast<T*>(w.menu()->open_compendium());
}

TEST(ItemCompendium, ANewGameShowsThePoolItemsLockedAndTheStartingItemsAfterThem) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    w.progress().new_game();
    const game::RewardUnlockManager& unlocks = w.game().reward_unlocks();
    auto* compendium = open<game::ItemCompendium>(w, true);
    ASSERT_NE(compendium, nullptr);
    const auto& paths = compendium->all_item_paths();
    const auto& buttons = compendium->grid_buttons();
    // This stops the test on a mismatch because the loop below uses one index for both lists.
    ASSERT_EQ(paths.size(), buttons.size());
    std::size_t pool_items = 0;
    // The sum is the boundary in the grid: with pools of 3 and 4 items, entries 0 to 6 would
    // belong to the pools and entry 7 would be the first starting item.
    for (const auto& [pool, items] : unlocks.unlock_pools()) pool_items += items.size();
    int first_unlocked = -1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        const bool unlocked = unlocks.is_unlocked(paths[i]);
        EXPECT_EQ(buttons[i]->is_disabled(), !unlocked);
        // Being disabled and refusing focus are separate properties of a button, so a locked entry
        // is checked for both.
        EXPECT_EQ(buttons[i]->focus_mode() == eng::FocusMode::NONE, !unlocked);
        if (!unlocked) {
            EXPECT_EQ(buttons[i]->text(), "?");
        } else if (first_unlocked < 0) {
            // Kept only once, so it ends as the lowest unlocked index; -1 means none was found.
            first_unlocked = static_cast<int>(i);
        }
        if (i < pool_items) {
            EXPECT_FALSE(unlocked) << "a new game has unlocked nothing of the pools";
        }
    }
    EXPECT_GT(paths.size(), pool_items) << "the starting items follow the pools";
    const auto progress = unlocks.get_item_unlock_progress();
    // The count stays at 0 although the starting items are unlocked, so they don't add to this
    // progress.
    EXPECT_EQ(progress.unlocked, 0);
    EXPECT_EQ(compendium->count_label()->text(), "ITEMS UNLOCKED  0/" + std::to_string(progress.total));
    // The first selectable entry has the focus and is described at level 1.
    ASSERT_GE(first_unlocked, 0);
    EXPECT_EQ(compendium->current_index(), first_unlocked);
    EXPECT_TRUE(buttons[first_unlocked]->has_focus());
    // Builds the item from the same path at level 1 to get the name key, which is translated
    // before it is compared with the label.
    std::shared_ptr<game::Item> item = game::make_item(w.game().resources(), paths[first_unlocked], 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(compendium->item_name_label()->text(), eng::tr(item->info.name));
}

TEST(AchievementCompendium, ProgressCompletionAndTheClaimedCountReadAsTheRecordsSay) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    game::AchievementManager& achievements = w.game().achievement_manager();
    // One measured achievement over its target yet not completed (an older save), one completed
    // but not claimed.
    const game::AchievementRecord* over = nullptr;
    const game::AchievementRecord* done = nullptr;
    for (const std::string& id : achievements.get_visible_achievements()) {
        const game::AchievementRecord* r = achievements.find_achievement(id);
        if (r->stat.empty()) continue;
        // The second record must measure a different stat, otherwise raising the stat of `over`
        // below would move the progress of `done` as well.
        if (!over)
            over = r;
        else if (!done && r->stat != over->stat)
            done = r;
    }
    ASSERT_NE(over, nullptr);
    ASSERT_NE(done, nullptr);
    achievements.increment_stat(over->stat, over->target_value + 3);
    // Set after the increment, so this status replaces whatever the increment left. The record
    // then has a stat past its target without being completed.
    achievements.find_achievement(over->id)->status = game::AchievementStatus::IN_PROGRESS;
    achievements.find_achievement(done->id)->status = game::AchievementStatus::COMPLETED;

    auto* compendium = open<game::AchievementCompendium>(w, false);
    ASSERT_NE(compendium, nullptr);
    w.driver->step(2);
    const auto& ids = compendium->visible_ids();
    // Focuses the entry of an id and returns its button. The id must be among the visible ones: an
    // absent id would give an index one past the last button.
    auto show = [&](const std::string& id) {
        const auto at = std::find(ids.begin(), ids.end(), id) - ids.begin();
        compendium->_focus_index(static_cast<int>(at));
        return compendium->grid_buttons()[at];
    };
    show(over->id);
    const std::string target = std::to_string(over->target_value);
    // The shown progress is capped at the target: with a target of 10 the stat was raised by 13,
    // yet the label reads "10 / 10".
    EXPECT_EQ(compendium->progress_label()->text(), target + " / " + target);
    eng::Button* done_entry = show(done->id);
    EXPECT_EQ(compendium->progress_label()->text(), eng::tr("complete"));
    EXPECT_TRUE(done_entry->find_child("DoneLabel", false)->is_inside_tree());
    EXPECT_TRUE(static_cast<eng::Label*>(done_entry->find_child("DoneLabel", false))->is_visible());
    // One achievement is completed here, but the claimed number is still 0 because completing and
    // claiming are different states.
    EXPECT_EQ(compendium->count_label()->text(),
              eng::tr("achievement_count", {{"claimed", "0"}, {"total", std::to_string(ids.size())}}));
    // The ring: up from the first entry is the last.
    compendium->_focus_index(0);
    w.driver->tap("up");
    EXPECT_TRUE(compendium->grid_buttons().back()->has_focus());
}

}  // namespace
}  // namespace village_test
