// The music's low-pass as the rest of the game drives it: states, transitions and callers, heard
// through the mixer the way the sound card would pull it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "audio_rig.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"

using namespace audio_rig;
using game::AudioManager;
using game::GameState;
using game::MusicTrack;
using State = GameState::State;

namespace {

// The gain of the mixer's two-pole low-pass at `hz` with the cut-off at `cutoff`.
double butterworth(double hz, double cutoff) {
    // At the cut-off itself the gain is 1 / sqrt(2), about 0.707. The title tone at 600 Hz passes
    // an 800 Hz cut-off at about 0.872, since 0.75^4 is 0.316, and a 200 Hz one at about 0.110,
    // since 3^4 is 81.
    return 1.0 / std::sqrt(1.0 + std::pow(hz / cutoff, 4.0));
}

// Runs `frames` frames and checks that the cut-off moved in a straight line from `from` to `to`,
// frame by frame, in the manager and in the mixer alike, and then stays.
void expect_glide(AudioRig& rig, double from, double to, int frames) {
    // Counting starts at 1 because the first frame after the cause already moves the cut-off one
    // step: from 0 to 800 over 60 frames it stands at 13.33 Hz after frame 1. A failed ASSERT
    // leaves this helper only, so the calling test goes on.
    for (int f = 1; f <= frames; ++f) {
        rig.run_frames(1);
        const double expected = from + (to - from) * f / frames;
        ASSERT_NEAR(rig.audio().music_cutoff_hz(), expected, 1e-6) << "frame " << f << " of " << frames;
        ASSERT_NEAR(rig.mixer().lowpass_cutoff("Music"), expected, 0.01) << "frame " << f << " of " << frames;
    }
    // Three more frames catch a glide that overshoots or goes on moving. The comparison is exact,
    // so the last step has to land on the target and not just near it.
    rig.run_frames(3);
    EXPECT_EQ(rig.audio().music_cutoff_hz(), to);
}

// The title tone's level over the last half second of `sound`.
double title_level(const std::vector<float>& sound) {
    // The samples are interleaved stereo, so half their number is the count of frames. The sound
    // must last at least half a second, or the unsigned start of the window wraps around.
    const std::size_t frames = sound.size() / 2;
    return tone_level(sound, TestTones::TITLE_HZ, frames - RATE / 2, frames);
}

}  // namespace

// Follows one rig through boot, exploring, a loot window and exploring again. Each glide is
// checked frame by frame first, and the level is measured only once the cut-off has settled.
TEST(AudioManagerLowPass, BootsSilentThenLootMufflesAndExploringOpens) {
    AudioRig rig;
    auto boot = rig.run_for(0.5);
    EXPECT_EQ(rig.audio().current_track(), MusicTrack::Id::TITLE);
    EXPECT_TRUE(rig.audio().default_music_player().is_playing());
    EXPECT_EQ(rig.audio().music_cutoff_hz(), 0.0);
    EXPECT_EQ(rig.mixer().lowpass_cutoff("Music"), 0.0f);
    // The player reports that it is playing while the output is silent, so the silence comes from
    // the cut-off of 0 and not from a stopped track.
    EXPECT_LT(rms(boot, 0, boot.size() / 2), 1e-6) << "the title plays muffled to silence until something opens it";
    EXPECT_TRUE(rig.mixer().lowpass_enabled("Music"));
    EXPECT_FALSE(rig.mixer().lowpass_enabled("SFX")) << "effects are never muffled";

    rig.set_state(State::EXPLORE);
    // Opening takes 60 frames, a second of the virtual clock, while muffling below takes 12, a
    // fifth of a second.
    expect_glide(rig, 0.0, AudioManager::OPEN_CUTOFF_HZ, 60);
    const double open = title_level(rig.run_for(0.5));
    // The test tones have amplitude 0.5, so the open level is about 0.5 * 0.872 = 0.436.
    EXPECT_NEAR(open, 0.5 * butterworth(TestTones::TITLE_HZ, 800.0), 0.02);

    rig.set_state(State::LOOT);
    expect_glide(rig, AudioManager::OPEN_CUTOFF_HZ, AudioManager::MENU_CUTOFF_HZ, 12);
    const double muffled = title_level(rig.run_for(0.5));
    EXPECT_NEAR(muffled, 0.5 * butterworth(TestTones::TITLE_HZ, 200.0), 0.01);
    // The muffled level is about 0.055, which against 0.436 is a ratio of 0.127 or roughly -18 dB.
    // The bound of -15 dB leaves room for the tolerances above.
    EXPECT_LT(db(muffled / open), -15.0);

    rig.set_state(State::EXPLORE);
    expect_glide(rig, AudioManager::MENU_CUTOFF_HZ, AudioManager::OPEN_CUTOFF_HZ, 60);
    EXPECT_NEAR(title_level(rig.run_for(0.5)), open, 0.01);
}

// The two full-screen fades ask for 3 s, yet the filter must move in its own 12 or 60 frames. Only
// a time passed straight to music_fade_out or music_fade_in sets the length, so 2 s gives 120
// frames and 5 s gives 300.
TEST(AudioManagerLowPass, TransitionsUseTheFiltersOwnTimesAndCallersTheirs) {
    struct Case {
        const char* name;
        double start_hz;
        // Each case brings its own trigger as a function, so that signals, direct calls and the
        // core's audio interface all go through the same check.
        std::function<void(AudioRig&)> cause;
        double to_hz;
        int frames;
    };
    const std::vector<Case> cases = {
        {.name = "a full-screen fade in asked for over 3 s",
         .start_hz = 800.0,
         .cause = [](AudioRig& r) { r.game().signal_bus().full_screen_fade_in_requested.emit(3.0); },
         .to_hz = 0.0,
         .frames = 12},
        {.name = "a full-screen fade out asked for over 3 s",
         .start_hz = 0.0,
         .cause = [](AudioRig& r) { r.game().signal_bus().full_screen_fade_out_requested.emit(3.0); },
         .to_hz = 800.0,
         .frames = 60},
        {.name = "the circle wipe closing",
         .start_hz = 800.0,
         .cause = [](AudioRig& r) { r.game().signal_bus().circle_wipe_in_begins.emit(); },
         .to_hz = 0.0,
         .frames = 12},
        {.name = "the circle wipe opening",
         .start_hz = 200.0,
         .cause = [](AudioRig& r) { r.game().signal_bus().circle_wipe_out_begins.emit(); },
         .to_hz = 800.0,
         .frames = 60},
        {.name = "music_fade_out over 2 s",
         .start_hz = 800.0,
         .cause = [](AudioRig& r) { r.audio().music_fade_out(2.0); },
         .to_hz = 0.0,
         .frames = 120},
        {.name = "music_fade_out with the default time",
         .start_hz = 800.0,
         .cause = [](AudioRig& r) { r.audio().music_fade_out(); },
         .to_hz = 0.0,
         .frames = 12},
        {.name = "music_fade_in over 5 s",
         .start_hz = 0.0,
         .cause = [](AudioRig& r) { r.audio().music_fade_in(5.0); },
         .to_hz = 800.0,
         .frames = 300},
        {.name = "the core's music_fade_in with the default time",
         .start_hz = 0.0,
         .cause = [](AudioRig& r) { r.game().audio().music_fade_in(); },
         .to_hz = 800.0,
         .frames = 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig rig;
        // The title starts in the first frame, so that frame is run before the starting cut-off is
        // set up.
        rig.run_frames(1);
        // A fade of 0 s opens the filter at once. The 200 Hz start comes from the shop state, and
        // a start of 0 needs no set-up because the rig boots there.
        if (c.start_hz == 800.0) rig.audio().music_fade_in(0.0);
        if (c.start_hz == 200.0) rig.set_state(State::VENDOR);
        // Half a second is 30 frames, enough for the starting cut-off to settle. The exact ASSERT
        // that follows stops the test if it has not, since the glide would then be measured from
        // the wrong place.
        rig.run_for(0.5);
        ASSERT_EQ(rig.audio().music_cutoff_hz(), c.start_hz);
        c.cause(rig);
        expect_glide(rig, c.start_hz, c.to_hz, c.frames);
    }
}

// Battle, dialog, village, death and class select set no cut-off of their own, so the result
// depends on the state before them. Coming from exploring the filter stays at 800, coming from
// loading it keeps the boot value of 0, and coming from a menu it opens.
TEST(AudioManagerLowPass, StatesWithoutARuleLeaveTheCutoffUnlessTheyCloseAMenu) {
    struct Case {
        const char* name;
        State from, to;
        double expect_hz;
    };
    const std::vector<Case> cases = {
        {.name = "a battle from exploring", .from = State::EXPLORE, .to = State::BATTLE, .expect_hz = 800.0},
        {.name = "a dialog from exploring", .from = State::EXPLORE, .to = State::MESSAGE, .expect_hz = 800.0},
        {.name = "a shop from exploring", .from = State::EXPLORE, .to = State::VENDOR, .expect_hz = 200.0},
        {.name = "the village while loading", .from = State::LOADING, .to = State::VILLAGE, .expect_hz = 0.0},
        {.name = "death after a battle", .from = State::BATTLE, .to = State::DEAD, .expect_hz = 0.0},
        {.name = "the pause menu closing to exploring",
         .from = State::ESC_MENU,
         .to = State::EXPLORE,
         .expect_hz = 800.0},
        // A menu that closes into a state with no cut-off of its own opens the filter again.
        {.name = "the pause menu closing to a battle",
         .from = State::ESC_MENU,
         .to = State::BATTLE,
         .expect_hz = 800.0},
        {.name = "the chest window giving way to a dialog",
         .from = State::LOOT,
         .to = State::MESSAGE,
         .expect_hz = 800.0},
        {.name = "a shop closing to the class select",
         .from = State::VENDOR,
         .to = State::CLASS_SELECT,
         .expect_hz = 800.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig rig;
        rig.run_frames(1);
        rig.set_state(c.from);
        // 1.2 s is 72 frames, longer than the slowest glide of 60, so both the state before and
        // the state after are judged at rest.
        rig.run_for(1.2);
        rig.set_state(c.to);
        rig.run_for(1.2);
        EXPECT_EQ(rig.audio().music_cutoff_hz(), c.expect_hz);
    }
}

// The glide must advance with the frames even though the tree is paused, or the music would stay
// open under the pause menu.
TEST(AudioManagerLowPass, KeepsMovingWhileTheGameIsPaused) {
    AudioRig rig;
    rig.run_frames(1);
    rig.set_state(State::EXPLORE);
    rig.run_for(1.0);
    // The pause menu stops the tree and muffles the music.
    rig.driver().tree().set_paused(true);
    // The state changes after the tree has been paused, so the whole glide from 800 to 200 falls
    // within the pause.
    rig.set_state(State::ESC_MENU);
    expect_glide(rig, 800.0, 200.0, 12);
    rig.driver().tree().set_paused(false);
    // Battle has no cut-off of its own. The filter opens here because a menu closes, and it takes
    // the slow 60 frames.
    rig.set_state(State::BATTLE);
    expect_glide(rig, 200.0, 800.0, 60);
}

TEST(AudioManagerLowPass, WithoutTheFilterOnTheMusicBusNothingIsMuffled) {
    AudioRig rig;
    rig.run_frames(1);
    // The filter is switched off after boot, so the manager has to notice this when a change is
    // asked for and not only when it starts.
    rig.mixer().set_lowpass_enabled("Music", false);
    // Clearing the console keeps lines printed at boot out of the check that nothing is reported.
    rig.driver().console().clear();
    rig.set_state(State::EXPLORE);
    rig.audio().music_fade_out(0.5);
    rig.run_for(1.0);
    // Exploring would otherwise have opened the cut-off to 800. It keeps the boot value, which
    // shows that neither the state nor the fade started a glide.
    EXPECT_EQ(rig.audio().music_cutoff_hz(), 0.0) << "no animation runs";
    EXPECT_TRUE(rig.driver().console().lines().empty()) << rig.driver().console().text();
    auto sound = rig.run_for(0.5);
    // The cut-off still reads 0, yet the tone comes through at its full 0.5, because a disabled
    // filter does not shape the sound at all.
    EXPECT_NEAR(tone_level(sound, TestTones::TITLE_HZ, 0, sound.size() / 2), 0.5, 0.01) << "the music plays unfiltered";
}
