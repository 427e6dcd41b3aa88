#pragma once
// Anything a voice can play. A source yields frames at its own sample rate, always as interleaved
// stereo, and is read on the mixing thread: read() and seek() must not allocate or log there.
#include <cstdint>

namespace eng {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    virtual int sample_rate() const = 0;
    // Length in source frames; 0 when empty.
    virtual std::int64_t length_frames() const = 0;
    // Writes up to `frames` stereo frames and returns how many it wrote; fewer only at the end
    // (or when the data turns out broken, which report_errors() then tells).
    virtual int read(float* stereo, int frames) = 0;
    // Moves the read position; false when the source cannot go there.
    virtual bool seek(std::int64_t frame) = 0;
    // Called on the game thread: prints the problems met while reading on the mixing thread.
    virtual void report_errors() {}

    double length_seconds() const {
        int rate = sample_rate();
        return rate > 0 ? static_cast<double>(length_frames()) / rate : 0.0;
    }
};

}  // namespace eng
