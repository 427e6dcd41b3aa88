// How much of one core the mixer takes for a busy scene: 32 voices on the Music, SFX and
// CompositionBus buses, every bus low-passed with its cut-off always moving; and the game's own
// sound: the dungeon track's three layers streamed from res/ on Music, low-passed and moving, under
// 31 effects at once. "core_pct" is mixing time as a share of the audio's own length; the goal is 3
// or less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/media/audio/audio_mixer.hpp"
#include "engine/media/audio/sound_data.hpp"
#include "engine/media/audio/vorbis_stream.hpp"

namespace {

std::shared_ptr<const eng::SoundData> make_sound(double seconds, int rate, int channels, double hz, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> hiss(-0.02f, 0.02f);
    auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> pcm(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                0.1f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * (1.0 + 0.01 * c) * i / rate)) +
                hiss(rng);
    return eng::SoundData::from_pcm(std::move(pcm), channels, rate);
}

// Mixes `block` frames per iteration, moving the listed buses' cut-offs between 200 and 800 Hz
// every 40 blocks as the game does between screens, and reports the share of one core.
void mix_and_report(benchmark::State& state, eng::AudioMixer& mixer, const std::vector<int>& moving_buses) {
    const int block = static_cast<int>(state.range(0));
    std::vector<float> out(2 * static_cast<std::size_t>(block));
    std::int64_t blocks = 0;
    auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (blocks % 40 == 0) {
            auto hz = static_cast<float>(blocks / 40 % 2 == 0 ? 200 : 800);
            for (int bus : moving_buses) mixer.set_lowpass_cutoff(bus, hz, 0.4f);
        }
        mixer.mix(out.data(), block);
        benchmark::DoNotOptimize(out.data());
        ++blocks;
    }
    const double mixing_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double audio_seconds = static_cast<double>(blocks) * block / eng::AudioMixer::SAMPLE_RATE;
    state.counters["core_pct"] = 100.0 * mixing_seconds / audio_seconds;
    state.SetLabel("goal: core_pct <= 3");
}

void BM_Mix32VoicesThreeBusesLowPassed(benchmark::State& state) {
    eng::AudioMixer mixer;
    const int buses[] = {eng::MUSIC_BUS, eng::SFX_BUS, eng::COMPOSITION_BUS};
    for (int bus : buses) {
        mixer.set_lowpass_enabled(bus, true);
        mixer.set_lowpass_cutoff(bus, 800.0f);
    }
    // Music: one track of four layers plus four loops, 48 kHz stereo.
    eng::MusicLayers track;
    for (int i = 0; i < 4; ++i)
        track.add(std::make_unique<eng::SoundDataSource>(make_sound(4.0, 48000, 2, 110.0 * (i + 1), 10 + i)),
                  -6.0f * i);
    eng::VoiceParams looping;
    looping.loop = true;
    looping.bus = eng::MUSIC_BUS;
    mixer.play_layers(std::move(track), looping);
    for (int i = 0; i < 4; ++i) mixer.play(make_sound(2.0, 48000, 2, 220.0 + 30 * i, 20 + i), looping);
    // Effects: sixteen mono sounds at 44.1 and 22.05 kHz, pitched, resampled on every frame.
    looping.bus = eng::SFX_BUS;
    for (int i = 0; i < 16; ++i) {
        looping.pitch = 0.8f + 0.03f * static_cast<float>(i);
        mixer.play(make_sound(0.5, i % 2 == 0 ? 44100 : 22050, 1, 300.0 + 50 * i, 30 + i), looping);
    }
    // Compositions: eight stereo loops.
    looping.bus = eng::COMPOSITION_BUS;
    looping.pitch = 1.0f;
    for (int i = 0; i < 8; ++i) mixer.play(make_sound(3.0, 48000, 2, 150.0 + 20 * i, 50 + i), looping);

    mix_and_report(state, mixer, {std::begin(buses), std::end(buses)});
}

// The game's dungeon music and effects from res/, as they reach the mixer in play: one music voice
// of three Vorbis layers decoded while it plays, and 31 effects looping so all stay busy.
void BM_Mix32VoicesGameSoundMusicLowPassed(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path audio = fs::path(EMBER_RES_DIR) / "Audio";
    eng::AudioMixer mixer;
    mixer.set_lowpass_enabled(eng::MUSIC_BUS, true);
    mixer.set_lowpass_cutoff(eng::MUSIC_BUS, 800.0f);
    eng::MusicLayers dungeon;
    for (const char* layer : {"dungeon_base.ogg", "dungeon_danger.ogg", "dungeon_lead.ogg"})
        dungeon.add(eng::VorbisStream::open((audio / "Music" / layer).string()), -3.0f);
    eng::VoiceParams params;
    params.bus = eng::MUSIC_BUS;
    params.loop = true;
    if (!mixer.play_layers(std::move(dungeon), params)) {
        state.SkipWithError("the dungeon music is missing from res/Audio/Music");
        return;
    }
    std::vector<std::shared_ptr<const eng::SoundData>> effects;
    for (const auto& file : fs::directory_iterator(audio / "SoundEffects"))
        if (file.path().extension() == ".ogg") effects.push_back(eng::SoundData::load_ogg(file.path().string()));
    if (effects.empty()) {
        state.SkipWithError("no sound effects in res/Audio/SoundEffects");
        return;
    }
    params.bus = eng::SFX_BUS;
    for (std::size_t i = 0; i < 31; ++i) mixer.play(effects[i % effects.size()], params);
    mix_and_report(state, mixer, {eng::MUSIC_BUS});
}

}  // namespace

BENCHMARK(BM_Mix32VoicesThreeBusesLowPassed)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_Mix32VoicesGameSoundMusicLowPassed)->Arg(256)->Arg(512)->Arg(1024);
