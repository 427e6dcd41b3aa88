/*
 * Encodes a clip to Ogg Vorbis in memory with libvorbis and libogg. encode_ogg_vorbis drives one
 * VorbisStream in a fixed order: start writes the header pages, feed passes the samples in chunks,
 * finish marks the end and flushes, and take hands over the bytes. Samples become blocks, blocks
 * become packets and packets become pages, and each finished page is appended to one byte buffer.
 */
#include "assetmaker/ogg_encoder.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetmaker {

namespace {

constexpr long FEED_FRAMES = 1024;

// The page only points into the stream's own buffers, which the next libogg call may reuse, so its
// bytes are copied at once.
void append_page(const ogg_page& page, std::vector<std::uint8_t>* out) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}

// The libvorbis encoder state, torn down in reverse order of set-up.
class VorbisStream {
public:
    VorbisStream() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisStream() {
        // The block, the analysis state and the stream exist only after a successful start;
        // clearing them after a refused one would touch uninitialised memory.
        if (started_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    bool start(int channels, float quality) {
        // A refusal returns before started_ is set, so the destructor then clears just the info
        // and the comment.
        if (vorbis_encode_init_vbr(&info_, channels, SAMPLE_RATE, quality) != 0) return false;
        vorbis_comment_add_tag(&comment_, "ENCODER", "assetmaker");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, OGG_SERIAL);
        started_ = true;
        ogg_packet header, comment, codebook;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comment, &codebook);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comment);
        ogg_stream_packetin(&stream_, &codebook);
        // The headers get pages of their own, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append_page(page, &bytes_);
        return true;
    }

    // The clip is interleaved while libvorbis wants one array per channel. In stereo, with first
    // 1024, i 3 and c 1, the sample read is (1024 + 3) * 2 + 1 = 2055. The count must be above
    // zero, because a write of zero frames means end of stream.
    void feed(const AudioClip& clip, long first, long count) {
        float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            for (int c = 0; c < clip.channels; ++c) buffer[c][i] = clip.samples[(first + i) * clip.channels + c];
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
        drain();
    }

    void finish() {
        // Zero frames tell the encoder that the input is over, so drain can fetch the last blocks;
        // the flush then forces out a page that isn't full yet.
        vorbis_analysis_wrote(&dsp_, 0);
        drain();
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append_page(page, &bytes_);
    }

    // Moves the buffer out, so it is called once, after finish.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    void drain() {
        // One feed may complete no block or several, hence the loops. Pageout gives only full
        // pages; packets left over wait in the stream for a later feed or for finish.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) append_page(page, &bytes_);
            }
        }
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool started_ = false;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> encode_ogg_vorbis(const AudioClip& clip, float quality, std::string* error) {
    if (clip.channels < 1 || clip.channels > 2 || clip.frames() == 0) {
        if (error) *error = "nothing to encode";
        return {};
    }
    VorbisStream stream;
    if (!stream.start(clip.channels, quality)) {
        if (error) *error = "the Vorbis encoder refused the settings";
        return {};
    }
    const long total = static_cast<long>(clip.frames());
    // The last chunk is cut to what remains: 2500 frames go in as 1024, 1024 and 452, and no chunk
    // is ever empty.
    for (long first = 0; first < total; first += FEED_FRAMES)
        stream.feed(clip, first, std::min(FEED_FRAMES, total - first));
    stream.finish();
    return stream.take();
}

}  // namespace assetmaker
