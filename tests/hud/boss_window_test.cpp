// The BOSS window: the floor track's numbers and tones, the boss fly-out, the window focus and
// the fade-in of the frames' contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/enemy_roster.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "engine/texture_rect.hpp"
#include "hud/boss_flyout.hpp"
#include "hud/floor_indicator.hpp"
#include "hud/window_sub_frame.hpp"
#include "hud_world.hpp"

using namespace game;
using hud_test::HudWorld;
using Window = GlobalEnums::MainUIwindow;

namespace {

// Changes the run's state behind the BOSS window and checks what its widgets make of it. The floor
// track follows the progress after a single step, with no signal, while the fly-out reads the
// manager's boss again when a bus signal arrives, so the tests set the state first and emit
// second. The focus test sends window focus signals and compares the panel's lit and background
// states. The fade test samples the transparency frame by frame, and the last test walks the whole
// node tree for picture files.
constexpr eng::Color MAGENTA = FloorIndicator::MAGENTA;
constexpr eng::Color CYAN = FloorIndicator::CYAN;
constexpr eng::Color YELLOW = FloorIndicator::YELLOW;

// The boss is stored before the signal goes out, because listeners look it up in the manager while
// the signal is being handled.
void put_boss(HudWorld& w, EnemyKind kind) {
    w.manager().current_boss_instance = make_enemy(w.game().resources(), kind);
    w.bus().new_boss_generated.emit();
}

}  // namespace

TEST(FloorTrack, ShowsTheGroupOfFiveAndPicksOutTheCurrentFloor) {
    struct Case {
        // The first label is the start of the floor's group of five, floor - (floor - 1) % 5. For
        // floor 14 that is 14 - 3 = 11, and the current floor is the fourth label.
        int floor;
        // Until the tutorial is done the track shows only its first two floors, so the other
        // labels, the boss and the dividers stay hidden.
        bool tutorial_done;
        std::vector<std::string> labels;
        std::vector<eng::Color> colours;  // Floor1 to Floor4, then the boss
        bool rest_shown;                  // Floor3, Floor4, the boss and the dividers
    };
    const Case cases[] = {
        {.floor = 1,
         .tutorial_done = false,
         .labels = {"1", "2", "3", "4"},
         .colours = {YELLOW, MAGENTA, MAGENTA, MAGENTA, CYAN},
         .rest_shown = false},
        {.floor = 3,
         .tutorial_done = true,
         .labels = {"1", "2", "3", "4"},
         .colours = {MAGENTA, MAGENTA, YELLOW, MAGENTA, CYAN},
         .rest_shown = true},
        {.floor = 5,
         .tutorial_done = true,
         .labels = {"1", "2", "3", "4"},
         .colours = {MAGENTA, MAGENTA, MAGENTA, MAGENTA, YELLOW},
         .rest_shown = true},
        {.floor = 6,
         .tutorial_done = true,
         .labels = {"6", "7", "8", "9"},
         .colours = {YELLOW, MAGENTA, MAGENTA, MAGENTA, CYAN},
         .rest_shown = true},
        {.floor = 14,
         .tutorial_done = true,
         .labels = {"11", "12", "13", "14"},
         .colours = {MAGENTA, MAGENTA, MAGENTA, YELLOW, CYAN},
         .rest_shown = true},
    };
    // One world serves all the cases, so each also tests the change from the one before, such as
    // unhiding the rest after the tutorial.
    HudWorld w;
    const FloorIndicator& track = *w.panel->floor_indicator();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "floor " << c.floor);
        w.progress().v1_current_floor = c.floor;
        w.progress().tutorial_floor_complete = c.tutorial_done;
        w.driver->step();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(track.floor_label(i)->text(), c.labels[static_cast<std::size_t>(i)]);
            EXPECT_EQ(track.floor_label(i)->color(), c.colours[static_cast<std::size_t>(i)]) << "Floor" << i + 1;
            EXPECT_TRUE(track.floor_label(i)->is_in_group(FloorIndicator::FLOOR_LABEL_GROUP));
        }
        // The fifth colour belongs to the boss: yellow only when the current floor is the fifth of
        // its group, as on floor 5, otherwise cyan.
        EXPECT_EQ(track.boss()->colour(), c.colours[4]);
        EXPECT_TRUE(track.floor_label(1)->is_visible());
        for (const eng::CanvasItem* rest :
             std::vector<const eng::CanvasItem*>{track.floor_label(2), track.floor_label(3), track.boss(),
                                                 track.divider(0), track.divider(1), track.divider(2)})
            EXPECT_EQ(rest->is_visible(), c.rest_shown) << rest->name();
    }
}

TEST(BossFlyout, ShowsTheCurrentBossAndFollowsANewOne) {
    HudWorld w;
    put_boss(w, EnemyKind::MAGE);
    const BossFlyout& flyout = *w.panel->boss_flyout();
    // Compares text keys and not translated words, so the result does not depend on the language.
    const auto expect_boss = [&](const char* name, const char* description, const char* sheet) {
        EXPECT_EQ(flyout.title()->text_key(), name);
        EXPECT_EQ(flyout.description()->text_key(), description);
        // Ends the lambda early if there are no frames, since the next line would dereference
        // null.
        ASSERT_NE(flyout.map_idle()->frames(), nullptr);
        EXPECT_EQ(flyout.map_idle()->frames()->texture_path(), sheet);
    };
    expect_boss("enemy_mage_name", "enemy_mage_desc", "UI/Assets/CharacterArt/Spritesheets/mage_sprite_frames.png");

    // A fly-out entering the tree reads the boss and starts its picture.
    auto fresh = std::make_unique<BossFlyout>(w.game());
    // The tree takes over ownership here and "added" only points into it. The cast is sound
    // because the object was made as a BossFlyout just above.
    BossFlyout* added = static_cast<BossFlyout*>(w.driver->root()->add_child(std::move(fresh)));
    // No signal is sent after it was added, so the title can only come from reading the boss on
    // entering the tree.
    EXPECT_EQ(added->title()->text_key(), "enemy_mage_name");
    EXPECT_TRUE(added->map_idle()->is_playing());
    added->queue_free();

    // Set behind the fly-out's back, the boss shows on the next focus or hover report.
    w.manager().current_boss_instance = make_enemy(w.game().resources(), EnemyKind::LAST_QUEEN);
    w.bus().boss_flyout_hovered.emit(0);
    expect_boss("enemy_last_queen_name", "enemy_last_queen_desc",
                "UI/Assets/CharacterArt/Spritesheets/last_queen_sprite_frames.png");
    w.manager().current_boss_instance = make_enemy(w.game().resources(), EnemyKind::KNIGHT_COMMANDER);
    // The focus goes to LOG, not to the boss window, which shows that a focus report for another
    // window refreshes the boss too.
    w.bus().main_ui_window_focus.emit(Window::LOG);
    expect_boss("enemy_knight_commander_name", "enemy_knight_commander_desc",
                "UI/Assets/CharacterArt/Spritesheets/knight_commander_spriteframes.png");
    EXPECT_TRUE(flyout.map_idle()->is_playing()) << "a new boss keeps the picture playing";
}

TEST(BossWindowFocus, TheBossWindowLightsThePanelAndFocusesTheFloorTrackAnyOtherPutsItBack) {
    // A new world for each pass, so no focus, hover or fly-out state is carried from one tutorial
    // setting to the other.
    for (const bool tutorial_done : {true, false}) {
        SCOPED_TRACE(tutorial_done ? "tutorial done" : "tutorial floor");
        HudWorld w;
        w.progress().tutorial_floor_complete = tutorial_done;
        put_boss(w, EnemyKind::MAGE);
        WindowSubFrame& floor = *w.panel->floor_container();
        WindowSubFrame& minimap = *w.panel->minimap_container();
        w.driver->step();
        // Drops the events of the setup, so the hover count below covers only what the focus on
        // BOSS causes.
        w.driver->clear_events();
        // The map window has the attention at first: the panel starts in the background state.
        EXPECT_EQ(w.theme->state_of(*w.panel), "inactive");

        w.bus().main_ui_window_focus.emit(Window::BOSS);
        EXPECT_EQ(w.theme->state_of(*w.panel), "active");
        EXPECT_TRUE(floor.has_focus());
        EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::WINDOW);
        EXPECT_EQ(floor.theme_type_variation(), WindowSubFrame::ACTIVE_VARIATION);
        EXPECT_EQ(floor.frame_picture(), WindowSubFrame::ACTIVE_PICTURE);
        // Both frames can take the focus while the window is active, though only the floor frame
        // has been given it.
        for (WindowSubFrame* f : {&floor, &minimap}) {
            EXPECT_EQ(f->focus_mode(), eng::FocusMode::ALL);
            EXPECT_EQ(f->mouse_filter(), eng::MouseFilter::PASS);
        }
        // The boss fly-out opens with its footer only once the tutorial floor is done.
        EXPECT_EQ(floor.flyout()->is_visible(), tutorial_done);
        EXPECT_TRUE(floor.footer()->is_visible());
        // Opening the fly-out reports itself once. On the tutorial floor it stays closed and no
        // report may be sent.
        EXPECT_EQ(w.driver->count("boss_flyout_hovered"), tutorial_done ? 1u : 0u);
        EXPECT_EQ(w.theme->state_of(*floor.flyout()), "active");

        w.bus().main_ui_window_focus.emit(Window::CHARACTER);
        EXPECT_EQ(w.theme->state_of(*w.panel), "inactive");
        EXPECT_FALSE(floor.has_focus());
        EXPECT_FALSE(floor.flyout()->is_visible());
        EXPECT_EQ(floor.theme_type_variation(), WindowSubFrame::VARIATION);
        // Back in the background neither frame may take the focus, so keyboard movement cannot
        // land in a window that is not active.
        for (WindowSubFrame* f : {&floor, &minimap}) {
            EXPECT_EQ(f->focus_mode(), eng::FocusMode::NONE);
            EXPECT_EQ(f->mouse_filter(), eng::MouseFilter::STOP);
        }

        // In the background, hovering a frame opens its fly-out without the footer.
        minimap.mouse_entered.emit();
        // The minimap's fly-out opens in both passes, whereas the floor frame's still waits for
        // the tutorial, as the last check shows.
        EXPECT_TRUE(minimap.flyout()->is_visible());
        EXPECT_FALSE(minimap.footer()->is_visible());
        minimap.mouse_exited.emit();
        EXPECT_FALSE(minimap.flyout()->is_visible());
        EXPECT_TRUE(minimap.footer()->is_visible());
        floor.mouse_entered.emit();
        EXPECT_EQ(floor.flyout()->is_visible(), tutorial_done);
    }
}

TEST(BossWindowFade, TheFramesHideAndFadeInInQuarterStepsFromTransparentEachTime) {
    HudWorld w;
    WindowSubFrame* frames[] = {w.panel->floor_container(), w.panel->minimap_container()};
    // Hiding takes effect during the signal itself, so no step is needed before the check.
    w.bus().set_character_panel_info_visible.emit(false);
    for (WindowSubFrame* f : frames) EXPECT_FALSE(f->is_visible());

    // The first round is broken off in the middle and the second starts straight after, so a fade
    // begun over a running one is tested too.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first fade" : "again at once, from transparent");
        w.bus().set_character_panel_info_visible.emit(true);
        std::vector<float> seen;
        for (WindowSubFrame* f : frames) {
            EXPECT_TRUE(f->is_visible());
            // Transparent at once, before any frame has run. Otherwise the old alpha would flash
            // up when the fade starts again.
            EXPECT_EQ(f->modulate().a, 0.0f);
        }
        for (int frame = 0; frame < 40; ++frame) {
            w.driver->step();
            const float a = frames[0]->modulate().a;
            // The two frames must fade in step, so watching the first one is enough for the list.
            EXPECT_EQ(frames[1]->modulate().a, a);
            // Notes a value only when it differs from the last, so 40 frames shrink to the
            // distinct steps in their order.
            if (seen.empty() || seen.back() != a) seen.push_back(a);
            if (round == 0 && frame == 10) break;  // half way, then start over
        }
        if (round == 1) {
            // The steps are quarters, which a float holds exactly, so plain equality is enough. A
            // leftover of the first fade would show as an extra or misplaced value.
            EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
            EXPECT_EQ(frames[0]->modulate().a, 1.0f);
        }
    }
}

TEST(BossWindowArt, EveryPictureThePanelNamesIsInTheResources) {
    HudWorld w;
    w.generate(17, 3);
    const std::filesystem::path res = ResourceCache::default_res_root();
    // These three are added by name, so they are checked even if no node happens to hold them at
    // the moment.
    std::vector<std::string> paths{WindowSubFrame::PICTURE, WindowSubFrame::ACTIVE_PICTURE, MiniMapPanel::PICTURE};
    // A stack of nodes still to visit, used instead of recursion. Visibility is not asked, so
    // pictures in hidden fly-outs are checked too.
    std::vector<const eng::Node*> todo{w.panel};
    while (!todo.empty()) {
        const eng::Node* n = todo.back();
        todo.pop_back();
        if (const auto* picture = dynamic_cast<const eng::TextureRect*>(n)) paths.push_back(picture->texture_path());
        for (const auto& child : n->children()) todo.push_back(child.get());
    }
    // More than 294 paths are required, so a walk that found almost nothing cannot pass for lack
    // of anything to check.
    ASSERT_GT(paths.size(), 49u * 6);
    // EXPECT carries on after a failure, so one run lists each missing file.
    for (const std::string& p : paths) EXPECT_TRUE(std::filesystem::exists(res / p)) << p;
}
