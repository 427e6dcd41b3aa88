// The run's own screens played through the game driver on the main game screen: the class select
// that opens each run in the village, the death summary that ends it, the reward reveals that
// follow, and the way back to the village.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_arc_screens.hpp"
#include "core/achievement_manager.hpp"
#include "core/character.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/origin_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_keys.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/audio_service.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "hud/bag/item_bag.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "hud/run_arc/class_description.hpp"
#include "hud/run_arc/class_select_screen.hpp"
#include "hud/run_arc/death_summary_overlay.hpp"
#include "hud/run_arc/reward_reveal.hpp"

namespace {

using dungeon_test::ScreenWorld;
using game::ClassSelectScreen;
using game::DeathSummaryOverlay;
using game::RewardReveal;
using State = game::GameState::State;

constexpr const char* FORK = "Inventory/Items/Imported/the_fork";
constexpr const char* KNUCKLES = "Inventory/Items/Imported/brass_knuckles";
constexpr const char* IDOL = "Inventory/Items/Imported/dragon_idol";
// A default unlock: claiming it again unlocks nothing.
constexpr const char* CALTROPS = "Inventory/Items/Imported/caltrops";

// Each test builds one of these and walks it forward in order: to_class_select(), choose_class(),
// optional waiting rewards, then die() and next_reveal(). Every step relies on the state left by
// the one before, so a test asserts each result before going on.
struct RunArcWorld {
    // The recording audio is required, not a convenience: recording() casts the audio service to
    // RecordingAudio by reference, and that cast throws std::bad_cast with any other
    // implementation.
    ScreenWorld w{{}, {.recording_audio = true}};

    eng::Node* canvas() {
        // Looked up afresh on each call instead of being kept, because a delivery can replace the
        // whole main game screen and a stored pointer would then belong to the old one.
        return w.driver->tree().get_first_node_in_group(std::string(game::OverlayCanvasLayer::GROUP));
    }
    // The first overlay of that kind on the canvas that is not on its way out.
    template <class T>
    T* overlay() {
        eng::Node* layer = canvas();
        if (!layer) return nullptr;
        // Only direct children of the layer are searched. An overlay counts as gone from the
        // moment it is queued for deletion, so a wait for "no such overlay" ends before the node
        // is really freed.
        for (const auto& child : layer->children())
            if (auto* found = dynamic_cast<T*>(child.get()); found && !found->is_queued_for_deletion()) return found;
        return nullptr;
    }
    template <class T>
    std::size_t overlays() {
        // Without a canvas the count is 0, which matches overlay() giving null in the same case.
        std::size_t n = 0;
        if (eng::Node* layer = canvas())
            for (const auto& child : layer->children())
                if (dynamic_cast<T*>(child.get()) && !child->is_queued_for_deletion()) ++n;
        return n;
    }
    // Slides lock the input, so an unlocked manager is taken as the sign that the slide is over. A
    // key tapped earlier could be swallowed by the lock.
    bool settled() { return !w.manager().input_locked; }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        // Keeps only the arguments of the play_sfx calls, in the order they were made, so other
        // audio calls cannot disturb an exact comparison of the list.
        for (const auto& call : recording().calls_of("play_sfx")) out.push_back(call.args);
        return out;
    }
    game::RecordingAudio& recording() { return dynamic_cast<game::RecordingAudio&>(w.game().audio()); }

    // Into the village of a run past the tutorial, up to the class select with its slide over.
    ClassSelectScreen* to_class_select() {
        w.enter(true);
        const bool open = w.driver->run_until([&] { return overlay<ClassSelectScreen>() && settled(); }, 20.0);
        // A fatal ASSERT cannot be used in a function that returns a value. A timeout is therefore
        // only recorded here, with the console text, and callers check the returned pointer for
        // null themselves.
        EXPECT_TRUE(open) << w.driver->console().text();
        return overlay<ClassSelectScreen>();
    }
    // Chooses the knight and runs until exploring.
    bool choose_class() {
        return w.choose_class() && w.driver->run_until([&] { return w.state() == State::EXPLORE; }, 5.0);
    }
    // A goal of each kind whose reward unlocks exactly this item.
    void quest_waits(const std::string& id, const char* item) {
        // The whole reward dictionary is replaced, so nothing else the quest would give gets in
        // the way. The id must exist, since the result of the lookup is dereferenced unchecked.
        w.game().quest_manager().find_quest(id)->rewards = game::Dict{{game::reward_key::UNLOCK_ITEM, item}};
        // Pushed straight onto the waiting list without playing the quest through. The order of
        // these calls is the order in which the reveals are expected.
        w.game().quest_manager().unclaimed_quests.push_back(id);
    }
    void achievement_waits(const char* item) {
        auto& achievements = w.game().achievement_manager();
        // The front achievement is looked up again by its id to get a record that can be changed.
        // The test that compares reveal headers reads the title from the same front entry, so both
        // places must keep choosing the same one.
        game::AchievementRecord* record = achievements.find_achievement(achievements.achievements().front().id);
        record->rewards = game::Dict{{game::reward_key::UNLOCK_ITEM, item}};
        achievements.unclaimed_achievements.push_back(record->id);
    }
    // The death sequence of the main game screen up to the open summary.
    DeathSummaryOverlay* die() {
        bool animation_asked = false;
        // The connection is scoped because the handler captures a local by reference: it has to be
        // cut before this function returns, or a later death would write to a dead variable.
        eng::ScopedConnection animation =
            w.bus().play_hero_on_map_death_animation.connect([&] { animation_asked = true; });
        // Saved before the sequence starts, because the summary shows last-run figures. A test
        // that sets steps, kills or the killer must do so before calling die().
        w.game().game_progress().save_lastrun_stats();
        w.manager().state.set_current_state(State::DEAD);
        w.bus().begin_player_death_sequence.emit();
        const bool open = w.driver->run_until(
            [&] {
                // The handler only raises a flag and the answer is sent from here, between driver
                // steps, so "finished" is never emitted from inside the request's own emission.
                // Clearing the flag first gives each request one answer.
                if (animation_asked) {
                    animation_asked = false;
                    w.bus().hero_death_animation_finished.emit();
                }
                // Unlike to_class_select(), this does not wait for settled(): the summary is
                // returned as soon as it stands on the canvas.
                return overlay<DeathSummaryOverlay>() != nullptr;
            },
            20.0);
        EXPECT_TRUE(open) << w.driver->console().text();
        return overlay<DeathSummaryOverlay>();
    }
    // The next reveal, once its slide is over.
    RewardReveal* next_reveal() {
        // The result of the wait is dropped on purpose of the return value: when no reveal comes
        // in time the function gives null, which callers assert against.
        w.driver->run_until([&] { return overlay<RewardReveal>() && settled(); }, 5.0);
        return overlay<RewardReveal>();
    }
    // Claims and closes the reveal shown now, as a player who waits for the item.
    void claim_and_close(RewardReveal* reveal) {
        // The first press claims and the second closes, with the wait for REVEALED and the hold
        // between them. The close is not awaited, so the caller can still read the reveal's item
        // straight afterwards, but not much later.
        w.driver->tap("interact");
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run after a timeout.
        ASSERT_TRUE(w.driver->run_until([&] { return reveal->current_state() == RewardReveal::State::REVEALED; }, 5.0));
        w.driver->run_for(1.6);
        w.driver->tap("interact");
    }
};

// ---- class select ---------------------------------------------------------------------------------

TEST(ClassSelect, OpensOnTheKnightSilentlyAndALockedCardOnlyAnswersWithTheFailureSound) {
    RunArcWorld r;
    ClassSelectScreen* screen = r.to_class_select();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(r.w.state(), State::CLASS_SELECT);
    // Fatal, because the lines below index the buttons and take the front one.
    ASSERT_EQ(screen->class_buttons().size(), ClassSelectScreen::UNLOCKED.size());
    for (std::size_t i = 0; i < screen->class_buttons().size(); ++i) {
        SCOPED_TRACE(i);
        // Exactly one of the two marks shows on each card: the icon on card 0, the lock on all the
        // others.
        EXPECT_EQ(screen->class_buttons()[i]->icon()->is_visible(), i == 0);
        EXPECT_EQ(screen->class_buttons()[i]->locked_mark()->is_visible(), i != 0);
    }
    EXPECT_TRUE(screen->class_buttons().front()->has_focus());
    EXPECT_TRUE(screen->knight_desc()->is_visible());
    EXPECT_FALSE(screen->class_locked()->is_visible());
    EXPECT_EQ(screen->class_buttons().front()->sprite()->modulate(), ClassSelectScreen::YELLOW);
    std::vector<std::string> sounds = r.sounds();
    // Only the hover sound is ruled out, since other sounds may belong to the opening. The focus
    // given to the first card by the screen itself must not sound like a move by the player.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "hover_button"), 0);

    // Dropping the earlier calls lets the next check compare the full list, so a hover sound
    // played twice would fail as well as a missing one.
    r.recording().clear_calls();
    r.w.driver->tap("right");
    EXPECT_TRUE(screen->class_buttons()[1]->has_focus());
    EXPECT_EQ(screen->class_buttons().front()->sprite()->modulate(), ClassSelectScreen::MAGENTA);
    EXPECT_FALSE(screen->knight_desc()->is_visible());
    EXPECT_TRUE(screen->class_locked()->is_visible());
    EXPECT_EQ(r.sounds(), std::vector<std::string>{"hover_button"});

    r.recording().clear_calls();
    r.w.driver->tap("interact");
    // Gives a wrongly accepted choice time to slide the screen out or change the state before the
    // checks that nothing moved.
    r.w.driver->run_for(1.0);
    EXPECT_EQ(r.sounds(), std::vector<std::string>{"hero_move_fail"});
    EXPECT_EQ(r.overlay<ClassSelectScreen>(), screen);
    EXPECT_EQ(r.w.state(), State::CLASS_SELECT);
}

TEST(ClassSelect, ChoosingTheKnightAppliesTheOriginOnceAndStartsExploring) {
    RunArcWorld r;
    ClassSelectScreen* screen = r.to_class_select();
    ASSERT_NE(screen, nullptr);
    // The origin texts fill their placeholders.
    EXPECT_FALSE(screen->origin_name()->text().empty());
    // A brace left in the text would mean a placeholder that was never filled.
    EXPECT_EQ(screen->origin_desc()->text().find('{'), std::string::npos) << screen->origin_desc()->text();
    EXPECT_NE(screen->knight_desc()->field("AttackStatAmount")->text().find('-'), std::string::npos);
    EXPECT_EQ(screen->knight_desc()->field("TorchBuffLabel")->text(), "2x");

    // The locksmith's gift is two keys.
    auto& origins = r.w.game().origin_manager();
    // The origin is swapped after the screen has opened, so the keys counted below can only come
    // from what the choice applies, not from anything done on opening. at() throws if the list has
    // no second origin.
    origins.current_origin = origins.origins.at(1);
    auto& consumables = *r.w.manager().hero->consumable_inventory;
    // Counting first makes the check independent of the starting stock. Starting from 1 key, one
    // application gives 3, while applying the gift twice would give 5.
    const int keys = consumables.get_item_count(game::GlobalEnums::ConsumableItem::BASIC_KEY);
    r.w.driver->clear_events();
    // A second press during the slide-out chooses nothing more.
    r.w.driver->tap("interact");
    r.w.driver->tap("interact");
    ASSERT_TRUE(r.w.driver->run_until([&] { return !r.overlay<ClassSelectScreen>(); }, 5.0));
    // Runs on after the screen has gone, so that a late effect of the second press would still
    // reach the counts below.
    r.w.driver->run_for(1.0);
    EXPECT_EQ(r.w.state(), State::EXPLORE);
    EXPECT_EQ(consumables.get_item_count(game::GlobalEnums::ConsumableItem::BASIC_KEY), keys + 2);
    EXPECT_EQ(r.w.driver->count("set_character_panel_info_visible"), 1u);
    // The character panel is filled only once the slide-out has ended, so the two signals must
    // come in this order.
    EXPECT_TRUE(r.w.driver->saw_in_order({"woosh_out_finished", "set_character_panel_info_visible"}));
}

// ---- death summary and reward reveals --------------------------------------------------------------

TEST(DeathSummary, ShowsTheLastRunsFiguresAndTheCarriedItemsAndSavesItsBeingSeen) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    auto& hero = *r.w.manager().hero;
    hero.inventory->try_add_item(game::make_item(r.w.game().resources(), CALTROPS, 1));
    auto& progress = r.w.game().game_progress();
    // These are the figures of the run still going on. They are set before die() so that saving
    // the last run picks them up.
    progress.steps_taken_this_run = 41;
    progress.total_kills_this_run = 3;
    progress.latest_killer = "enemy_goblin_name";
    DeathSummaryOverlay* summary = r.die();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(r.w.manager().current_screen(), game::Screen::DEATH);
    EXPECT_EQ(r.w.state(), State::DEAD);
    EXPECT_TRUE(progress.lastrun_displayed_stats);
    // The expected texts are built after die(), when the last-run fields are already saved. Both
    // health labels are compared with the maximum: a dead hero's current health would read 0, and
    // the summary is not meant to show that.
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"StepsLabel", "41"},
        {"KillsLabel", "3"},
        {"FloorsLabel", std::to_string(progress.lastrun_v1_current_floor)},
        {"CurrentHealth", std::to_string(progress.lastrun_hero_max_hp)},
        {"MaxHealth", std::to_string(progress.lastrun_hero_max_hp)},
        {"LabelMaxAttack", std::to_string(progress.lastrun_hero_max_attack)},
        {"DeathSummaryLabel", eng::tr(DeathSummaryOverlay::LEAD_TEXT) + " " + eng::tr("enemy_goblin_name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Fatal, because the label found by name is dereferenced on the next line.
        ASSERT_NE(summary->figure(c.label), nullptr);
        EXPECT_EQ(summary->figure(c.label)->text(), c.text);
    }
    // The side bar's bag shows what was carried.
    game::ItemBag* bag = summary->item_bag();
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(bag->slot(0)->has_item());
    EXPECT_EQ(bag->slot(0)->item()->info.resource_path, CALTROPS);
    // One item was added, so the second slot has to be empty. This would catch an item being shown
    // twice.
    EXPECT_FALSE(bag->slot(1)->has_item());
}

TEST(DeathSummary, TwoQuestsAndAnAchievementAreRevealedQuestsFirstAndTheVillageComesAfterTheThird) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    r.quest_waits("goblin_slayer", KNUCKLES);
    r.quest_waits("skeleton_bane", FORK);
    r.achievement_waits(IDOL);
    ASSERT_NE(r.die(), nullptr);
    // Cleared after the death, so the counts at the end cover only the delivery that closing the
    // summary starts.
    r.w.driver->clear_events();
    r.w.driver->tap("interact");

    const std::vector<std::string> headers{
        eng::tr(r.w.game().quest_manager().find_quest("goblin_slayer")->title),
        eng::tr(r.w.game().quest_manager().find_quest("skeleton_bane")->title),
        eng::tr(r.w.game().achievement_manager().achievements().front().title),
    };
    // Lines up by index with the headers above: 0 and 1 are the quests in the order they were
    // queued, and 2 is the achievement.
    const std::vector<const char*> items{KNUCKLES, FORK, IDOL};
    for (std::size_t i = 0; i < headers.size(); ++i) {
        SCOPED_TRACE(i);
        RewardReveal* reveal = r.next_reveal();
        ASSERT_NE(reveal, nullptr) << r.w.driver->console().text();
        // Reveals are shown one after another, never stacked, so the count leaves out the previous
        // one that is already on its way out.
        EXPECT_EQ(r.overlays<RewardReveal>(), 1u);
        EXPECT_EQ(reveal->header_label()->text(), headers[i]);
        EXPECT_EQ(reveal->is_achievement_reward(), i == 2);
        // The state stays DEAD through the reveals; no village yet.
        EXPECT_EQ(r.w.state(), State::DEAD);
        EXPECT_FALSE(r.w.driver->saw("load_village_screen"));
        r.claim_and_close(reveal);
        ASSERT_NE(reveal->item(), nullptr);
        EXPECT_EQ(reveal->item()->info.resource_path, items[i]);
        // Holds for the next reveal as well as for none at all, so the same wait serves the last
        // round. The old pointer is only compared here, not dereferenced.
        ASSERT_TRUE(r.w.driver->run_until([&] { return r.overlay<RewardReveal>() != reveal; }, 5.0));
    }
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.w.driver->saw("village_screen_loaded"); }, 5.0));
    // The signal follows each of the three closes, including the last, while the end of the
    // delivery is announced once for the whole queue.
    EXPECT_EQ(r.w.driver->count("claim_another_quest"), 3u);
    EXPECT_EQ(r.w.driver->count("reward_delivery_finished"), 1u);
    EXPECT_TRUE(r.w.driver->saw_in_order(
        {"reward_delivery_finished", "load_village_screen", "full_screen_fade_out_requested"}));
    EXPECT_EQ(r.w.manager().current_screen(), game::Screen::VILLAGE);
    // The next run's class select follows the village's wipe.
    EXPECT_TRUE(r.w.driver->run_until([&] { return r.overlay<ClassSelectScreen>() != nullptr; }, 10.0));
}

TEST(RewardReveal, TwoQuickPressesClaimOnceAndAClaimThatUnlocksNothingShowsNoItem) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    r.quest_waits("goblin_slayer", KNUCKLES);
    // Already unlocked: this claim unlocks no item, and the card must not show the one before.
    r.w.game().reward_unlocks().unlock_item(CALTROPS);
    r.quest_waits("skeleton_bane", CALTROPS);
    ASSERT_NE(r.die(), nullptr);
    r.w.driver->tap("interact");

    RewardReveal* first = r.next_reveal();
    ASSERT_NE(first, nullptr);
    r.w.driver->clear_events();
    r.w.driver->tap("interact");
    r.w.driver->tap("interact");
    // The second press falls into the animation and must neither claim again nor close the reveal.
    EXPECT_EQ(first->current_state(), RewardReveal::State::ANIMATING);
    // Long enough for a doubled claim to surface, yet the events were cleared just before the
    // presses, so one claim must give a count of 1 for both signals.
    r.w.driver->run_for(0.1);
    EXPECT_EQ(r.w.driver->count("quest_claimed"), 1u);
    EXPECT_EQ(r.w.driver->count("item_unlocked"), 1u);
    ASSERT_TRUE(r.w.driver->run_until([&] { return first->current_state() == RewardReveal::State::REVEALED; }, 5.0));
    // Read now: the first reveal frees itself once it has closed.
    const std::shared_ptr<game::Item> first_item = first->item();
    ASSERT_NE(first_item, nullptr);
    EXPECT_EQ(first->item_card()->item(), first_item);
    r.w.driver->tap("interact");  // during the hold: closes before the cover has faded
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.overlay<RewardReveal>() != first; }, 5.0));

    RewardReveal* second = r.next_reveal();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    r.claim_and_close(second);
    // The claim went through but unlocked nothing, so there is no item and the label takes the
    // place of the card and the image. The hidden card must not keep the first reveal's item
    // either.
    EXPECT_EQ(second->item(), nullptr);
    EXPECT_TRUE(second->no_item_label()->is_visible());
    EXPECT_FALSE(second->item_card()->is_visible());
    EXPECT_NE(second->item_card()->item(), first_item);
    EXPECT_FALSE(second->reward_image()->is_visible());
    EXPECT_TRUE(r.w.driver->run_until([&] { return r.w.driver->saw("reward_delivery_finished"); }, 5.0));
}

TEST(RewardReveal, DuringARunItHoldsMessageUntilTheLastCloseAndOneWithNothingWaitingFreesItselfUnseen) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    // Nothing waits: the reveal goes as it enters, announces nothing and never slides in.
    r.w.driver->clear_events();
    r.recording().clear_calls();
    // add_child hands back a plain node and the static_cast is unchecked, so the scene path has to
    // be that of a reveal.
    auto* empty =
        static_cast<RewardReveal*>(r.canvas()->add_child(r.w.services.scenes().instantiate(app::REWARD_REVEAL_SCENE)));
    // Checked before any driver step, which shows that the reveal gives up while entering the
    // tree. The pointer must not be used after the next run, when the node may be freed.
    EXPECT_TRUE(empty->is_queued_for_deletion());
    r.w.driver->run_for(0.5);
    EXPECT_FALSE(r.w.driver->saw("claim_another_quest"));
    EXPECT_TRUE(r.sounds().empty());
    EXPECT_EQ(r.w.state(), State::EXPLORE);

    // The developer panel's claim during a run.
    r.quest_waits("goblin_slayer", KNUCKLES);
    // Starts the delivery directly, with no death before it. That is why the state goes to MESSAGE
    // here instead of staying DEAD as it does after the summary.
    r.w.game().reward_unlocks().start_reward_queue_delivery();
    RewardReveal* reveal = r.next_reveal();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(r.w.state(), State::MESSAGE);
    r.claim_and_close(reveal);
    // This signal was shown to be absent above, so seeing it now can only come from closing this
    // reveal. EXPLORE must be back by then.
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.w.driver->saw("claim_another_quest"); }, 5.0));
    EXPECT_EQ(r.w.state(), State::EXPLORE);
    EXPECT_TRUE(r.w.game().reward_unlocks().is_unlocked(KNUCKLES));
}

TEST(DeathSummary, TheDeliveryWaitsForTheRunResetAndGoesOnWhenTheSummaryIsGoneEarly) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    // The second round catches anything left over from the first: a continuation still connected
    // would run twice and make the counts below 2 instead of 1.
    for (int death = 0; death < 2; ++death) {
        SCOPED_TRACE(death);
        DeathSummaryOverlay* summary = r.die();
        ASSERT_NE(summary, nullptr);
        r.w.driver->clear_events();
        // Called directly, twice, so that the input lock cannot hide a doubled close. The reset
        // and the delivery must still start once.
        summary->_on_close_button_pressed();
        summary->_on_close_button_pressed();
        // Whatever frees the overlay at once, the player still gets home.
        summary->parent()->remove_child(summary);
        ASSERT_TRUE(r.w.driver->run_until([&] { return r.w.driver->saw("village_screen_loaded"); }, 10.0))
            << r.w.driver->console().text();
        // The reset came first; the four continuations ran once each.
        EXPECT_TRUE(r.w.driver->saw_in_order({"new_run_initiated", "reward_delivery_finished", "rebuild_item_bag",
                                              "quests_cleared", "load_village_screen"}));
        EXPECT_EQ(r.w.driver->count("new_run_initiated"), 1u);
        EXPECT_EQ(r.w.driver->count("reward_delivery_finished"), 1u);
        EXPECT_EQ(r.w.driver->count("quests_cleared"), 1u);
        EXPECT_EQ(r.w.driver->count("load_village_screen"), 1u);
        EXPECT_EQ(r.w.manager().current_screen(), game::Screen::VILLAGE);
        // The reset has to leave the hero at full health, or the next run would begin with a dead
        // one.
        EXPECT_EQ(r.w.manager().hero->stats->current_hp, r.w.manager().hero->stats->max_hp);
        // Brings the world back to where the loop began, with the class select open and settled,
        // so the next death starts from a run under way.
        ASSERT_TRUE(r.w.driver->run_until([&] { return r.overlay<ClassSelectScreen>() && r.settled(); }, 10.0));
        ASSERT_TRUE(r.choose_class());
    }
}

TEST(DeathSummary, BeforeTheTutorialFloorIsCompleteTheDeliveryEndsInTheTutorialDungeonAgain) {
    RunArcWorld r;
    r.w.enter(false);
    ASSERT_TRUE(r.w.until_explore()) << r.w.driver->console().text();
    // Kept only to compare addresses: the delivery replaces this screen, so the pointer must not
    // be dereferenced afterwards.
    game::MainGameScreen* before = r.w.screen();
    ASSERT_NE(r.die(), nullptr);
    r.w.driver->clear_events();
    r.w.driver->tap("interact");
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.w.driver->saw("reward_delivery_finished"); }, 5.0));
    EXPECT_NE(r.w.screen(), before);
    EXPECT_FALSE(r.w.driver->saw("load_village_screen"));
    EXPECT_TRUE(r.w.driver->saw("full_screen_fade_out_requested"));
    // The new screen opens on the tutorial floor.
    EXPECT_TRUE(r.w.driver->run_until([&] { return r.w.lit_floor() && r.w.lit_floor()->floor_complete(); }, 60.0));
    EXPECT_EQ(r.w.manager().current_screen(), game::Screen::DUNGEON);
}

TEST(RunArc, ARunGoesFromTheClassSelectThroughADeathAndTheSummaryBackToTheVillage) {
    RunArcWorld r;
    ASSERT_NE(r.to_class_select(), nullptr);
    ASSERT_TRUE(r.choose_class());
    r.w.bus().load_dungeon_screen.emit();
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.w.lit_floor() && r.w.lit_floor()->floor_complete(); }, 60.0));
    ASSERT_TRUE(r.w.until_explore());
    r.quest_waits("goblin_slayer", KNUCKLES);
    ASSERT_NE(r.die(), nullptr);
    r.w.driver->clear_events();
    r.w.driver->tap("interact");
    RewardReveal* reveal = r.next_reveal();
    ASSERT_NE(reveal, nullptr);
    r.claim_and_close(reveal);
    ASSERT_TRUE(r.w.driver->run_until([&] { return r.overlay<ClassSelectScreen>() && r.settled(); }, 15.0))
        << r.w.driver->console().text();
    // Home in the village, uncovered, with the next run's class to choose.
    EXPECT_EQ(r.w.manager().current_screen(), game::Screen::VILLAGE);
    // The cover hides the village only when it is both visible in the tree and not fully
    // transparent, so either a hidden cover or an alpha of 0 passes.
    EXPECT_FALSE(r.w.screen()->fade()->cover().is_visible_in_tree() &&
                 r.w.screen()->fade()->cover().modulate().a > 0.0f);
    // The run that ended was in the dungeon, so this shows that the reset put the floor counter
    // back to the first floor.
    EXPECT_EQ(r.w.game().game_progress().v1_current_floor, 1);
    ASSERT_TRUE(r.choose_class());
    EXPECT_EQ(r.w.driver->console().count(eng::LogLevel::ERROR), 0u) << r.w.driver->console().text();
}

}  // namespace
