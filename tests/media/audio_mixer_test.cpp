/*
 * Plays generated sounds through an AudioMixer and checks the samples it renders, with no audio
 * device involved. The tests start voices on a bus, render, and compare the level, the pitch or
 * the exact samples with values worked out beforehand. Sines serve where level or pitch is
 * measured, constant sounds where a gain should be readable from a sample, and noise where a shift
 * by one sample must show. Other checks cover bus lookup, voice slots, calls with bad names or old
 * ids, and allocations while mixing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "audio_test_util.hpp"
#include "engine/console.hpp"
#include "engine/media/audio/audio_mixer.hpp"

using namespace eng;
using namespace audio_test;

namespace {

// Minus infinity in decibels is a gain of exactly zero.
constexpr float SILENT = -std::numeric_limits<float>::infinity();

std::shared_ptr<const SoundData> tone(double hz, float amplitude, double seconds = 1.0, int rate = RATE) {
    return SoundData::from_pcm(sine(static_cast<int>(seconds * rate), hz, rate, amplitude), 1, rate);
}

// Every frame is the same, so the output level is the gain times the value. The default of 4800
// frames is 0.1 seconds at RATE.
std::shared_ptr<const SoundData> constant(std::vector<float> frame, int frames = 4800) {
    std::vector<float> pcm;
    for (int i = 0; i < frames; ++i) pcm.insert(pcm.end(), frame.begin(), frame.end());
    return SoundData::from_pcm(std::move(pcm), static_cast<int>(frame.size()), RATE);
}

// Each call makes its own source over the shared samples.
std::unique_ptr<AudioSource> source_of(std::shared_ptr<const SoundData> data) {
    return std::make_unique<SoundDataSource>(std::move(data));
}

VoiceParams on_bus(int bus, bool loop = true) {
    VoiceParams p;
    p.bus = bus;
    p.loop = loop;
    return p;
}

}  // namespace

TEST(AudioMixerBuses, StartInOrderAndAreFoundByIndexOrName) {
    AudioMixer m;
    ASSERT_EQ(m.bus_count(), 4);
    const char* names[] = {"Master", "Music", "SFX", "CompositionBus"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.bus_name(i), names[i]);
        EXPECT_EQ(m.bus_index(names[i]), i);
        EXPECT_EQ(m.bus_parent(i), i == 0 ? -1 : MASTER_BUS);
    }
    EXPECT_EQ(m.add_bus("Footsteps", "SFX"), 4);
    EXPECT_EQ(m.bus_parent("Footsteps"), SFX_BUS);
    m.set_bus_volume_db("Music", -12.0f);
    EXPECT_FLOAT_EQ(m.bus_volume_db(MUSIC_BUS), -12.0f);
    m.set_bus_muted(4, true);
    EXPECT_TRUE(m.bus_muted("Footsteps"));

    ConsoleCapture console;
    // A name that exists gives back its index, 4, and adds no second bus. An unknown parent gives
    // -1, and the bus is not created.
    EXPECT_EQ(m.add_bus("Footsteps"), 4);
    EXPECT_EQ(m.add_bus("Orphan", "Nowhere"), -1);
    EXPECT_EQ(m.bus_index("Orphan"), -1);
    // Calls for an unknown bus are reported on the console with the name or index that was asked
    // for.
    m.set_bus_volume_db("Nowhere", -6.0f);
    m.set_lowpass_cutoff(99, 100.0f);
    EXPECT_TRUE(console.contains("'Nowhere'"));
    EXPECT_TRUE(console.contains("99"));
    EXPECT_FALSE(m.play(tone(440, 0.5f), on_bus(99)).valid());
}

TEST(AudioMixerBuses, VolumeInDbScalesRms) {
    struct Case {
        const char* name;
        const char* voice_bus;
        std::vector<std::pair<const char*, float>> volumes;
        std::vector<const char*> muted;
        double expected_db;  // -inf: silent
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Volumes along the path to Master add up in decibels: -6 - 3 - 1 = -10. A mute on that path
    // silences the voice, and buses off the path change nothing.
    const std::vector<Case> cases = {
        {"unity", "SFX", {}, {}, 0.0},
        {"own bus cut", "SFX", {{"SFX", -6.0f}}, {}, -6.0},
        {"own bus boosted", "Music", {{"Music", 6.0f}}, {}, 6.0},
        {"master scales everything", "SFX", {{"Master", -20.0f}}, {}, -20.0},
        {"child bus goes through its parents",
         "Footsteps",
         {{"Footsteps", -6.0f}, {"SFX", -3.0f}, {"Master", -1.0f}},
         {},
         -10.0},
        {"another bus leaves it alone", "SFX", {{"Music", -40.0f}, {"CompositionBus", -40.0f}}, {}, 0.0},
        {"muted bus", "SFX", {}, {"SFX"}, -inf},
        {"muted parent silences its children", "Footsteps", {}, {"SFX"}, -inf},
    };
    const float amplitude = 0.25f;
    const double reference = amplitude / std::sqrt(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        m.add_bus("Footsteps", "SFX");
        for (auto [bus, db] : c.volumes) m.set_bus_volume_db(bus, db);
        for (const char* bus : c.muted) m.set_bus_muted(bus, true);
        ASSERT_TRUE(m.play(tone(440, amplitude), on_bus(m.bus_index(c.voice_bus))).valid());
        auto out = m.render(RATE * 3 / 10);
        for (int ch = 0; ch < 2; ++ch) {
            // The first tenth of a second is left out, so a gain that is still settling cannot
            // distort the reading.
            double level = rms(out, ch, RATE / 10, RATE * 3 / 10);
            if (std::isinf(c.expected_db))
                EXPECT_LT(level, 1e-7);
            else
                EXPECT_NEAR(to_db(level / reference), c.expected_db, 0.05);
        }
    }
}

TEST(AudioMixerVoices, VolumeChangesGlideInsteadOfJumping) {
    struct Case {
        const char* name;
        std::function<void(AudioMixer&, VoiceId)> change;
        float target;  // the steady level afterwards, from 0.5
    };
    // 6.0206 dB is a factor of 2 and 12.0412 dB a factor of 4, so from 0.5 the targets are 0.25,
    // 1.0 and 0.125.
    const std::vector<Case> cases = {
        {"bus volume", [](AudioMixer& m, VoiceId) { m.set_bus_volume_db(SFX_BUS, -6.0206f); }, 0.25f},
        {"master volume", [](AudioMixer& m, VoiceId) { m.set_bus_volume_db("Master", 6.0206f); }, 1.0f},
        {"bus mute", [](AudioMixer& m, VoiceId) { m.set_bus_muted(SFX_BUS, true); }, 0.0f},
        {"voice volume", [](AudioMixer& m, VoiceId v) { m.set_voice_volume_db(v, -12.0412f); }, 0.125f},
        {"layer volume", [](AudioMixer& m, VoiceId v) { m.set_layer_volume_db(v, 0, SILENT); }, 0.0f},
        {"stop", [](AudioMixer& m, VoiceId v) { m.stop(v); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        MusicLayers layers;
        layers.add(source_of(constant({0.5f})));
        VoiceId voice = m.play_layers(std::move(layers), on_bus(SFX_BUS));
        auto before = m.render(1024);
        ASSERT_FLOAT_EQ(before.back(), 0.5f);
        c.change(m, voice);
        auto out = m.render(1024);
        // The step of a straight ramp from 0.5 to the target, with 1% and a small constant for
        // rounding. For a target of 0.25 that is 0.25 divided by GAIN_RAMP_FRAMES.
        const float largest_step = std::abs(c.target - 0.5f) / AudioMixer::GAIN_RAMP_FRAMES * 1.01f + 1e-6f;
        // Starts from the last sample before the change, so a jump between the two render calls is
        // caught as well.
        float previous = before.back();
        for (int i = 0; i < 1024; ++i) {
            ASSERT_LE(std::abs(out[2 * i] - previous), largest_step) << "jump at frame " << i;
            previous = out[2 * i];
        }
        // By frame 512 the ramp must be over, and the last frame shows that the level then holds.
        EXPECT_NEAR(out[2 * 512], c.target, 1e-6);
        EXPECT_NEAR(out.back(), c.target, 1e-6);
    }
}

TEST(AudioMixerLowPass, CutsHighTonesAndKeepsLowOnes) {
    struct Case {
        const char* name;
        double tone_hz;
        float cutoff_hz;
        bool enabled;
        double min_db, max_db;  // level change through the Music bus
    };
    // The limits are changes in level through the filter: at the cut-off a tone loses about 3 dB,
    // and a 0 Hz cut-off must silence the bus instead of producing invalid numbers.
    const std::vector<Case> cases = {
        {"8 kHz through 500 Hz", 8000, 500, true, -300, -40},
        {"100 Hz through 500 Hz", 100, 500, true, -0.3, 0.05},
        {"tone at the cut-off", 500, 500, true, -3.3, -2.7},
        {"cut-off past Nyquist stays open", 8000, 30000, true, -0.5, 0.05},
        {"switched off", 8000, 500, false, -0.02, 0.02},
        {"0 Hz is silent", 300, 0, true, -300, -120},
    };
    const float amplitude = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        m.set_lowpass_enabled(MUSIC_BUS, c.enabled);
        m.set_lowpass_cutoff("Music", c.cutoff_hz);
        m.play(tone(c.tone_hz, amplitude), on_bus(MUSIC_BUS));
        auto out = m.render(RATE / 2);
        ASSERT_TRUE(all_finite(out));
        for (int ch = 0; ch < 2; ++ch) {
            double change = to_db(rms(out, ch, RATE / 4, RATE / 2) / (amplitude / std::sqrt(2.0)));
            EXPECT_GE(change, c.min_db);
            EXPECT_LE(change, c.max_db);
        }
    }
}

TEST(AudioMixerLowPass, CutoffGlidesOverMixedAudioFromWhereItIs) {
    struct Step {
        float hz;  // NaN: no new glide before rendering
        float over_seconds;
        int render_frames;
        float expected_hz;
    };
    const float keep = std::numeric_limits<float>::quiet_NaN();
    // The cut-off moves in a straight line in Hz. From 800 towards 200 over 0.2 seconds, 0.1
    // seconds give 500; from there towards 0 over 0.2 seconds, another 0.1 seconds give 250.
    const std::vector<Step> steps = {
        {0.0f, 0.0f, 0, 0.0f},        // closed at once
        {800.0f, 1.0f, 0, 0.0f},      // nothing mixed yet: still closed
        {keep, 0, RATE / 2, 400.0f},  // half way
        {keep, 0, RATE / 2, 800.0f},  // there
        {keep, 0, RATE, 800.0f},      // and stays
        {200.0f, 0.2f, RATE / 10, 500.0f},
        {0.0f, 0.2f, RATE / 10, 250.0f},  // a new glide starts from where the old one got to
        {keep, 0, RATE / 5, 0.0f},
    };
    AudioMixer m;
    m.set_lowpass_enabled(MUSIC_BUS, true);
    m.play(tone(440, 0.5f), on_bus(MUSIC_BUS));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& s = steps[i];
        if (!std::isnan(s.hz)) m.set_lowpass_cutoff(MUSIC_BUS, s.hz, s.over_seconds);
        // Time advances with rendered frames and not with the clock, so a glide with no frames
        // rendered has not moved yet.
        if (s.render_frames > 0) m.render(s.render_frames);
        EXPECT_NEAR(m.lowpass_cutoff(MUSIC_BUS), s.expected_hz, 1.0);
    }
}

TEST(AudioMixerLowPass, ClosingGlideFadesAHighToneSmoothly) {
    AudioMixer m;
    m.set_lowpass_enabled(MUSIC_BUS, true);
    m.play(tone(8000, 0.5f), on_bus(MUSIC_BUS));
    m.set_lowpass_cutoff(MUSIC_BUS, 500.0f, 1.0f);
    // The glide lasts one second; the extra tenth lets the last windows be measured at the final
    // 500 Hz.
    auto out = m.render(RATE * 11 / 10);
    const std::size_t window = RATE / 20;
    const double reference = 0.5 / std::sqrt(2.0);
    double previous = 1e9;
    for (std::size_t at = 0; at + window <= out.size() / 2; at += window) {
        double level = to_db(rms(out, 0, at, at + window) / reference);
        EXPECT_LE(level, previous + 0.1) << "level rose in the window at frame " << at;
        // The first window must be almost unchanged, or the glide began from a cut-off that was
        // already low.
        if (at == 0) {
            EXPECT_GT(level, -1.0);
        }
        previous = level;
    }
    EXPECT_LT(previous, -40.0);
}

TEST(AudioMixerLowPass, StaysStableWhenTheCutoffJumpsAround) {
    AudioMixer m;
    m.set_lowpass_enabled(MUSIC_BUS, true);
    m.play(SoundData::from_pcm(noise(RATE, 1, 7, 0.5f), 1, RATE), on_bus(MUSIC_BUS));
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 rng(3);
    // The list holds zero, very low values, half the mixing rate (24000) and a value far beyond
    // it. pick must stay within its nine entries.
    const float cutoffs[] = {0.0f, 1.0f, 5.0f, 19.0f, 200.0f, 8000.0f, 21000.0f, 24000.0f, 96000.0f};
    std::uniform_int_distribution<int> pick(0, 8), frames(1, 700), glide(0, 3);
    for (int i = 0; i < 300; ++i) {
        m.set_lowpass_cutoff(MUSIC_BUS, cutoffs[pick(rng)], static_cast<float>(glide(rng)) * 0.002f);
        auto out = m.render(frames(rng));
        ASSERT_TRUE(all_finite(out));
        // The noise goes in at 0.5, so a peak of 2 would mean that the filter runs away.
        ASSERT_LT(peak(out, 0, out.size() / 2), 2.0);
    }
    // Once open again the bus still plays.
    m.set_lowpass_cutoff(MUSIC_BUS, 20000.0f);
    auto out = m.render(RATE / 10);
    EXPECT_GT(rms(out, 0, 0, out.size() / 2), 0.1);
}

TEST(AudioMixerVoices, ResampleAndPitchKeepToneAndLength) {
    struct Case {
        int rate;
        float pitch;
        bool set_after_start;
    };
    // The rates run from less than half to twice RATE, and the last two cases change the pitch
    // after the voice has started, which must give the same result as setting it beforehand.
    const std::vector<Case> cases = {{48000, 1.0f, false}, {44100, 1.0f, false}, {22050, 1.0f, false},
                                     {96000, 1.0f, false}, {48000, 2.0f, false}, {44100, 0.5f, false},
                                     {32000, 1.5f, false}, {44100, 2.0f, true},  {48000, 0.75f, true}};
    const double seconds = 0.25;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch) +
                     (c.set_after_start ? " set after start" : ""));
        AudioMixer m;
        VoiceParams p = on_bus(SFX_BUS, false);
        if (!c.set_after_start) p.pitch = c.pitch;
        VoiceId v = m.play(tone(1000, 0.5f, seconds, c.rate), p);
        if (c.set_after_start) m.set_voice_pitch(v, c.pitch);
        // A higher pitch shortens the sound: 0.25 seconds at 1.5 are 8000 frames, and at 0.5 they
        // are 24000.
        const auto expected_frames = static_cast<std::size_t>(seconds / c.pitch * RATE);
        auto out = m.render(static_cast<int>(expected_frames) + RATE / 10);
        EXPECT_NEAR(frequency(out, 0, expected_frames / 4, expected_frames * 3 / 4), 1000.0 * c.pitch, 10.0 * c.pitch);
        EXPECT_NEAR(to_db(rms(out, 1, expected_frames / 4, expected_frames * 3 / 4) / (0.5 / std::sqrt(2.0))), 0.0,
                    0.3);
        std::size_t last = 0;
        // Finds the last frame that is not exactly zero, which is where the voice ended; the extra
        // tenth rendered above must be silent.
        for (std::size_t i = 0; i < out.size() / 2; ++i)
            if (out[2 * i] != 0.0f) last = i;
        EXPECT_NEAR(static_cast<double>(last), static_cast<double>(expected_frames), 3.0);
        EXPECT_FALSE(m.is_playing(v));
    }
}

TEST(AudioMixerVoices, ResamplingInterpolatesBetweenSourceFrames) {
    for (int rate : {24000, 32000, 44100, 96000}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        // At 96000 Hz the 800 output frames read up to source frame 1599, so 2000 leave room for
        // ramp[i + 1].
        std::vector<float> ramp(2000);
        // The square of i makes the wave speed up, so neighbouring steps differ and a wrong
        // position shows.
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.25f * std::sin(0.01f * static_cast<float>(i * i));
        AudioMixer m;
        m.play(SoundData::from_pcm(ramp, 1, rate), on_bus(SFX_BUS, false));
        auto out = m.render(800);
        for (int n = 0; n < 800; ++n) {
            // At 24000 Hz output frame 3 falls at 1.5, so the result must be half way between
            // source frames 1 and 2.
            double at = static_cast<double>(n) * rate / RATE;
            auto i = static_cast<std::size_t>(at);
            double t = at - static_cast<double>(i);
            double expected = ramp[i] + (ramp[i + 1] - ramp[i]) * t;
            ASSERT_NEAR(out[static_cast<std::size_t>(2 * n)], expected, 1e-5) << "frame " << n;
        }
    }
}

TEST(AudioMixerVoices, LoopsRepeatEverySampleFromTheStartPointOn) {
    struct Case {
        const char* name;
        int channels;
        double start_seconds;
        int first_frame;  // of the data, heard first
    };
    // 0.03 seconds are 1440 frames, which wraps to frame 440 of the 1000-frame sound.
    const std::vector<Case> cases = {
        {"mono from the start", 1, 0.0, 0},
        {"stereo part way in", 2, 0.01, 480},
        {"start past the end wraps round", 1, 0.03, 440},
    };
    const int length = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pcm = noise(length, c.channels, 9, 0.5f);
        AudioMixer m;
        VoiceParams p = on_bus(SFX_BUS);
        p.start_seconds = c.start_seconds;
        m.play(SoundData::from_pcm(pcm, c.channels, RATE), p);
        auto out = m.render(5 * length + 123);
        for (std::size_t n = 0; n < out.size() / 2; ++n) {
            auto frame = static_cast<std::size_t>((static_cast<std::size_t>(c.first_frame) + n) % length);
            float left = pcm[frame * static_cast<std::size_t>(c.channels)];
            // channels - 1 is the second sample of a stereo frame, and for mono it is 0, the same
            // sample as the left.
            float right = pcm[frame * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(c.channels - 1)];
            // Exact equality holds because the sound is at RATE with no change of pitch or volume,
            // so nothing is interpolated.
            ASSERT_EQ(out[2 * n], left) << "frame " << n;
            ASSERT_EQ(out[2 * n + 1], right) << "frame " << n;
        }
    }
}

TEST(AudioMixerVoices, PositionFollowsPlaybackRoundTheLoop) {
    struct Case {
        const char* name;
        float pitch;
        int rendered;    // frames mixed before asking
        double expect;  // seconds into the one-second source
    };
    // The start of 0.25 plus the frames times the pitch, wrapped at one second. The last case:
    // 28800 frames are 0.6 seconds, doubled 1.2, plus 0.25 is 1.45, which wraps to 0.45.
    const std::vector<Case> cases = {
        {.name = "not mixed yet", .pitch = 1.0f, .rendered = 0, .expect = 0.25},
        {.name = "part way", .pitch = 1.0f, .rendered = 12000, .expect = 0.5},
        {.name = "past the loop point", .pitch = 1.0f, .rendered = 48000, .expect = 0.25},
        {.name = "twice as fast", .pitch = 2.0f, .rendered = 6000, .expect = 0.5},
        {.name = "twice as fast round the loop", .pitch = 2.0f, .rendered = 24000 + 4800, .expect = 0.45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        VoiceParams p = on_bus(MUSIC_BUS);
        p.start_seconds = 0.25;
        p.pitch = c.pitch;
        VoiceId voice = m.play(tone(220.0, 0.5), p);
        // Renders in pieces of at most 700 frames, so the position has to carry over from one call
        // to the next.
        for (int left = c.rendered; left > 0; left -= 700) m.render(std::min(700, left));
        EXPECT_NEAR(m.voice_position_seconds(voice), c.expect, 2.0 / RATE);
    }
    AudioMixer m;
    VoiceId gone = m.play(tone(220.0, 0.5, 0.01), on_bus(SFX_BUS, false));
    // The sound has 480 frames, so the voice is over by now and its position reads as 0.
    m.render(2000);
    EXPECT_EQ(m.voice_position_seconds(gone), 0.0);
}

TEST(AudioMixerVoices, ChannelsReachTheirSpeakers) {
    struct Case {
        std::vector<float> frame;
        float left, right;
    };
    const std::vector<Case> cases = {{{0.3f}, 0.3f, 0.3f}, {{0.5f, -0.25f}, 0.5f, -0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.size()) + " channels");
        AudioMixer m;
        m.play(constant(c.frame), on_bus(SFX_BUS));
        // Goes past the loop point at 4800 twice, and the level must be exact from the first frame
        // on.
        auto out = m.render(10000);
        for (std::size_t i = 0; i < out.size() / 2; ++i) {
            ASSERT_EQ(out[2 * i], c.left) << i;
            ASSERT_EQ(out[2 * i + 1], c.right) << i;
        }
    }
}

TEST(AudioMixerVoices, LayersStayOnTheSameSampleWhileTheirVolumesChange) {
    struct Case {
        const char* name;
        int rate;
        float pitch;
        double start_seconds;
        int second_layer_frames;
    };
    const std::vector<Case> cases = {
        {"same lengths", 48000, 1.0f, 0.0, 4000},
        {"shorter second layer, started part way", 48000, 1.0f, 0.05, 2500},
        {"resampled from 44.1 kHz", 44100, 1.0f, 0.02, 4000},
        {"pitched", 48000, 1.5f, 0.01, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = SoundData::from_pcm(noise(4000, 2, 1, 0.4f), 2, c.rate);
        auto last = SoundData::from_pcm(noise(c.second_layer_frames, 1, 2, 0.4f), 1, c.rate);
        VoiceParams p = on_bus(MUSIC_BUS);
        p.pitch = c.pitch;
        p.start_seconds = c.start_seconds;
        expect_layers_stay_aligned([&] { return source_of(first); }, [&] { return source_of(last); }, p);
    }
}

TEST(AudioMixerVoices, EndedVoicesFreeTheirSlotAndOldIdsStopWorking) {
    ConsoleCapture console;
    AudioMixer m(2);
    VoiceId short_one = m.play(constant({0.5f}, 100), on_bus(SFX_BUS, false));
    VoiceId looping = m.play(constant({0.25f}), on_bus(SFX_BUS));
    ASSERT_TRUE(short_one && looping);
    EXPECT_FALSE(m.play(constant({0.5f})).valid()) << "the pool is full";
    EXPECT_TRUE(console.contains("busy"));

    m.render(1000);
    EXPECT_FALSE(m.is_playing(short_one));
    // update() gives the ended voice's slot back; the voice is already reported as not playing
    // before that.
    m.update();
    VoiceId newcomer = m.play(constant({0.125f}), on_bus(SFX_BUS));
    ASSERT_TRUE(newcomer.valid());
    EXPECT_NE(newcomer, short_one);
    // The old id names the slot the newcomer now uses; it must not reach it.
    m.stop(short_one);
    m.set_voice_volume_db(short_one, SILENT);
    m.set_voice_pitch(short_one, 4.0f);
    m.set_layer_volume_db(short_one, 0, SILENT);
    EXPECT_EQ(m.layer_count(short_one), 0);
    auto out = m.render(1024);
    // 0.25 from the looping voice plus 0.125 from the newcomer, so none of the calls with the old
    // id changed a level.
    EXPECT_FLOAT_EQ(out.back(), 0.375f);
    EXPECT_TRUE(m.is_playing(newcomer));

    m.stop(looping);
    EXPECT_FALSE(m.is_playing(looping)) << "stopped at once, even while it fades";
    // 1024 frames are enough for the fade to run out, so just the newcomer's 0.125 is left.
    out = m.render(1024);
    EXPECT_FLOAT_EQ(out.back(), 0.125f);
    m.update();
    EXPECT_TRUE(m.play(constant({0.5f})).valid()) << "the stopped voice gave its slot back";
    EXPECT_FALSE(m.play(std::shared_ptr<const SoundData>()).valid());
    EXPECT_FALSE(m.play_layers(MusicLayers{}).valid());
}

TEST(AudioMixerVoices, MixingNeverAllocates) {
    AudioMixer m;
    m.set_lowpass_enabled(MUSIC_BUS, true);
    m.add_bus("Ambience", "Music");
    m.set_lowpass_enabled("Ambience", true);
    MusicLayers layers;
    // Three layers at 44100, 40000 and 35900 Hz, so each is resampled at its own ratio.
    for (int i = 0; i < 3; ++i) layers.add(source_of(tone(220.0 * (i + 1), 0.1f, 0.3, 44100 - 4100 * i)));
    VoiceId music = m.play_layers(std::move(layers), on_bus(MUSIC_BUS));
    m.play(tone(300, 0.1f, 0.05), on_bus(SFX_BUS, false));  // ends part way through
    m.play(tone(500, 0.1f, 0.2, 22050), on_bus(m.bus_index("Ambience")));
    VoiceParams fast = on_bus(SFX_BUS);
    fast.pitch = 3.0f;
    m.play(SoundData::from_pcm(noise(999, 2, 4, 0.1f), 2, 32000), fast);
    std::vector<float> out(2 * 512);
    {
        AllocationCounter allocations;
        for (int i = 0; i < 200; ++i) {
            // The setters run while allocations are counted, so they may not allocate either. i
            // takes 0, 20, 40 and so on, and i % 3 then goes 0, 2, 1, which reaches all three
            // layers.
            if (i % 20 == 0) {
                m.set_lowpass_cutoff(MUSIC_BUS, static_cast<float>(100 * i), 0.05f);
                m.set_layer_volume_db(music, i % 3, -static_cast<float>(i % 7));
            }
            m.mix(out.data(), 512);
        }
        EXPECT_EQ(allocations.count(), 0u);
    }
}
