#pragma once
// A headless Game whose AudioManager plays into a mixer the test reads back: after every frame of
// the virtual clock the rig mixes that frame's worth of sound, as the sound card would. Tracks are
// pure tones held in memory, so a test can tell each track and layer by its pitch.
#include <memory>
#include <vector>

#include "audio/audio_manager.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "support/game_driver.hpp"

namespace audio_rig {

constexpr int RATE = eng::AudioMixer::SAMPLE_RATE;
constexpr int FRAME_SAMPLES = RATE / 60;  // sound frames per frame of the virtual clock

// A one-second tone; music loops it.
game::AudioStream tone_stream(double hz, float amplitude = 0.5f);
std::shared_ptr<const eng::SoundData> tone_sound(double hz, double seconds, float amplitude = 0.5f);

// Amplitude of the `hz` component of the left channel over frames [from, to) (a single-bin DFT).
double tone_level(const std::vector<float>& stereo, double hz, std::size_t from, std::size_t to);
double rms(const std::vector<float>& stereo, std::size_t from, std::size_t to);
double db(double ratio);

// The tone of each track. The dungeon's sub-streams are a base, a layer that watches the group
// "enemy_actor" and one that watches "stairs"; VENDOR is left out; "block" has one sound and
// "smoke_bomb" an empty list.
struct TestTones {
    static constexpr double TITLE_HZ = 600.0;
    static constexpr double VILLAGE_HZ = 300.0;
    static constexpr double GAME_OVER_HZ = 250.0;
    static constexpr double DUNGEON_BASE_HZ = 110.0;
    static constexpr double ENEMY_LAYER_HZ = 440.0;
    static constexpr double STAIRS_LAYER_HZ = 660.0;
    static constexpr double BLOCK_HZ = 500.0;
};
std::shared_ptr<game::AudioLibrary> test_library();

class AudioRig {
public:
    explicit AudioRig(std::shared_ptr<const game::AudioLibrary> library = test_library(),
                      game::AudioManagerSettings settings = {});

    game::Game& game() { return driver_->game(); }
    testing_support::GameDriver& driver() { return *driver_; }
    game::AudioManager& audio() { return *audio_; }
    eng::AudioMixer& mixer() { return mixer_; }

    // Steps frames of the clock, mixing after each; the sound made meanwhile.
    std::vector<float> run_frames(int frames);
    std::vector<float> run_for(double seconds) { return run_frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    void set_state(game::GameState::State state);

private:
    eng::AudioMixer mixer_;  // declared first: outlives the Game
    std::unique_ptr<testing_support::GameDriver> driver_;
    game::AudioManager* audio_ = nullptr;
};

}  // namespace audio_rig
