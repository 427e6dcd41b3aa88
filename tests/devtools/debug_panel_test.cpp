// The debug panel and the debug read-out on the main game screen: their keys in and out of their
// states, the read-out's values a frame after they change, and every button of the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "core/wallet.hpp"
#include "devtools/debug_info.hpp"
#include "devtools/debug_panel.hpp"
#include "devtools/floor_skip.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/button.hpp"
#include "engine/label.hpp"
#include "floor/master_grid_manager.hpp"
#include "ui/widgets/screen_effect_canvas.hpp"

namespace {

using Kind = game::GlobalEnums::ConsumableItem;

struct DebugWorld : dungeon_test::ScreenWorld {
    game::DebugPanel* panel = nullptr;
    game::DebugInfo* info = nullptr;

    DebugWorld() : ScreenWorld({}, {.recording_audio = true}) {
        enter(true);
        EXPECT_TRUE(driver->run_until([&] { return driver->saw("village_screen_loaded"); }, 10.0));
        panel = dynamic_cast<game::DebugPanel*>(screen()->find_child("DebugPanel"));
        info = dynamic_cast<game::DebugInfo*>(screen()->find_child("DebugInfo"));
        driver->clear_events();
    }
    int select_sounds() {
        int n = 0;
        for (const auto& c : dynamic_cast<game::RecordingAudio&>(game().audio()).calls())
            n += c.args == "select_button";
        return n;
    }
    void press(std::string_view button) {
        panel->button(button)->activate();
        driver->step();
    }
    int count(Kind kind) { return manager().hero->consumable_inventory->get_item_count(kind); }
};

TEST(DebugKeys, EachKeyShowsAndHidesItsWidget) {
    DebugWorld w;
    ASSERT_NE(w.panel, nullptr);
    ASSERT_NE(w.info, nullptr);
    EXPECT_FALSE(w.panel->shown());
    EXPECT_FALSE(w.info->is_visible());
    const int sounds = w.select_sounds();
    w.driver->tap("debug_panel");
    w.driver->step();
    EXPECT_TRUE(w.panel->shown());
    EXPECT_FALSE(w.info->is_visible());
    auto* gamestate = dynamic_cast<eng::Label*>(w.panel->find_child("GamestateLabel"));
    ASSERT_NE(gamestate, nullptr);
    EXPECT_EQ(gamestate->text(), fmt::format("Gamestate: {}", static_cast<int>(w.manager().state.current_state())));
    w.driver->tap("debug_panel");
    w.driver->step();
    EXPECT_FALSE(w.panel->shown());
    EXPECT_EQ(w.select_sounds(), sounds + 2);

    w.driver->tap("toggle_debug_info_panel");
    w.driver->step();
    EXPECT_TRUE(w.info->is_visible());
    EXPECT_FALSE(w.panel->shown());
    w.driver->tap("toggle_debug_info_panel");
    w.driver->step();
    EXPECT_FALSE(w.info->is_visible());
}

TEST(DebugInfo, TheReadOutFollowsTheGameAFrameAfterAChange) {
    DebugWorld w;
    w.driver->step();
    EXPECT_EQ(w.info->value("GamestateValue"), "VILLAGE");
    EXPECT_EQ(w.info->value("CurrentScreenValue"), "VILLAGE");
    EXPECT_EQ(w.info->value("SpecialRoomFlagValue"), "false");
    EXPECT_EQ(w.info->value("ESCStateValue"), "NONE");
    EXPECT_EQ(w.info->value("CurrentFloorValue"), game::DebugInfo::FLOOR_BEFORE_CHANGE);
    w.manager().state.set_current_state(game::GameState::State::VENDOR);
    w.manager().in_special_room = true;
    w.progress().lastrun_displayed_stats = true;
    w.driver->step();
    EXPECT_EQ(w.info->value("GamestateValue"), "VENDOR");
    EXPECT_EQ(w.info->value("SpecialRoomFlagValue"), "true");
    EXPECT_EQ(w.info->value("DisplayedDeathStatsValue"), "true");
    w.manager().state.set_current_state(game::GameState::State::EXPLORE);
    w.driver->step();
    EXPECT_EQ(w.info->value("GamestateValue"), "EXPLORE");
    w.game().torchlight().set_current_torchlight(3.0);
    w.driver->step();
    EXPECT_EQ(w.info->value("TorchlightValue"), "3.0");
    w.game().torchlight().set_current_torchlight(2.75);
    w.driver->step();
    EXPECT_EQ(w.info->value("TorchlightValue"), "2.75");

    w.services.floor_events()->roll_floor_config();
    w.bus().floor_config_changed.emit();
    EXPECT_EQ(w.info->value("CurrentFloorValue"), w.services.floor_events()->active_floor_config().debug_id);
}

TEST(DebugPanel, GiftButtonsGiveOneEachUpToTheLimit) {
    DebugWorld w;
    w.press("AddPotionButton");
    w.press("AddKeyButton");
    w.press("AddExtraTorchButton");
    w.press("AddBiscuitButton");
    for (Kind k : {Kind::HEALING_POTION, Kind::BASIC_KEY, Kind::EXTRA_TORCH, Kind::BISCUIT}) EXPECT_EQ(w.count(k), 1);
    EXPECT_EQ(w.driver->count("add_consumable"), 4u);
    w.manager().hero->consumable_inventory->set_item_count(Kind::HEALING_POTION, 99);
    w.press("AddPotionButton");
    EXPECT_EQ(w.count(Kind::HEALING_POTION), 99);
    const auto gold = w.game().wallet().gold();
    w.press("AddGoldButton");
    EXPECT_EQ(w.game().wallet().gold(), gold + 50);
    w.press("WreckHeroButton");
    EXPECT_EQ(w.manager().hero->stats->current_hp, 1);

    // Without a hero the hero's buttons do nothing.
    w.manager().hero.reset();
    w.press("AddPotionButton");
    w.press("WreckHeroButton");
    EXPECT_EQ(w.driver->count("add_consumable"), 5u);
}

TEST(DebugPanel, GoingDownInTheVillageAdvancesTheFloorWithoutClosingTheWipe) {
    DebugWorld w;
    const auto floor = w.progress().v1_current_floor;
    const int seed = w.manager().current_dungeon_seed;
    w.services.floor().master_grid_manager.grid_initialized = true;
    w.press("GoDownStairsButton");
    w.driver->run_for(game::FLOOR_SKIP_WAIT + 0.1);
    EXPECT_EQ(w.progress().v1_current_floor, floor + 1);
    EXPECT_EQ(w.manager().current_dungeon_seed, seed + 1);
    EXPECT_FALSE(w.services.floor().master_grid_manager.grid_initialized);
    EXPECT_TRUE(w.driver->saw("used_stairs"));
    EXPECT_FALSE(w.driver->saw("circle_wipe_in"));
}

TEST(DebugPanel, SignalButtonsFilterAndDeveloperMode) {
    DebugWorld w;
    w.press("UnlockSlotButton");
    w.press("ClaimFinishedQuestsButton");
    w.press("CompleteDebugQuestButton");
    EXPECT_TRUE(w.driver->saw_in_order({"debug_unlock_slots", "claim_another_quest", "complete_debug_quest"}));

    EXPECT_FALSE(w.panel->screen_effect_canvas().is_visible());
    w.press("RetroFilterButton");
    EXPECT_TRUE(w.panel->screen_effect_canvas().is_visible());
    w.press("RetroFilterButton");
    EXPECT_FALSE(w.panel->screen_effect_canvas().is_visible());

    w.press("DevModeButton");
    EXPECT_TRUE(w.game().c_pan().dev_mode);
    w.press("DevModeButton");
    EXPECT_FALSE(w.game().c_pan().dev_mode);
}

TEST(DebugPanel, ClearingSavingAndDeletingProgress) {
    DebugWorld w;
    w.progress().v1_population = 7;
    w.press("ClearProgressButton");
    EXPECT_EQ(w.progress().v1_population, 1);
    w.press("SaveButton");
    w.driver->run_for(1.0);
    const std::filesystem::path save = game::GameProgress::save_path();
    ASSERT_TRUE(std::filesystem::exists(save));
    w.progress().v1_population = 9;
    w.press("DeleteSafeFileButton");
    EXPECT_EQ(w.progress().v1_population, 1);
    EXPECT_FALSE(std::filesystem::exists(save));
}

}  // namespace
