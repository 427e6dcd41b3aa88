/*
 * Writes small Ogg files into a temporary folder and loads them in two ways: decoded whole through
 * SoundData, and read piece by piece through VorbisStream. The decoded form is checked against the
 * tones that were written, and then serves as the reference for the stream. The later tests damage
 * the files and check what is reported and what still plays, and the last one counts allocations
 * while streams are mixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio_test_util.hpp"
#include "engine/console.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/media/audio/sound_data.hpp"
#include "engine/media/audio/vorbis_stream.hpp"

using namespace eng;
using namespace audio_test;

namespace {

// Each channel carries its own tone so a swapped or dropped channel shows.
std::vector<float> tones(int frames, int rate, const std::vector<float>& amplitudes) {
    // One pitch for each channel; the table has six, so amplitudes must not have more than six
    // entries.
    const double hz[] = {440.0, 660.0, 880.0, 990.0, 1100.0, 1320.0};
    auto channels = static_cast<int>(amplitudes.size());
    std::vector<float> out(static_cast<std::size_t>(frames * channels));
    for (int c = 0; c < channels; ++c) {
        auto one = sine(frames, hz[c], rate, amplitudes[static_cast<std::size_t>(c)]);
        for (int i = 0; i < frames; ++i)
            out[static_cast<std::size_t>(i * channels + c)] = one[static_cast<std::size_t>(i)];
    }
    return out;
}

VoiceParams music(bool loop, double start_seconds = 0.0) {
    VoiceParams p;
    p.bus = MUSIC_BUS;
    p.loop = loop;
    p.start_seconds = start_seconds;
    return p;
}

}  // namespace

TEST(OggFiles, DecodeToTheToneTheyHold) {
    struct Case {
        const char* name;
        int rate;
        std::vector<float> amplitudes;  // per channel in the file
        int channels;                   // kept in memory
        double left_amplitude, right_amplitude;
        double left_hz;
    };
    // The centre goes to both sides at about 0.707 of its level, so 0.4 becomes about 0.283 on
    // each.
    const double centre = 0.4 * std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"mono", 44100, {0.5f}, 1, 0.5, 0.5, 440},
        {"stereo", 48000, {0.5f, 0.25f}, 2, 0.5, 0.25, 440},
        {"three channels fold the centre in", 48000, {0.0f, 0.4f, 0.0f}, 2, centre, centre, 660},
        {"surround keeps the fronts", 22050, {0.5f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f}, 2, 0.5, 0.25, 440},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = c.rate / 2;
        auto path = dir.file(std::string(c.name) + ".ogg");
        ASSERT_TRUE(
            write_ogg(path, tones(frames, c.rate, c.amplitudes), static_cast<int>(c.amplitudes.size()), c.rate));
        auto sound = SoundData::load_ogg(path.string());
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sample_rate(), c.rate);
        EXPECT_EQ(sound->channels(), c.channels);
        EXPECT_EQ(sound->frames(), frames);

        SoundDataSource source(sound);
        std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
        ASSERT_EQ(source.read(stereo.data(), frames), frames);
        // Just the middle half is measured, away from the edges of the clip.
        const auto from = static_cast<std::size_t>(frames / 4), to = static_cast<std::size_t>(frames * 3 / 4);
        // The RMS of a sine is its amplitude over the square root of 2, so a level kept exactly
        // gives 0 dB.
        EXPECT_NEAR(to_db(rms(stereo, 0, from, to) / (c.left_amplitude / std::sqrt(2.0))), 0.0, 0.5);
        EXPECT_NEAR(to_db(rms(stereo, 1, from, to) / (c.right_amplitude / std::sqrt(2.0))), 0.0, 0.5);
        // frequency() counts against RATE, but these frames are still at the file's rate, so the
        // result is scaled back. With a 44100 Hz file, 440 Hz would otherwise read as about 479
        // Hz.
        EXPECT_NEAR(frequency(stereo, 0, from, to) * c.rate / RATE, c.left_hz, 5.0);
    }
}

TEST(OggFiles, StreamPlaysLikeTheDecodedSound) {
    struct Case {
        const char* name;
        bool loop;
        double start_seconds;
    };
    const std::vector<Case> cases = {
        {"once", false, 0.0},
        {"once from part way", false, 0.1},
        {"looping round several times", true, 0.0},
        {"looping from part way", true, 0.27},
    };
    TempDir dir;
    const int rate = 44100;
    // 0.3 seconds, so the 1.2 seconds rendered below go round the loop about four times, and a
    // voice that does not loop has ended by then.
    const int frames = rate * 3 / 10;
    auto path = dir.file("track.ogg");
    ASSERT_TRUE(write_ogg(path, tones(frames, rate, {0.4f, 0.2f}), 2, rate));
    auto decoded = SoundData::load_ogg(path.string());
    ASSERT_NE(decoded, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = VorbisStream::open(path.string());
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->length_frames(), decoded->frames());
        EXPECT_EQ(stream->sample_rate(), rate);

        AudioMixer m;
        VoiceId v = m.play(std::move(stream), music(c.loop, c.start_seconds));
        auto out = m.render(RATE * 6 / 5);
        // The same playback settings go through the decoded sound, so looping, start point and
        // resampling must agree sample by sample.
        auto expected = render_alone([&] { return std::make_unique<SoundDataSource>(decoded); },
                                     music(c.loop, c.start_seconds), RATE * 6 / 5);
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1e-4) << "sample " << i;
        // Two silent outputs would also match, so this makes sure that something is heard.
        EXPECT_GT(rms(out, 0, 0, RATE / 10), 0.1);
        EXPECT_EQ(m.is_playing(v), c.loop);
    }
}

TEST(OggFiles, StreamedLayersStayOnTheSameSample) {
    TempDir dir;
    const int rate = 48000;
    auto base = dir.file("base.ogg");
    auto swell = dir.file("swell.ogg");
    ASSERT_TRUE(write_ogg(base, tones(rate / 4, rate, {0.3f, 0.3f}), 2, rate));
    // The second layer lasts 0.2 seconds and the first 0.25, so they reach their ends at different
    // times. Noise is used because a shift of one sample changes it at once.
    ASSERT_TRUE(write_ogg(swell, noise(rate / 5, 1, 5, 0.3f), 1, rate));
    expect_layers_stay_aligned([&] { return VorbisStream::open(base.string()); },
                               [&] { return VorbisStream::open(swell.string()); }, music(true, 0.13));
}

TEST(OggFiles, MissingOrBrokenFilesReportAndPlaySilence) {
    TempDir dir;
    auto good = dir.file("good.ogg");
    ASSERT_TRUE(write_ogg(good, tones(RATE, RATE, {0.4f, 0.4f}), 2, RATE));
    const std::string bytes = read_bytes(good);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"missing", [](const auto&) {}},
        {"empty", [](const auto& p) { write_bytes(p, ""); }},
        {"not audio", [](const auto& p) { write_bytes(p, "just some text that happens to end in .ogg"); }},
        {"cut inside the headers", [&](const auto& p) { write_bytes(p, bytes.substr(0, 100)); }},
        {"damaged codebooks",
         [&](const auto& p) {
             std::string b = bytes;
             // Changing the bits with XOR makes every byte in the range differ from what was
             // written.
             for (std::size_t i = 3000; i < 3100; ++i) b[i] = static_cast<char>(b[i] ^ 0x5a);
             write_bytes(p, b);
         }},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = dir.file(std::string(c.name) + ".ogg");
        c.make(path);
        ConsoleCapture console;
        auto sound = SoundData::load_ogg(path.string());
        auto stream = VorbisStream::open(path.string());
        EXPECT_EQ(sound, nullptr);
        EXPECT_EQ(stream, nullptr);
        // One error from each of the two loaders, and each must name the file.
        ASSERT_EQ(console.count(LogLevel::ERROR), 2u) << console.text();
        for (const LogLine& line : console.lines()) EXPECT_NE(line.text.find(path.string()), std::string::npos);

        AudioMixer m;
        EXPECT_FALSE(m.play(sound).valid());
        EXPECT_FALSE(m.play(std::move(stream)).valid());
        // A broken layer stays silent; the rest of the track still plays.
        MusicLayers layers;
        layers.add(VorbisStream::open(path.string()));
        // At -120 dB the good layer is scaled by 0.000001, so its 0.4 tones stay far below the
        // limit checked below. A louder peak would have to come from the broken layer.
        layers.add(VorbisStream::open(good.string()), -120.0f);
        VoiceId track = m.play_layers(std::move(layers), music(true));
        EXPECT_TRUE(m.is_playing(track));
        auto out = m.render(RATE / 2);
        EXPECT_LT(peak(out, 0, out.size() / 2), 1e-5);
    }
}

TEST(OggFiles, DamagedAudioIsSkippedWithAWarning) {
    TempDir dir;
    auto path = dir.file("damaged.ogg");
    ASSERT_TRUE(write_ogg(path, tones(5 * RATE, RATE, {0.4f, 0.4f}), 2, RATE));
    std::string bytes = read_bytes(path);
    // The fifth of the file from 40% to 60% is overwritten; the headers and both ends stay
    // readable.
    for (std::size_t i = bytes.size() * 4 / 10; i < bytes.size() * 6 / 10; ++i) bytes[i] = 0x55;
    write_bytes(path, bytes);

    {
        ConsoleCapture console;
        auto sound = SoundData::load_ogg(path.string());
        ASSERT_NE(sound, nullptr);
        // Part of the five seconds is lost, but the audio around the damage is kept.
        EXPECT_GT(sound->frames(), RATE);
        EXPECT_LT(sound->frames(), 5 * RATE);
        EXPECT_TRUE(all_finite(sound->samples()));
        EXPECT_EQ(console.count(LogLevel::WARN), 1u);
        EXPECT_TRUE(console.contains(path.string()));
    }
    ConsoleCapture console;
    AudioMixer m;
    VoiceId v = m.play(VorbisStream::open(path.string()), music(true));
    std::vector<float> out;
    // 60 blocks of a sixth of a second make ten seconds, twice the length of the undamaged track.
    for (int i = 0; i < 60; ++i) {  // past the damage and round the loop
        out = m.render(RATE / 6);
        ASSERT_TRUE(all_finite(out));
    }
    EXPECT_TRUE(console.lines().empty()) << "the mixing side never prints";
    // update() is where the damage met while mixing is reported, so the warning appears here and
    // not during render().
    m.update();
    EXPECT_EQ(console.count(LogLevel::WARN), 1u);
    EXPECT_TRUE(console.contains(path.string()));
    m.update();
    EXPECT_EQ(console.count(LogLevel::WARN), 1u) << "said once";
    EXPECT_TRUE(m.is_playing(v));
    EXPECT_GT(rms(out, 0, 0, out.size() / 2), 0.1);
}

TEST(OggFiles, StreamingNeverAllocatesWhileMixing) {
    TempDir dir;
    auto path = dir.file("long.ogg");
    ASSERT_TRUE(write_ogg(path, tones(RATE, 44100, {0.3f, 0.3f}), 2, 44100));
    AudioMixer m;
    MusicLayers layers;
    layers.add(VorbisStream::open(path.string()));
    layers.add(VorbisStream::open(path.string()), -6.0f);
    m.play_layers(std::move(layers), music(true));
    std::vector<float> out(2 * 512);
    // Counting starts here, after the files are open and the buffer has its size. The counter is
    // per thread, so the mixing must run on this one.
    AllocationCounter allocations;
    for (int i = 0; i < 300; ++i) m.mix(out.data(), 512);  // over three seconds: loops several times
    EXPECT_EQ(allocations.count(), 0u);
}
