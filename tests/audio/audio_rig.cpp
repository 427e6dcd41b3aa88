/*
 * Builds a Game around a mixer that has no sound card and hands the mixed samples to the test. The
 * constructor passes a factory for the AudioManager to the game's options, and each frame then
 * steps the game first and renders its share of sound after. The tones made here are sines of
 * known pitch and amplitude, so the measuring functions can pick a single track or layer out of
 * the mix. They read the left channel of interleaved stereo and take their ranges in frames, not
 * samples.
 */
#include "audio_rig.hpp"

#include <cmath>
#include <numbers>

#include "core/game_manager.hpp"

namespace audio_rig {

std::shared_ptr<const eng::SoundData> tone_sound(double hz, double seconds, float amplitude) {
    const auto frames = static_cast<std::size_t>(seconds * RATE);
    std::vector<float> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i)
        pcm[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / RATE));
    return eng::SoundData::from_pcm(std::move(pcm), 1, RATE, "tone");
}

game::AudioStream tone_stream(double hz, float amplitude) {
    return game::AudioStream::sound(tone_sound(hz, 1.0, amplitude));
}

double tone_level(const std::vector<float>& stereo, double hz, std::size_t from, std::size_t to) {
    // A sine of amplitude 0.5 averages 0.25 against its own reference, hence the factor 2 at the
    // end. Joining both parts with hypot makes the result independent of phase. The range must not
    // be empty and should hold whole periods, or other tones leak in.
    double re = 0.0, im = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / RATE;
        re += stereo[2 * i] * std::cos(phase);
        im += stereo[2 * i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(to - from);
}

double rms(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(stereo[2 * i]) * stereo[2 * i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double db(double ratio) {
    // The floor of 1e-12 keeps the logarithm finite: silence reads as -240 dB.
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

std::shared_ptr<game::AudioLibrary> test_library() {
    using game::MusicTrack;
    using T = TestTones;
    auto library = std::make_shared<game::AudioLibrary>();
    auto plain = [](MusicTrack::Id id, double hz) {
        MusicTrack track;
        track.id = id;
        track.stream = {tone_stream(hz)};
        // Without a random start, playback positions can be predicted.
        track.random_start = false;
        return track;
    };
    library->tracks.push_back(plain(MusicTrack::Id::TITLE, T::TITLE_HZ));
    library->tracks.push_back(plain(MusicTrack::Id::VILLAGE, T::VILLAGE_HZ));
    library->tracks.push_back(plain(MusicTrack::Id::GAME_OVER, T::GAME_OVER_HZ));
    // The 0 Hz stream only fills the slot until the next statement replaces it. The order of the
    // new streams matters, since sync_index counts them from the base at 0.
    MusicTrack dungeon = plain(MusicTrack::Id::DUNGEON, 0.0);
    dungeon.stream = {tone_stream(T::DUNGEON_BASE_HZ), tone_stream(T::ENEMY_LAYER_HZ), tone_stream(T::STAIRS_LAYER_HZ)};
    dungeon.synchronized = true;
    library->tracks.push_back(std::move(dungeon));
    library->music_layers = {
        {.sync_index = 1, .watch_group = "enemy_actor"},
        {.sync_index = 2, .watch_group = "stairs", .smooth_rate = 3.0},
    };
    library->effects[static_cast<std::size_t>(game::SfxSlot::BLOCK)] =
        game::SoundEffect{.sounds = {tone_sound(T::BLOCK_HZ, 0.1)}};
    // An effect without sounds differs from a slot left unset, and the manager treats the two
    // differently.
    library->effects[static_cast<std::size_t>(game::SfxSlot::SMOKE_BOMB)] = game::SoundEffect{};
    return library;
}

AudioRig::AudioRig(std::shared_ptr<const game::AudioLibrary> library, game::AudioManagerSettings settings) {
    game::GameOptions options;
    // The factory has to be in the options before the game is built, because the game creates its
    // services from them.
    options.services.audio = game::AudioManager::factory(mixer_, settings, std::move(library));
    driver_ = testing_support::GameDriver::with_game(std::move(options));
    audio_ = game::AudioManager::of(driver_->game());
}

std::vector<float> AudioRig::run_frames(int frames) {
    std::vector<float> out;
    // The clamp keeps a negative count from turning into a huge unsigned size.
    out.reserve(2 * static_cast<std::size_t>(FRAME_SAMPLES) * static_cast<std::size_t>(std::max(0, frames)));
    for (int i = 0; i < frames; ++i) {
        // Stepping comes first, so the rendered sound already carries what the game changed in
        // this frame.
        driver_->step();
        auto sound = mixer_.render(FRAME_SAMPLES);
        out.insert(out.end(), sound.begin(), sound.end());
    }
    return out;
}

void AudioRig::set_state(game::GameState::State state) {
    game().game_manager().state.set_current_state(state);
}

}  // namespace audio_rig
