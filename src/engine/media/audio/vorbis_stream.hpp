#pragma once
// A long track decoded a chunk at a time while it plays (music), so it never sits whole in memory.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/audio/audio_source.hpp"

namespace eng {

class VorbisStream final : public AudioSource {
public:
    // Opens the file and reads its headers. A missing or broken file logs an error naming it and
    // gives nullptr (which plays as silence).
    static std::unique_ptr<VorbisStream> open(const std::string& path);
    ~VorbisStream() override;
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int sample_rate() const override { return sample_rate_; }
    std::int64_t length_frames() const override { return length_frames_; }
    int read(float* stereo, int frames) override;
    bool seek(std::int64_t frame) override;
    void report_errors() override;

    const std::string& path() const { return path_; }
    int channels() const { return channels_; }

private:
    struct Decoder;
    VorbisStream(std::unique_ptr<Decoder> decoder, std::string path);

    std::unique_ptr<Decoder> decoder_;
    std::string path_;
    int sample_rate_ = 0;
    int channels_ = 0;
    std::int64_t length_frames_ = 0;
    // Set on the mixing thread, printed by report_errors() on the game thread.
    bool failed_ = false;
    int fail_code_ = 0;
    bool damaged_ = false;
    bool damage_reported_ = false;
    bool failure_reported_ = false;
};

}  // namespace eng
