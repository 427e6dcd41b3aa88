/*
 * Decodes an Ogg Vorbis track piece by piece as read() asks for frames. open() checks the header
 * before constructing the stream, and the decoder then keeps the position between calls. Errors
 * during playback are only stored in flags by read() and seek(); report_errors() turns them into
 * log lines later. A failure is final, because failed_ is never reset and both read() and seek()
 * test it first.
 */
#include "engine/media/audio/vorbis_stream.hpp"

#include <fmt/format.h>
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstring>

#include "engine/console.hpp"
#include "engine/media/audio/vorbis_decode.hpp"

namespace eng {

namespace {
constexpr int MAX_SAMPLE_RATE = 384000;
// A damaged page is skipped; this many in a row means there is nothing left worth decoding.
constexpr int MAX_HOLES_IN_A_ROW = 64;
}  // namespace

// Owns the vorbisfile state and, being only declared in the header, keeps that library out of it.
// Clearing the state also closes the file, so dropping the unique_ptr on any path releases both.
struct VorbisStream::Decoder {
    OggVorbis_File vf{};
    ~Decoder() { ov_clear(&vf); }
};

VorbisStream::VorbisStream(std::unique_ptr<Decoder> decoder, std::string path)
    : decoder_(std::move(decoder)), path_(std::move(path)) {
    // Used without a null check, because open() has already tested the same query on this decoder.
    const vorbis_info* info = ov_info(&decoder_->vf, -1);
    sample_rate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    ogg_int64_t total = ov_pcm_total(&decoder_->vf, -1);
    // An unknown length comes back negative and is stored as 0.
    length_frames_ = total > 0 ? static_cast<std::int64_t>(total) : 0;
}

// Defined here because the unique_ptr needs the complete Decoder type to delete it.
VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& path) {
    auto decoder = std::make_unique<Decoder>();
    errno = 0;
    int rc = ov_fopen(path.c_str(), &decoder->vf);
    if (rc != 0) {
        // A failed open leaves the decoder cleared, so destroying it is safe.
        std::string why = rc == -1 ? std::string(errno != 0 ? std::strerror(errno) : "cannot read the file")
                                   : vorbis_decode::error_text(rc);
        log_error("Audio", fmt::format("cannot open music '{}': {}", path, why));
        return nullptr;
    }
    const vorbis_info* info = ov_info(&decoder->vf, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0 || info->rate > MAX_SAMPLE_RATE) {
        log_error("Audio", fmt::format("cannot open music '{}': unsupported format", path));
        return nullptr;
    }
    return std::unique_ptr<VorbisStream>(new VorbisStream(std::move(decoder), path));
}

int VorbisStream::read(float* stereo, int frames) {
    if (failed_) return 0;
    int written = 0;
    int holes_in_a_row = 0;
    // One decoder call often yields less than was asked, so the loop runs until the buffer is
    // full, the track ends or decoding fails. A short count therefore means an end or a failure.
    while (written < frames) {
        float** planes = nullptr;
        int link = 0;
        // Asks only for the remainder: with 576 of 1024 frames written, at most 448 more, stored
        // from stereo + 1152.
        long n = ov_read_float(&decoder_->vf, &planes, frames - written, &link);
        if (n == 0) break;
        if (n == OV_HOLE) {
            damaged_ = true;
            if (++holes_in_a_row <= MAX_HOLES_IN_A_ROW) continue;
            // The 65th hole in a row is recast as an error, so the branch below ends the track and
            // it is reported as "invalid data".
            n = OV_EINVAL;
        }
        if (n < 0) {
            failed_ = true;
            fail_code_ = static_cast<int>(n);
            break;
        }
        holes_in_a_row = 0;
        const vorbis_info* li = ov_info(&decoder_->vf, link);
        vorbis_decode::planes_to_stereo(planes, li != nullptr ? li->channels : channels_, static_cast<int>(n),
                                        stereo + 2 * written);
        written += static_cast<int>(n);
    }
    return written;
}

bool VorbisStream::seek(std::int64_t frame) {
    if (failed_) return false;
    int rc = ov_pcm_seek(&decoder_->vf, static_cast<ogg_int64_t>(frame));
    // A failed seek ends the track just as a decoding error does: later reads return 0.
    if (rc != 0) {
        failed_ = true;
        fail_code_ = rc;
        return false;
    }
    return true;
}

// The two reported flags allow repeated calls while giving at most one warning and one error per
// stream.
void VorbisStream::report_errors() {
    if (damaged_ && !damage_reported_) {
        damage_reported_ = true;
        log_warn("Audio", fmt::format("music '{}' has damaged data; those parts were skipped", path_));
    }
    if (failed_ && !failure_reported_) {
        failure_reported_ = true;
        log_error("Audio", fmt::format("music '{}' stopped: {}", path_, vorbis_decode::error_text(fail_code_)));
    }
}

}  // namespace eng
