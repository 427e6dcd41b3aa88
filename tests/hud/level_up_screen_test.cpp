// The level-up screen's shop of stat bonuses, and the stat read-out a scene may place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/wallet.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/label.hpp"
#include "hud/level/level_up_screen.hpp"
#include "hud/stats/stat_node.hpp"
#include "side_bar_world.hpp"
#include "ui/dialog/option_button.hpp"

using namespace game;
using hud_test::SideBarWorld;

namespace {

// The comparison adds 1 for a match and 0 otherwise, so buffs the hero has from elsewhere don't
// count and the result is the number of bonuses bought here.
int bonus_buffs(const Character& hero) {
    int n = 0;
    for (const Buff& b : hero.buffs) n += b.buff_stats.name == LevelUpScreen::BUFF_NAME;
    return n;
}

}  // namespace

TEST(LevelUpScreen, WithoutPointsTheBonusesAreShutAndLeavingHasTheFocus) {
    SideBarWorld w;
    // Set before the screen is placed, so that it opens with nothing to spend.
    w.progress().v1_sp = 0;
    auto* screen = w.place<LevelUpScreen>(LevelUpScreen::SCENE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(w.manager().state.current_state(), GameState::State::VENDOR);
    for (OptionButton* b : screen->bonus_buttons()) EXPECT_EQ(b->focus_mode(), eng::FocusMode::NONE) << b->name();
    EXPECT_TRUE(screen->exit_button()->has_focus());
}

TEST(LevelUpScreen, OnePointBuysOneBonusAndThenTheBonusesShut) {
    SideBarWorld w;
    w.progress().v1_sp = 1;
    auto* screen = w.place<LevelUpScreen>(LevelUpScreen::SCENE);
    // Read before the purchase, so the check below is on the gain of 5 and doesn't depend on the
    // hero's starting value.
    const int max_hp = w.hero().modified_stats->max_hp;
    EXPECT_TRUE(screen->bonus_buttons()[0]->has_focus());
    screen->bonus_buttons()[0]->activate();
    EXPECT_EQ(w.progress().v1_sp, 0);
    EXPECT_EQ(bonus_buffs(w.hero()), 1);
    EXPECT_EQ(w.hero().modified_stats->max_hp, max_hp + 5);
    // Button 1 was never pressed: the spent point, not the purchase itself, shuts the remaining
    // bonuses.
    EXPECT_EQ(screen->bonus_buttons()[1]->focus_mode(), eng::FocusMode::NONE);
    EXPECT_TRUE(screen->exit_button()->has_focus());

    screen->exit_button()->activate();
    // Leaving takes time. The slide-out has to report its end, within 5 seconds, and one more step
    // runs before the state is checked.
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("woosh_out_finished"); }, 5.0));
    w.driver->step();
    EXPECT_EQ(w.manager().state.current_state(), GameState::State::EXPLORE);
}

// No part of the game asks for it; a scene or a developer tool does, through the bus.
TEST(LevelUpScreen, OpensOnTheOverlayCanvasWhenAskedAndSpendsAPointThere) {
    dungeon_test::ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.progress().v1_sp = 1;
    w.bus().show_level_up_screen.emit();
    // Searched for under the overlay canvas, so a screen opened anywhere else in the tree would
    // give null here.
    auto* screen = SideBarWorld::find<LevelUpScreen>(w.screen()->overlay_canvas());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(w.state(), GameState::State::VENDOR);
    w.driver->run_for(1.0);
    EXPECT_TRUE(screen->bonus_buttons()[0]->has_focus());
    // The tap below goes through the input action to whatever has the focus, unlike activate() on
    // a given button, so the third bonus must take it from the first.
    screen->bonus_buttons()[2]->grab_focus();
    const int max_attack = w.manager().hero->modified_stats->max_attack;
    w.driver->tap("interact");
    EXPECT_EQ(w.progress().v1_sp, 0);
    EXPECT_EQ(bonus_buffs(*w.manager().hero), 1);
    EXPECT_EQ(w.manager().hero->modified_stats->max_attack, max_attack + 1);
    EXPECT_TRUE(screen->exit_button()->has_focus());

    // The screen is freed on leaving, so the raw pointer can't be used to wait for that. The weak
    // token expires along with the screen and can be polled without touching it.
    const std::weak_ptr<void> life = screen->life_token();
    w.driver->tap("interact");
    ASSERT_TRUE(w.driver->run_until([&] { return life.expired(); }, 5.0));
    EXPECT_EQ(w.state(), GameState::State::EXPLORE);
}

TEST(StatNode, ShowsItsStatOrSaysWhatIsWrong) {
    using Type = GlobalEnums::StatType;
    struct Case {
        Type type;
        Dict value;
        const char* shown;
    };
    // Health needs a pair, so [7, 10] reads "7/10" while a bare 7 is a format error. The single
    // stats need a number, so 4 reads "4" and "fast" is a type error.
    const Case cases[] = {
        {.type = Type::COMBINED_HEALTH, .value = Dict::array({7, 10}), .shown = "7/10"},
        {.type = Type::COMBINED_HEALTH, .value = 7, .shown = "HP Err! (FORMAT)"},
        {.type = Type::SPEED, .value = 4, .shown = "4"},
        {.type = Type::SPEED, .value = "fast", .shown = "Val Err! (Type)"},
        {.type = Type::MIN_ATTACK, .value = 2, .shown = "2"},
    };
    SideBarWorld w;
    for (const Case& c : cases) {
        StatNode node(w.bus(), c.type);
        Dict stats = Dict::object();
        stats[to_string(c.type)] = c.value;
        node.show_from(stats);
        EXPECT_EQ(node.stat_label()->text(), c.shown) << to_string(c.type);
    }
    // A stat absent from the dictionary is told apart from one with a bad value: it reads "N/A"
    // and not an error.
    StatNode missing(w.bus(), Type::ARMOR);
    missing.show_from(Dict::object());
    EXPECT_EQ(missing.stat_label()->text(), "N/A");
}
