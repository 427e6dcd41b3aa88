/*
 * Synthesises PCM test signals, measures mixer output, and handles the temporary files that audio
 * tests need. Samples are interleaved floats, and the measuring helpers other than the finiteness
 * check assume two channels, so frame i sits at indexes 2i and 2i+1. The layer check builds on
 * rendering each source alone: those solo renders become the reference that the layered mix must
 * equal after scaling by gain. The Ogg writer pushes PCM through the Vorbis encoder into packets,
 * then pages, then the file.
 */
#include "audio_test_util.hpp"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

namespace audio_test {

std::vector<float> sine(int frames, double hz, int rate, float amplitude, int channels) {
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        // The phase comes from the frame index rather than a running sum, so rounding does not
        // build up over long signals.
        auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i * channels + c)] = v;
    }
    return out;
}

std::vector<float> noise(int frames, int channels, std::uint32_t seed, float amplitude) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // One draw per sample, so channels of the same frame get different values.
    for (float& v : out) v = dist(rng);
    return out;
}

double rms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        double v = stereo[2 * i + static_cast<std::size_t>(channel)];
        sum += v * v;
    }
    // An empty or reversed range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double peak(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
    double p = 0.0;
    // Scans both channels: frames 10 to 20 cover samples 20 through 39.
    for (std::size_t i = 2 * from; i < 2 * to; ++i) p = std::max(p, static_cast<double>(std::abs(stereo[i])));
    return p;
}

double to_db(double ratio) {
    // The floor keeps log10 finite: a ratio of 0 gives -240 dB.
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

double frequency(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to) {
    int crossings = 0;
    // Starts one past the beginning so that the earlier sample of each pair stays inside the
    // range, which must not be empty because its length is the divisor. Ten crossings over half of
    // RATE frames give 20 Hz.
    for (std::size_t i = from + 1; i < to; ++i) {
        float a = stereo[2 * (i - 1) + static_cast<std::size_t>(channel)];
        float b = stereo[2 * i + static_cast<std::size_t>(channel)];
        if (a < 0.0f && b >= 0.0f) ++crossings;
    }
    return crossings * static_cast<double>(RATE) / static_cast<double>(to - from);
}

bool all_finite(const std::vector<float>& samples) {
    for (float v : samples)
        if (!std::isfinite(v)) return false;
    return true;
}

std::vector<float> render_alone(const std::function<std::unique_ptr<eng::AudioSource>()>& make_source,
                                const eng::VoiceParams& params, int frames) {
    eng::AudioMixer mixer;
    mixer.play(make_source(), params);
    return mixer.render(frames);
}

void expect_layers_stay_aligned(const SourceMaker& first, const SourceMaker& last, const eng::VoiceParams& params) {
    using eng::db_to_gain;
    const float silent = -std::numeric_limits<float>::infinity();
    // Volume of the first and last layer, set before each chunk of frames is mixed.
    struct Chunk {
        int frames;
        float first_db, last_db;
    };
    const std::vector<Chunk> chunks = {{1000, 0.0f, silent}, {777, -6.0f, 0.0f}, {3000, silent, -3.0f},
                                       {1, -12.0f, -12.0f},  {4321, 0.0f, 0.0f}, {12000, -20.0f, 0.0f},
                                       {2048, 3.0f, silent}};
    // After a volume change the gain is still moving, so this many frames at the start of each
    // chunk go unchecked. A chunk no longer than this is not compared at all, yet it still
    // advances the position and moves the gains.
    const int settle = 2 * eng::AudioMixer::GAIN_RAMP_FRAMES;
    int total = 0;
    for (const Chunk& c : chunks) total += c.frames;
    // The references span all chunks, 23147 frames, rendered in one call, so a layer that stops
    // advancing while silent shows up as a mismatch later.
    auto first_alone = render_alone(first, params, total);
    auto last_alone = render_alone(last, params, total);

    eng::AudioMixer m;
    eng::MusicLayers layers;
    layers.add(first(), silent);
    layers.add(nullptr);  // a missing layer keeps the others' indexes
    layers.add(last(), silent);
    eng::VoiceId v = m.play_layers(std::move(layers), params);
    ASSERT_EQ(m.layer_count(v), 3);
    int at = 0;
    for (const Chunk& chunk : chunks) {
        m.set_layer_volume_db(v, 0, chunk.first_db);
        m.set_layer_volume_db(v, 2, chunk.last_db);
        EXPECT_EQ(m.layer_volume_db(v, 2), chunk.last_db);
        auto out = m.render(chunk.frames);
        const float g0 = db_to_gain(chunk.first_db), g2 = db_to_gain(chunk.last_db);
        for (int i = settle; i < chunk.frames; ++i) {
            // Output restarts at 0 for each chunk while the references run on: in the third chunk,
            // at is 1777, so frame i is compared with reference frame 1777 + i.
            auto k = static_cast<std::size_t>(2 * (at + i));
            for (std::size_t ch = 0; ch < 2; ++ch) {
                float expected = g0 * first_alone[k + ch] + g2 * last_alone[k + ch];
                ASSERT_NEAR(out[static_cast<std::size_t>(2 * i) + ch], expected, 1e-5)
                    << "frame " << at + i << " channel " << ch;
            }
        }
        at += chunk.frames;
    }
    EXPECT_TRUE(m.is_playing(v));
}

namespace {
struct OggWriter {
    std::ofstream out;
    ogg_stream_state os{};
    void pages(bool flush) {
        ogg_page og;
        // Pageout yields a page only once enough data has gathered; flush forces out whatever is
        // waiting, however little.
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.write(reinterpret_cast<const char*>(og.header), og.header_len);
            out.write(reinterpret_cast<const char*>(og.body), og.body_len);
        }
    }
};
}  // namespace

bool write_ogg(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels, int rate) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.6f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    OggWriter w;
    w.out.open(path, std::ios::binary);
    ogg_stream_init(&w.os, 1);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&w.os, &header);
    ogg_stream_packetin(&w.os, &comments);
    ogg_stream_packetin(&w.os, &codebooks);
    // Flushing here ends the header pages, so audio data begins on a fresh page as Vorbis in Ogg
    // requires.
    w.pages(true);

    // Moves each block that is ready through analysis and bitrate management into the Ogg stream.
    // It has to run after each write to the encoder, including the final empty one.
    auto drain = [&] {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&w.os, &op);
                w.pages(false);
            }
        }
    };
    const int frames = static_cast<int>(interleaved.size()) / channels;
    constexpr int CHUNK = 1024;
    for (int at = 0; at < frames; at += CHUNK) {
        int n = std::min(CHUNK, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, n);
        // The encoder wants one array per channel, so the interleaved input is split here.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = interleaved[static_cast<std::size_t>((at + i) * channels + c)];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Writing zero frames marks the end of the stream, which lets the encoder release its last
    // blocks; the forced flush then writes the remaining partial page.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    w.pages(true);

    // The encoder state refers to the info structure, so the info is cleared last.
    ogg_stream_clear(&w.os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // The stream's failure state persists, so a file that could not be opened also gives false
    // here.
    return static_cast<bool>(w.out);
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string, the same as an empty file.
    s << in.rdbuf();
    return s.str();
}

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "ember-audio-XXXXXX").string();
    // The X characters are replaced in place with a unique suffix, so the template must be a
    // writable string, and it holds the real folder name afterwards.
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program if it escaped a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace audio_test
