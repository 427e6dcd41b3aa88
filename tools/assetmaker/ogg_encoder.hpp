#pragma once
// Ogg Vorbis encoding of a rendered clip.
#include <cstdint>
#include <string>
#include <vector>

#include "assetmaker/synth.hpp"

namespace assetmaker {

// One fixed stream serial: with it the same clip always encodes to the same bytes, so rebuilding
// the assets leaves unchanged sounds untouched.
constexpr int OGG_SERIAL = 0x454D4244;
constexpr float VORBIS_QUALITY = 0.3f;

// Ogg Vorbis bytes of the clip at SAMPLE_RATE; empty with `error` set when the encoder refuses.
std::vector<std::uint8_t> encode_ogg_vorbis(const AudioClip& clip, float quality, std::string* error);

}  // namespace assetmaker
