// Which track plays, the dungeon's layers and the sound effects, through the bus and the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "audio_rig.hpp"
#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/node2d.hpp"

using namespace audio_rig;
using game::AudioManager;
using game::MusicLayer;
using game::MusicTrack;
using game::Screen;
using game::SfxSlot;

namespace {

// Side of a tile in world units. The expected levels are given in tiles, so this has to agree with
// the manager's own conversion: a node 4 tiles away stands at x = 272.
constexpr double TILE = 68.0;

// The tone's level over the last half second of `sound`: a whole number of periods of every test
// tone, so the tones do not leak into one another's measure.
double last_level(const std::vector<float>& sound, double hz) {
    // The sound has to last at least half a second, because the start of the window is an unsigned
    // difference that would wrap around.
    const std::size_t frames = sound.size() / 2;
    return tone_level(sound, hz, frames - RATE / 2, frames);
}

// A rig on the dungeon screen with the filter open and the dungeon track playing, the hero at the
// origin.
struct DungeonRig : AudioRig {
    // The first frame is run before anything is set, since the title starts in it. The filter is
    // then opened without a glide, so levels can be measured from the first sound on.
    DungeonRig() {
        run_frames(1);
        game().game_manager().set_current_screen(Screen::DUNGEON);
        audio().music_fade_in(0.0);
        audio().play_track(MusicTrack::Id::DUNGEON);
    }
    // The node lies on the x axis, so its distance from a hero at the origin is just its x. The
    // tree holds the node, and the returned pointer serves to move or free it later.
    eng::Node2D* place(const char* group, double tiles_away) {
        auto* node = driver().root()->add<eng::Node2D>(group);
        node->add_to_group(group);
        node->set_position({static_cast<float>(tiles_away * TILE), 0.0f});
        return node;
    }
    const game::MusicPlayer& player() { return audio().default_music_player(); }
};

}  // namespace

// The voice id tells a track that goes on from one that was started again: the same id means the
// playback was never replaced.
TEST(AudioManagerMusic, APlayingTrackGoesOnWhereItIsAndSilentLetsItStartAgain) {
    AudioRig rig;
    rig.run_frames(1);
    rig.audio().music_fade_in(0.0);
    const game::MusicPlayer& player = rig.audio().default_music_player();
    rig.audio().play_track(MusicTrack::Id::VILLAGE);
    rig.run_for(0.25);
    const eng::VoiceId village = player.voice();
    // The test tracks have no random start, so the position equals the time played: 15 frames make
    // 0.25 s.
    EXPECT_NEAR(player.position_seconds(), 0.25, 1e-3);

    rig.audio().play_track(MusicTrack::Id::VILLAGE);
    auto sound = rig.run_for(0.5);
    EXPECT_EQ(player.voice(), village);
    // 0.25 s and 0.5 s add up to 0.75 s, so the second request did not rewind the track.
    EXPECT_NEAR(player.position_seconds(), 0.75, 1e-3);
    EXPECT_GT(last_level(sound, TestTones::VILLAGE_HZ), 0.4);

    rig.audio().play_track(MusicTrack::Id::SILENT);
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(rig.audio().current_track(), MusicTrack::Id::SILENT);
    // The window skips the first frame of the clock, so a short tail left after the stop does not
    // count as music.
    EXPECT_LT(rms(rig.run_for(0.25), RATE / 60, RATE / 4), 1e-6);

    rig.audio().play_track(MusicTrack::Id::VILLAGE);
    EXPECT_TRUE(player.is_playing());
    // After SILENT the same id is a fresh start: a new voice at position 0.
    EXPECT_NE(player.voice(), village);
    EXPECT_NEAR(player.position_seconds(), 0.0, 1e-3);
    EXPECT_GT(last_level(rig.run_for(0.5), TestTones::VILLAGE_HZ), 0.4);
}

TEST(AudioManagerMusic, WithMusicDisabledNothingStartsButSilentStillStops) {
    AudioRig rig;
    auto& manager = rig.game().game_manager();
    // The flag is cleared before the first frame because the boot track would start in that frame.
    manager.music_enabled = false;
    rig.run_frames(1);
    const game::MusicPlayer& player = rig.audio().default_music_player();
    EXPECT_FALSE(player.is_playing()) << "no boot track";
    EXPECT_FALSE(rig.audio().current_track());

    rig.audio().play_track(MusicTrack::Id::VILLAGE);
    EXPECT_FALSE(player.is_playing());
    // The id is remembered although nothing plays. The next request for the same track must
    // therefore look at whether the player is running and not only at the id.
    EXPECT_EQ(rig.audio().current_track(), MusicTrack::Id::VILLAGE);

    manager.music_enabled = true;
    rig.audio().play_track(MusicTrack::Id::VILLAGE);
    EXPECT_TRUE(player.is_playing()) << "the remembered id was not playing, so it starts";

    manager.music_enabled = false;
    // Stopping does not depend on the flag, so music that was started while it was set can still
    // be ended.
    rig.audio().play_track(MusicTrack::Id::SILENT);
    EXPECT_FALSE(player.is_playing());
    rig.audio().play_track(MusicTrack::Id::GAME_OVER);
    EXPECT_FALSE(player.is_playing());

    manager.music_enabled = true;
    rig.audio().stop_music();
    // stop_music leaves no current track at all, unlike SILENT, which stays behind as the current
    // id.
    EXPECT_FALSE(rig.audio().current_track());
}

// The test library has no VENDOR track. The request must fail before the running player is
// touched, so the title keeps its voice.
TEST(AudioManagerMusic, AMissingTrackIsReportedAndTheMusicPlaysOn) {
    AudioRig rig;
    rig.run_frames(1);
    const game::MusicPlayer& player = rig.audio().default_music_player();
    const eng::VoiceId title = player.voice();
    rig.audio().play_track(MusicTrack::Id::VENDOR);
    EXPECT_TRUE(rig.driver().console().contains("AudioManager: no track registered for id 3"))
        << rig.driver().console().text();
    rig.run_frames(1);
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(player.voice(), title);
}

TEST(MusicLayer, TargetFallsWithDistanceByItsCurve) {
    struct Case {
        double tiles;
        double expect_db;
        MusicLayer layer = {};
    };
    // An infinite distance stands for an empty group and must give the silent level, not a NaN
    // from the curve.
    const double never = std::numeric_limits<double>::infinity();
    // The values fit a gain of (1 - tiles / range) ^ exponent, with a range of 8 and an exponent
    // of 1.5 by default. At 4 tiles that is 0.5 ^ 1.5 = 0.354 or -9.03 dB. The last case has a
    // range of 4 and an exponent of 1, so 2 tiles give 0.5 or -6.02 dB.
    const std::vector<Case> cases = {
        {.tiles = 0.0, .expect_db = 0.0},
        {.tiles = 2.0, .expect_db = -3.75},
        {.tiles = 4.0, .expect_db = -9.03},
        {.tiles = 6.0, .expect_db = -18.06},
        {.tiles = 7.99, .expect_db = -60.0},  // below the silence, held there
        {.tiles = 8.0, .expect_db = -60.0},
        {.tiles = 20.0, .expect_db = -60.0},
        {.tiles = never, .expect_db = -60.0},  // nobody of the group on the floor
        {.tiles = 2.0, .expect_db = -6.02, .layer = {.range_tiles = 4.0, .curve_exp = 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        EXPECT_NEAR(c.layer.target_db(c.tiles, -60.0), c.expect_db, 0.005);
    }
}

// Follows the enemy layer from the event that sets its target, through the smoothing of each
// frame, to the mixer and the sound itself.
TEST(AudioManagerLayers, ALayerFollowsTheNearestMemberOfItsGroup) {
    DungeonRig rig;
    EXPECT_TRUE(rig.player().is_synchronized());
    EXPECT_EQ(rig.player().sub_stream_volume_db(0), 0.0f);
    EXPECT_EQ(rig.player().sub_stream_volume_db(1), -60.0f);
    EXPECT_EQ(rig.player().sub_stream_volume_db(2), -60.0f);

    // The enemy at 4 tiles must decide the level. The one at 11 is out of range and would leave
    // the layer silent by itself.
    rig.place("enemy_actor", 4.0);
    rig.place("enemy_actor", 11.0);
    rig.driver().root()->add<eng::Node>("Unplaced")->add_to_group("enemy_actor");  // has no position
    rig.game().signal_bus().player_moved.emit();
    // The target is there as soon as the signal returns, before a frame has run. Layer 0 is
    // sub-stream 1, because sub-stream 0 is the base, which watches nobody.
    EXPECT_NEAR(*rig.audio().layer_target_db(0), -9.03, 0.005);
    EXPECT_EQ(*rig.audio().layer_target_db(1), -60.0) << "no stairs on this floor";

    rig.run_frames(1);
    // A frame covers 1 - exp(-6 / 60), about 9.5 % of the way to the target: 4.85 of 50.97 dB, so
    // the layer stands near -55.15 dB.
    EXPECT_NEAR(rig.player().sub_stream_volume_db(1), -60.0 + (60.0 - 9.03) * (1.0 - std::exp(-6.0 / 60.0)), 0.01);
    EXPECT_EQ(rig.mixer().layer_volume_db(rig.player().voice(), 1), rig.player().sub_stream_volume_db(1));
    auto sound = rig.run_for(2.0);
    const float settled = rig.player().sub_stream_volume_db(1);
    // Exponential smoothing never quite arrives, so the layer stops once it is close enough. From
    // 51 dB away at rate 6 that takes about 1.2 s, and the last half second of the 2 s is
    // therefore steady.
    EXPECT_NEAR(settled, -9.03, AudioManager::LAYER_SETTLED_DB);
    rig.run_for(0.5);
    EXPECT_EQ(rig.player().sub_stream_volume_db(1), settled) << "within 0.05 dB of its target it is left alone";

    // The output: the base at full volume, the enemy layer at -9 dB, the stairs layer silent.
    const double filter_440 = 1.0 / std::sqrt(1.0 + std::pow(440.0 / 800.0, 4.0));
    // The layer is scaled twice: -9.03 dB is a factor of 0.354 and the open filter passes 440 Hz
    // at about 0.957, which makes 0.5 * 0.354 * 0.957, about 0.169.
    EXPECT_NEAR(last_level(sound, TestTones::ENEMY_LAYER_HZ), 0.5 * std::pow(10.0, -9.03 / 20.0) * filter_440, 0.01);
    // The filter takes less than a thousandth from a tone of 110 Hz, so the base needs no
    // correction.
    EXPECT_NEAR(last_level(sound, TestTones::DUNGEON_BASE_HZ), 0.5, 0.01);
    EXPECT_LT(last_level(sound, TestTones::STAIRS_LAYER_HZ), 0.001);

    // Every listened event re-reads the distances: the floor finished, a victory.
    rig.game().game_manager().hero_actor_position = {static_cast<float>(2.0 * TILE), 0.0f};
    // Moving the hero alone is not what is tested here; the signal makes the manager measure
    // again. From tile 2 the nearest enemy is 2 tiles away, and from tile 4 it is at distance 0.
    rig.game().signal_bus().dungeon_generate_complete.emit();
    EXPECT_NEAR(*rig.audio().layer_target_db(0), -3.75, 0.005);
    rig.game().game_manager().hero_actor_position = {static_cast<float>(4.0 * TILE), 0.0f};
    rig.game().signal_bus().enemy_died.emit();
    EXPECT_NEAR(*rig.audio().layer_target_db(0), 0.0, 0.005);
}

TEST(AudioManagerLayers, LayersFallSilentWhenTheirGroupEmptiesOrTheDungeonIsLeft) {
    struct Case {
        const char* name;
        std::function<void(DungeonRig&, eng::Node2D* enemy)> change;
    };
    const std::vector<Case> cases = {
        {.name = "the last enemy of the floor died",
         .change =
             [](DungeonRig& rig, eng::Node2D* enemy) {
                 // Freeing is only queued, so a frame has to pass before the event. Otherwise the
                 // dead enemy could still be found in its group.
                 enemy->queue_free();
                 rig.run_frames(1);
                 rig.game().signal_bus().enemy_died.emit();
             }},
        {.name = "the village on the next move",
         .change =
             [](DungeonRig& rig, eng::Node2D*) {
                 // The targets are read again on an event, so the change of screen is followed by
                 // a move. The enemy still exists, and it is the screen that silences the layer.
                 rig.game().game_manager().set_current_screen(Screen::VILLAGE);
                 rig.game().signal_bus().player_moved.emit();
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DungeonRig rig;
        eng::Node2D* enemy = rig.place("enemy_actor", 0.0);
        rig.place("stairs", 5.0);
        rig.game().signal_bus().player_moved.emit();
        rig.run_for(2.0);
        // Makes sure that the layer was really up, since the silence checked below would prove
        // nothing otherwise.
        ASSERT_NEAR(rig.player().sub_stream_volume_db(1), 0.0, 0.1);
        c.change(rig, enemy);
        EXPECT_EQ(*rig.audio().layer_target_db(0), -60.0);
        // From 0 to -60 dB at rate 6 the layer needs about 1.2 s, so it has been quiet well before
        // the half second that is measured.
        auto sound = rig.run_for(3.0);
        EXPECT_NEAR(rig.player().sub_stream_volume_db(1), -60.0, AudioManager::LAYER_SETTLED_DB);
        // The silent level is -60 dB and not a mute: a tone of 0.5 still leaves 0.0005, which is
        // why the bound is 0.001.
        EXPECT_LT(last_level(sound, TestTones::ENEMY_LAYER_HZ), 0.001);
        EXPECT_NEAR(last_level(sound, TestTones::DUNGEON_BASE_HZ), 0.5, 0.01) << "the base plays on";
    }
}

TEST(AudioManagerLayers, OnlyASynchronisedTrackHasLayers) {
    AudioRig rig;
    rig.run_frames(1);
    rig.game().game_manager().set_current_screen(Screen::DUNGEON);
    // The node stays where it was made, within reach of the hero, so a dungeon track would raise
    // its layer. The title is a single stream, and its target stays at the silence.
    auto* enemy = rig.driver().root()->add<eng::Node2D>("Goblin");
    enemy->add_to_group("enemy_actor");
    rig.game().signal_bus().player_moved.emit();
    EXPECT_FALSE(rig.audio().default_music_player().is_synchronized());
    EXPECT_EQ(*rig.audio().layer_target_db(0), -60.0) << "the title has no layers to raise";
    // An index past the last layer gives an empty optional, whereas the layers that exist have a
    // value even when they are silent.
    EXPECT_FALSE(rig.audio().layer_target_db(2)) << "there are two layers";
}

TEST(AudioManagerEffects, ASlotPlaysOneOfItsSoundsOnSfxOrSaysWhyNot) {
    AudioRig rig;
    rig.run_frames(1);  // the title plays muffled to silence, so only effects are heard
    rig.driver().console().clear();

    rig.game().audio().play_sfx(SfxSlot::BLOCK);
    auto sound = rig.run_for(0.1);
    // The effect lasts 0.1 s, just as long as the 6 frames rendered, so its full level is
    // measured. It is not muffled, because the low-pass sits on the Music bus only.
    EXPECT_NEAR(tone_level(sound, TestTones::BLOCK_HZ, 0, sound.size() / 2), 0.5, 0.02);
    EXPECT_LT(rms(rig.run_for(0.1), RATE / 60, RATE / 10), 1e-6) << "played once";

    // The library gives this slot an effect with an empty list of sounds, which is reported.
    // ATTACK below has no effect at all and is passed over without a word.
    rig.audio().play_sfx(SfxSlot::SMOKE_BOMB);
    EXPECT_TRUE(rig.driver().console().contains("AudioManager: Tried to get random sound effect from empty list."));
    rig.driver().console().clear();
    rig.audio().play_sfx(SfxSlot::ATTACK);  // no effect in the slot
    EXPECT_TRUE(rig.driver().console().lines().empty()) << rig.driver().console().text();
    sound = rig.run_for(0.1);
    EXPECT_LT(rms(sound, 0, sound.size() / 2), 1e-6);
}
