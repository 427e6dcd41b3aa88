#pragma once
// A short sound held decoded in memory (effects), shared by every voice that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/audio/audio_source.hpp"

namespace eng {

class SoundData {
public:
    // Decodes a whole Ogg Vorbis file. Files with more than two channels are folded to stereo.
    // A missing or broken file logs an error naming it and gives nullptr (which plays as silence).
    static std::shared_ptr<const SoundData> load_ogg(const std::string& path);
    // Interleaved PCM with 1 or 2 channels; anything else logs an error and gives nullptr.
    static std::shared_ptr<const SoundData> from_pcm(std::vector<float> samples, int channels, int sample_rate,
                                                     std::string name = "pcm");

    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    double length_seconds() const { return static_cast<double>(frames()) / sample_rate_; }
    const std::vector<float>& samples() const { return samples_; }
    const std::string& name() const { return name_; }

private:
    SoundData(std::vector<float> samples, int channels, int sample_rate, std::string name);

    std::vector<float> samples_;
    int channels_;
    int sample_rate_;
    std::string name_;
};

// Reads a SoundData from the start; one per voice, the data itself is shared.
class SoundDataSource final : public AudioSource {
public:
    explicit SoundDataSource(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}

    int sample_rate() const override { return data_->sample_rate(); }
    std::int64_t length_frames() const override { return data_->frames(); }
    int read(float* stereo, int frames) override;
    bool seek(std::int64_t frame) override;

private:
    std::shared_ptr<const SoundData> data_;
    std::int64_t pos_ = 0;
};

}  // namespace eng
