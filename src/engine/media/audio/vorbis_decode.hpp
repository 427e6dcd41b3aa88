#pragma once
// Helpers shared by the Ogg Vorbis readers (whole-file and streamed).
#include <string>

namespace eng::vorbis_decode {

// A readable reason for a libvorbisfile error code.
std::string error_text(int code);

// Writes `frames` frames of a decoder's channel planes as interleaved stereo. Mono is copied to
// both sides; layouts with a centre channel fold it into both sides at -3 dB; other extra channels
// (surrounds, LFE) are left out.
void planes_to_stereo(float** planes, int channels, int frames, float* stereo);

}  // namespace eng::vorbis_decode
