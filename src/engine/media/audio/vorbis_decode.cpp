/*
 * Turns libvorbisfile's error codes into words for log lines and its separate channel planes into
 * interleaved stereo. Neither function keeps state, so loader and stream can share them.
 */
#include "engine/media/audio/vorbis_decode.hpp"

#include <vorbis/vorbisfile.h>

namespace eng::vorbis_decode {

std::string error_text(int code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not an Ogg Vorbis file";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "broken Vorbis header";
        case OV_EFAULT:
            return "decoder fault";
        case OV_EIMPL:
            return "unsupported feature";
        case OV_EINVAL:
            return "invalid data";
        case OV_EBADLINK:
            return "broken link in the stream";
        case OV_ENOSEEK:
            return "stream is not seekable";
        case OV_HOLE:
            return "damaged data";
        default:
            // Keeps the number for codes without a text, so -1 reads "error -1".
            return "error " + std::to_string(code);
    }
}

// The caller provides room for 2 * frames floats; with no channels the buffer is left untouched.
void planes_to_stereo(float** planes, int channels, int frames, float* stereo) {
    if (channels <= 0) return;
    if (channels == 1) {
        for (int i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = planes[0][i];
        return;
    }
    // Vorbis order: 2 = L R, 4 = FL FR RL RR, 3 and 5..8 = FL C FR ...; beyond 8 the layout is
    // the application's, so take the first two.
    bool has_centre = channels == 3 || (channels >= 5 && channels <= 8);
    if (!has_centre) {
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] = planes[0][i];
            stereo[2 * i + 1] = planes[1][i];
        }
        return;
    }
    // About the square root of one half, which is -3 dB. With left 0.5 and centre 0.4, the left
    // output is 0.5 + 0.283 = 0.783.
    constexpr float CENTRE = 0.70710678f;
    for (int i = 0; i < frames; ++i) {
        float c = planes[1][i] * CENTRE;
        stereo[2 * i] = planes[0][i] + c;
        stereo[2 * i + 1] = planes[2][i] + c;
    }
}

}  // namespace eng::vorbis_decode
