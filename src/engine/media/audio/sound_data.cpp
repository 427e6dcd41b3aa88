/*
 * Holds whole sounds as interleaved float samples and plays them back as stereo. Both factories
 * check channel count and rate before they reach the private constructor, which checks nothing
 * itself, so frames() can divide by channels_. The Ogg path decodes link by link into one fixed
 * layout, mono or stereo. A SoundDataSource adds only a cursor on top of the shared samples, so
 * voices can stand at different places in one buffer.
 */
#include "engine/media/audio/sound_data.hpp"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/console.hpp"
#include "engine/media/audio/vorbis_decode.hpp"

namespace eng {

namespace {
constexpr int MAX_SAMPLE_RATE = 384000;
// A header can claim any length; memory is reserved for at most this much up front.
constexpr std::int64_t MAX_RESERVE_FRAMES = std::int64_t{48000} * 60 * 10;
constexpr int READ_FRAMES = 4096;
constexpr int MAX_HOLES_IN_A_ROW = 64;
}  // namespace

SoundData::SoundData(std::vector<float> samples, int channels, int sample_rate, std::string name)
    : samples_(std::move(samples)), channels_(channels), sample_rate_(sample_rate), name_(std::move(name)) {}

std::shared_ptr<const SoundData> SoundData::from_pcm(std::vector<float> samples, int channels, int sample_rate,
                                                     std::string name) {
    if (channels < 1 || channels > 2 || sample_rate <= 0 || sample_rate > MAX_SAMPLE_RATE) {
        log_error("Audio",
                  fmt::format("sound '{}': unsupported format ({} channels at {} Hz)", name, channels, sample_rate));
        return nullptr;
    }
    // Cuts a trailing partial frame so the size is a multiple of the channel count: 7 stereo
    // samples give 7 / 2 * 2 = 6, which is 3 frames.
    samples.resize(samples.size() / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels));
    // The constructor is private, so std::make_shared could not call it; hence the plain new.
    return std::shared_ptr<const SoundData>(new SoundData(std::move(samples), channels, sample_rate, std::move(name)));
}

std::shared_ptr<const SoundData> SoundData::load_ogg(const std::string& path) {
    OggVorbis_File vf;
    // Cleared first so that a value left by some earlier call is not reported as the reason for
    // this failure.
    errno = 0;
    int rc = ov_fopen(path.c_str(), &vf);
    if (rc != 0) {
        // -1 is vorbisfile's "could not fopen"; anything else is a format problem.
        std::string why = rc == -1 ? std::string(errno != 0 ? std::strerror(errno) : "cannot read the file")
                                   : vorbis_decode::error_text(rc);
        log_error("Audio", fmt::format("cannot load sound '{}': {}", path, why));
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0 || info->rate > MAX_SAMPLE_RATE) {
        log_error("Audio", fmt::format("cannot load sound '{}': unsupported format", path));
        ov_clear(&vf);
        return nullptr;
    }
    const int rate = static_cast<int>(info->rate);
    // The first link fixes the layout for the whole sound: 1 channel stays mono, while 2 or more,
    // say 6, become stereo.
    const int out_channels = info->channels == 1 ? 1 : 2;

    std::vector<float> samples;
    // The total is negative when the length is unknown; nothing is reserved then and the vector
    // grows as it fills. A length above the cap is still decoded in full, since the cap limits
    // only the reservation.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0)
        samples.reserve(static_cast<std::size_t>(std::min<std::int64_t>(total, MAX_RESERVE_FRAMES)) *
                        static_cast<std::size_t>(out_channels));

    std::vector<float> stereo(static_cast<std::size_t>(READ_FRAMES) * 2);
    bool damaged = false;
    int holes_in_a_row = 0;
    for (;;) {
        float** planes = nullptr;
        int link = 0;
        // Gives at most READ_FRAMES frames and often fewer, 0 at the end, or a negative code. The
        // planes belong to the decoder and last only until the next call, so each block is copied
        // out before looping.
        long n = ov_read_float(&vf, &planes, READ_FRAMES, &link);
        if (n == 0) break;
        if (n == OV_HOLE) {
            damaged = true;
            // 64 holes in a row are tolerated and the 65th stops decoding; a good block in between
            // resets the count.
            if (++holes_in_a_row > MAX_HOLES_IN_A_ROW) {
                log_error("Audio",
                          fmt::format("sound '{}': decoding stopped: {}", path, vorbis_decode::error_text(OV_HOLE)));
                break;
            }
            continue;
        }
        if (n < 0) {
            log_error("Audio", fmt::format("sound '{}': decoding stopped: {}", path,
                                           vorbis_decode::error_text(static_cast<int>(n))));
            // Leaves the loop without giving up the sound: what was decoded so far is still
            // returned.
            break;
        }
        holes_in_a_row = 0;
        // Links of a chained file may differ in channel count, so it is looked up for each block
        // rather than once.
        const vorbis_info* li = ov_info(&vf, link);
        int link_channels = li != nullptr ? li->channels : info->channels;
        int frames = static_cast<int>(n);
        if (out_channels == 1 && link_channels == 1) {
            samples.insert(samples.end(), planes[0], planes[0] + frames);
            continue;
        }
        vorbis_decode::planes_to_stereo(planes, link_channels, frames, stereo.data());
        // Samples are appended in the layout chosen at the start. For a mono sound, a stereo pair
        // of 0.8 and 0.4 is stored as its average, 0.6.
        if (out_channels == 2) {
            samples.insert(samples.end(), stereo.begin(), stereo.begin() + 2 * frames);
        } else {
            // A chained file whose first link is mono: keep it mono.
            for (int i = 0; i < frames; ++i) samples.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
        }
    }
    ov_clear(&vf);
    if (damaged) log_warn("Audio", fmt::format("sound '{}' has damaged data; those parts were skipped", path));
    return std::shared_ptr<const SoundData>(new SoundData(std::move(samples), out_channels, rate, path));
}

int SoundDataSource::read(float* stereo, int frames) {
    std::int64_t left = data_->frames() - pos_;
    // Limits the read to what is left: at frame 900 of 1000, a request for 256 gives 100, and the
    // next one gives 0.
    int n = static_cast<int>(std::clamp<std::int64_t>(left, 0, frames));
    const float* src = data_->samples().data();
    if (data_->channels() == 1) {
        const float* s = src + pos_;
        for (int i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = s[i];
    } else if (n > 0) {
        // Skipped when n is 0, as the sample pointer of an empty sound may be null and memcpy must
        // not be given one.
        std::memcpy(stereo, src + 2 * pos_, sizeof(float) * 2 * static_cast<std::size_t>(n));
    }
    pos_ += n;
    return n;
}

bool SoundDataSource::seek(std::int64_t frame) {
    // The length itself is a valid target and makes the next read return 0. A refused seek leaves
    // the cursor where it was.
    if (frame < 0 || frame > data_->frames()) return false;
    pos_ = frame;
    return true;
}

}  // namespace eng
