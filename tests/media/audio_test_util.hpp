#pragma once
// Signals, measurements and fixtures for the audio tests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/audio/audio_mixer.hpp"

namespace audio_test {

constexpr int RATE = eng::AudioMixer::SAMPLE_RATE;

// Interleaved PCM with the same tone on every channel.
std::vector<float> sine(int frames, double hz, int rate, float amplitude, int channels = 1);
// Uniform noise in [-amplitude, amplitude], the same for a given seed.
std::vector<float> noise(int frames, int channels, std::uint32_t seed, float amplitude);

// Measurements over frames [from, to) of one channel of interleaved stereo.
double rms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to);
double peak(const std::vector<float>& stereo, std::size_t from, std::size_t to);
double to_db(double ratio);
// Rising zero crossings per second of one channel.
double frequency(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to);
bool all_finite(const std::vector<float>& samples);

// Plays one sound alone in a fresh mixer (0 dB everywhere) and returns `frames` frames of output.
std::vector<float> render_alone(const std::function<std::unique_ptr<eng::AudioSource>()>& make_source,
                                const eng::VoiceParams& params, int frames);

using SourceMaker = std::function<std::unique_ptr<eng::AudioSource>()>;

// Plays two sources as layers 0 and 2 of one voice (layer 1 missing) while both layers' volumes
// change in chunks of odd sizes, and checks every settled frame against each source played alone.
void expect_layers_stay_aligned(const SourceMaker& first, const SourceMaker& last, const eng::VoiceParams& params);

// Encodes interleaved PCM as an Ogg Vorbis file; false when the encoder refuses.
bool write_ogg(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels, int rate);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);
std::string read_bytes(const std::filesystem::path& path);

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Counts operator new calls made by this thread while alive.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t count() const;
};

}  // namespace audio_test
