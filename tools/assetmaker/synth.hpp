#pragma once
// Renders a score to 48 kHz float samples.
#include <cstddef>
#include <vector>

#include "assetmaker/score.hpp"

namespace assetmaker {

struct AudioClip {
    int channels = 1;
    std::vector<float> samples;  // interleaved, clamped to [-1, 1]
    float peak = 0;              // before clamping; above 1 means the mix clipped

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Frames the score lasts: a loop its notated length; an effect up to the end of its last note or
// rest, or of the last release, whichever is later.
std::size_t score_length_frames(const Score& score);

AudioClip render_score(const Score& score);

}  // namespace assetmaker
