/*
 * Checks the asset maker from source text to finished files. The sprite and score tests parse
 * short texts held in memory and compare the results with values worked out by hand, taking
 * pictures through a PNG decoder and sound through a Vorbis decoder to prove the encoded bytes.
 * Both parsers are also fed tables of faulty texts, where the reported line matters as much as the
 * message. The last group runs the whole build on a scratch folder and checks which outputs are
 * written, left alone or removed. TWO_FRAMES is shared by the sprite and build tests, so a change
 * to its lines or sizes shifts the numbers expected in both.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assetmaker/asset_build.hpp"
#include "assetmaker/ogg_encoder.hpp"
#include "assetmaker/score.hpp"
#include "assetmaker/sprite_output.hpp"
#include "assetmaker/sprite_sheet.hpp"
#include "assetmaker/synth.hpp"

using namespace assetmaker;
namespace fs = std::filesystem;

namespace {

// Two 3x2 frames at scale 2, the second with its own duration, and two tags.
constexpr const char* TWO_FRAMES = R"(# test sheet
size 3x2
frames 2
scale 2
duration 120
tag idle 0 0
tag blink 0 1 pingpong

frame 0
.12
3.1   # trailing comment
frame 1 250
333
...
)";

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `width` is that of the whole sheet in pixels, not of one frame. With width 12, pixel (5,1) is
// number 17 and its four bytes start at 68.
std::vector<std::uint8_t> pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    auto at = rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4;
    return {at, at + 4};
}

TEST(SpriteSheet, GridBecomesTonesDurationsAndTags) {
    auto parsed = parse_sprite(TWO_FRAMES, "test.sprite");
    ASSERT_TRUE(parsed) << parsed.error.text();
    const SpriteSheet& sheet = *parsed.value;
    EXPECT_EQ(sheet.frame_width, 3);
    EXPECT_EQ(sheet.frame_height, 2);
    EXPECT_EQ(sheet.scale, 2);
    ASSERT_EQ(sheet.frames.size(), 2u);
    // Indexed as frame, row, column. The source characters '.', '1', '2' and '3' stand for clear,
    // dark, mid and light, so "3.1" followed by blanks and a comment must still give exactly three
    // tones.
    const Tone expected[2][2][3] = {
        {{Tone::CLEAR, Tone::DARK, Tone::MID}, {Tone::LIGHT, Tone::CLEAR, Tone::DARK}},
        {{Tone::LIGHT, Tone::LIGHT, Tone::LIGHT}, {Tone::CLEAR, Tone::CLEAR, Tone::CLEAR}},
    };
    for (int f = 0; f < 2; ++f) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(sheet.at(f, x, y), expected[f][y][x]) << "frame " << f << " at " << x << "," << y;
            }
        }
    }
    // Frame 0 falls back to the sheet's `duration 120`; frame 1 overrides it with the number on
    // its own line.
    EXPECT_EQ(sheet.frames[0].duration_ms, 120);
    EXPECT_EQ(sheet.frames[1].duration_ms, 250);
    ASSERT_EQ(sheet.tags.size(), 2u);
    EXPECT_EQ(sheet.tags[1].name, "blink");
    EXPECT_EQ(sheet.tags[1].direction, TagDirection::PINGPONG);
    // The idle tag names no direction, so this pins down the default.
    EXPECT_EQ(sheet.tags[0].direction, TagDirection::FORWARD);
}

TEST(SpriteSheet, PictureScalesFramesSideBySideAndSurvivesPng) {
    // The second value() throws if parsing failed, which ends the test here instead of reading an
    // empty result.
    auto sheet = parse_sprite(TWO_FRAMES, "test.sprite").value.value();
    auto rgba = sheet_rgba(sheet);
    // Two frames of 3 pixels at scale 2 make 12 across; one row of frames 2 pixels high makes 4
    // down.
    ASSERT_EQ(sheet.out_width(), 12);
    ASSERT_EQ(sheet.out_height(), 4);
    struct Case {
        int x, y;
        std::vector<std::uint8_t> rgba;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0, 0}},          // clear is fully transparent
        {1, 1, {0, 0, 0, 0}},          // the scaled block of that same pixel
        {2, 0, {64, 64, 64, 255}},     // dark
        {5, 1, {128, 128, 128, 255}},  // mid, far corner of its block
        {0, 2, {192, 192, 192, 255}},  // light, second source row
        {6, 0, {192, 192, 192, 255}},  // frame 1 starts 6 pixels in
        {11, 3, {0, 0, 0, 0}},
    };
    // An output pixel maps back by halving: (5,1) comes from source column 2, row 0 of frame 0,
    // the '2' in ".12". Past x 5 the second frame begins, so (6,0) is its first '3'.
    for (const Case& c : cases) EXPECT_EQ(pixel(rgba, 12, c.x, c.y), c.rgba) << c.x << "," << c.y;

    std::string error;
    auto png = encode_png(rgba, 12, 4, &error);
    ASSERT_FALSE(png.empty()) << error;
    // The final 1 hands the stream to the loader, which closes it even on failure; `png` must stay
    // alive until the call returns.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a surface format to suit the file, so the pixels are brought to RGBA byte
    // order before they are compared.
    SDL_Surface* rgba_surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba_surface, nullptr);
    ASSERT_EQ(rgba_surface->w, 12);
    ASSERT_EQ(rgba_surface->h, 4);
    std::vector<std::uint8_t> decoded;
    // Surface rows may be padded, so each is found by its pitch and only its 48 pixel bytes are
    // copied.
    for (int y = 0; y < 4; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba_surface->pixels) + y * rgba_surface->pitch;
        decoded.insert(decoded.end(), row, row + 12 * 4);
    }
    SDL_FreeSurface(rgba_surface);
    EXPECT_EQ(decoded, rgba);
}

TEST(SpriteSheet, SidecarListsFramesAndTags) {
    auto sheet = parse_sprite(TWO_FRAMES, "test.sprite").value.value();
    ASSERT_TRUE(sheet.needs_sidecar());
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // turns into a plain test failure.
    auto doc = nlohmann::json::parse(sheet_sidecar_json(sheet, "test.png"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    auto expected = nlohmann::json::parse(R"({
        "frames": [
            {"frame": {"x": 0, "y": 0, "w": 6, "h": 4}, "duration": 120},
            {"frame": {"x": 6, "y": 0, "w": 6, "h": 4}, "duration": 250}
        ],
        "meta": {
            "image": "test.png",
            "size": {"w": 12, "h": 4},
            "frameTags": [
                {"name": "idle", "from": 0, "to": 0, "direction": "forward"},
                {"name": "blink", "from": 0, "to": 1, "direction": "pingpong"}
            ]
        }
    })");
    // Parsed documents are compared, so key order and spacing are free while array order still
    // counts. Positions and sizes are in scaled pixels: frame 1 starts at x 6, not 3.
    EXPECT_EQ(doc, expected);

    // One frame without tags leaves nothing for a sidecar to tell.
    auto still = parse_sprite("size 2x1\nframes 1\nframe 0\n12\n", "still.sprite");
    ASSERT_TRUE(still) << still.error.text();
    EXPECT_FALSE(still.value->needs_sidecar());
}

// One row of the fault tables for both sprites and scores. `line` counts from 1, `message` need
// only be part of the reported text, and `what` labels a failing row.
struct BadSource {
    const char* what;
    std::string text;
    int line;
    const char* message;
};

TEST(SpriteSheet, FaultsNameFileAndLine) {
    // Each text holds one fault, so the expected line is unambiguous. Missing rows are noticed
    // late: they are reported on the next `frame` line (5 in the first such case), or on the last
    // line when the text simply ends. A wrong count of grids names both the place it was noticed
    // and the line that declared it.
    const BadSource cases[] = {
        {"short row", "size 3x2\nframes 1\nframe 0\n...\n..\n", 5, "row is 2 pixels wide; frames are 3 wide"},
        {"long row", "size 3x2\nframes 1\nframe 0\n....\n...\n", 4, "row is 4 pixels wide"},
        {"bad character", "size 3x2\nframes 1\nframe 0\n.4.\n...\n", 4, "bad character '4' in column 2"},
        {"leading blank", "size 3x1\nframes 1\nframe 0\n ..\n", 4, "bad character ' ' in column 1"},
        {"rows missing before next frame", "size 2x2\nframes 2\nframe 0\n..\nframe 1\n..\n..\n", 5,
         "frame 0 has 1 of its 2 rows"},
        {"rows missing at end", "size 2x2\nframes 1\nframe 0\n..\n", 4, "frame 0 has 1 of its 2 rows"},
        {"extra row", "size 2x1\nframes 1\nframe 0\n..\n..\n", 5, "extra row"},
        {"fewer grids than declared", "size 2x1\nframes 2\nframe 0\n..\n", 4, "1 frame grids given; line 2 declares 2"},
        {"more grids than declared", "size 2x1\nframes 1\nframe 0\n..\nframe 1\n..\n", 5, "past the 1 frames"},
        {"frame out of order", "size 2x1\nframes 2\nframe 1\n..\n", 3, "expected 'frame 0'"},
        {"tag past the frames", "size 2x1\nframes 2\ntag run 0 2\n", 3, "tag 'run' needs frames"},
        {"unknown direction", "size 2x1\nframes 2\ntag run 0 1 sideways\n", 3, "unknown tag direction 'sideways'"},
        {"duplicate tag", "size 2x1\nframes 2\ntag a 0 1\ntag a 0 0\n", 4, "tag 'a' is given twice"},
        {"header after frames", "size 2x1\nframes 1\nframe 0\n..\nscale 2\n", 5, "header lines go first"},
        {"unknown header", "size 2x1\nspeed 3\n", 2, "unknown line 'speed'"},
        {"bad size", "size 2by1\n", 1, "size needs WIDTHxHEIGHT"},
        {"scale zero", "size 2x1\nscale 0\n", 2, "scale needs a whole number"},
        {"frame count changed after tags", "size 2x1\nframes 3\ntag a 0 2\nframes 1\n", 4, "frames is given twice"},
    };
    for (const BadSource& c : cases) {
        auto parsed = parse_sprite(c.text, "art/bad.sprite");
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_EQ(parsed.error.file, "art/bad.sprite") << c.what;
        EXPECT_EQ(parsed.error.line, c.line) << c.what << ": " << parsed.error.text();
        EXPECT_NE(parsed.error.message.find(c.message), std::string::npos) << c.what << ": " << parsed.error.text();
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the text begins with "file:line: ".
        EXPECT_EQ(parsed.error.text().rfind("art/bad.sprite:" + std::to_string(c.line) + ": ", 0), 0u) << c.what;
    }

    // A sheet too wide to become a texture fails on its size line.
    std::string wide = "size 600x1\nframes 2\nscale 8\n";
    for (int f = 0; f < 2; ++f) wide += "frame " + std::to_string(f) + "\n" + std::string(600, '.') + "\n";
    auto parsed = parse_sprite(wide, "wide.sprite");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error.line, 1);
    EXPECT_NE(parsed.error.message.find("9600x8"), std::string::npos) << parsed.error.text();
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded and
// an empty score is returned for the caller to carry on with.
Score score_of(const std::string& text) {
    auto parsed = parse_score(text, "test.score");
    EXPECT_TRUE(parsed) << parsed.error.text();
    return parsed ? *parsed.value : Score{};
}

// Decodes Ogg Vorbis bytes and returns the frames and channels the stream declares.
struct Decoded {
    // Stays -1 when the stream cannot be opened, so a failed decode cannot match an expected
    // length.
    long frames = -1;
    int channels = 0;
    long rate = 0;
};

// A read position over bytes it does not own; the vector must outlive the decoding.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

Decoded decode_ogg(const std::vector<std::uint8_t>& bytes) {
    MemoryReader reader{&bytes};
    // The close callback stays null, so ov_clear closes no source and the bytes remain the
    // caller's.
    ov_callbacks callbacks{};
    // Keeps the fread contract: it copies no more than is left, moves the position on, and returns
    // a count of items rather than bytes. At the end of the data it returns 0.
    callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
        auto* r = static_cast<MemoryReader*>(source);
        std::size_t n = std::min(size * count, r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return n / size;
    };
    // Seeking is needed because ov_pcm_total can give a length only for a seekable stream. A
    // target before the start or past the end is refused and the position kept; the end itself is
    // allowed, as the decoder goes there to learn the size.
    callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
        auto* r = static_cast<MemoryReader*>(source);
        const auto size = static_cast<ogg_int64_t>(r->bytes->size());
        ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->at) : size;
        if (base + offset < 0 || base + offset > size) return -1;
        r->at = static_cast<std::size_t>(base + offset);
        return 0;
    };
    callbacks.tell_func = [](void* source) -> long {
        return static_cast<long>(static_cast<MemoryReader*>(source)->at);
    };
    OggVorbis_File file;
    Decoded decoded;
    // After a failed open there is nothing to clear, so returning at once is correct.
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return decoded;
    // The -1 asks for the total over the whole file rather than one logical stream.
    decoded.frames = static_cast<long>(ov_pcm_total(&file, -1));
    vorbis_info* info = ov_info(&file, -1);
    // The info belongs to `file`, so its fields are copied out before ov_clear releases it.
    decoded.channels = info->channels;
    decoded.rate = info->rate;
    ov_clear(&file);
    return decoded;
}

TEST(Score, RendersTheNotatedLengthAndEncodesIt) {
    struct Case {
        const char* what;
        std::string text;
        long frames;
    };
    // Lengths are frames at 48000 a second. At tempo 120 a quarter lasts 0.5 s, or 24000 frames,
    // and a 100 ms release adds 4800. At tempo 60 a dotted eighth is 0.75 s (36000), and a half
    // tied to an eighth is 2.5 s (120000). With two voices, the quarter with its 2 s release ends
    // at 120000, after the whole note's 96000. The loop adds nothing for its release, which has to
    // fit inside the notated length.
    const Case cases[] = {
        {"a quarter at 120 plus its release", "tempo 120\nvoice a square\nenvelope 0 0 1 100\nnotes C4:4\n",
         24000 + 4800},
        {"a trailing rest outlasts the release", "tempo 120\nvoice a square\nenvelope 0 0 1 100\nnotes C4:4 rest:2\n",
         72000},
        {"dotted and tied lengths", "tempo 60\nvoice a saw\nenvelope 0 0 1 0\nnotes A4:8. E4:2+8\n", 36000 + 120000},
        {"default length per voice", "tempo 60\nvoice a sine\nenvelope 0 0 1 0\nlength 16\nnotes C4 D4 E4 F4\n", 48000},
        {"the latest ending voice sets the length",
         "tempo 120\nvoice a square\nenvelope 0 0 1 0\nnotes C4:1\nvoice b noise\nenvelope 0 0 1 2000\nnotes C4:4\n",
         24000 + 96000},
        {"a loop is its notated length", "tempo 120\nloop\nvoice a triangle\nenvelope 0 0 1 500\nnotes C4:1\n", 96000},
        {"stereo", "tempo 120\nchannels 2\nvoice a sine\npan 0.5\nenvelope 0 0 1 0\nnotes C4:2\n", 48000},
    };
    // The same length must come out of three places: the calculation from the score, the rendered
    // clip and the decoded stream.
    for (const Case& c : cases) {
        Score score = score_of(c.text);
        EXPECT_EQ(score_length_frames(score), static_cast<std::size_t>(c.frames)) << c.what;
        AudioClip clip = render_score(score);
        EXPECT_EQ(clip.frames(), static_cast<std::size_t>(c.frames)) << c.what;
        // Samples are interleaved, so a stereo clip holds two for each frame.
        EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(c.frames) * score.channels) << c.what;
        std::string error;
        auto ogg = encode_ogg_vorbis(clip, VORBIS_QUALITY, &error);
        ASSERT_FALSE(ogg.empty()) << c.what << ": " << error;
        Decoded decoded = decode_ogg(ogg);
        // Vorbis works in blocks, so an exact match shows that the stream's end position trims the
        // padding of the last one.
        EXPECT_EQ(decoded.frames, c.frames) << c.what;
        EXPECT_EQ(decoded.channels, score.channels) << c.what;
        EXPECT_EQ(decoded.rate, SAMPLE_RATE) << c.what;
    }
}

TEST(Score, NotesSoundAtTheirPitch) {
    struct Case {
        const char* name;
        double hz;
    };
    // Equal temperament around A4: C4 is nine semitones lower, 440 times 2 to the power -9/12, or
    // 261.626. The rest cover a sharp, a flat and both ends of the range, C0 and B8.
    const Case names[] = {{"A4", 440.0},    {"C4", 261.626}, {"D#5", 622.254},
                          {"Bb3", 233.082}, {"C0", 16.352},  {"B8", 7902.13}};
    for (const Case& c : names) EXPECT_NEAR(note_frequency(c.name), c.hz, 0.01) << c.name;
    // Anything that is not a full note name gives exactly 0: a wrong or lower-case letter, a
    // missing octave, one above 8, trailing characters, `rest` and the empty name.
    for (const char* bad : {"H4", "C9", "c4", "C", "C#", "Cx4", "C44", "rest", ""}) {
        EXPECT_EQ(note_frequency(bad), 0.0) << bad;
    }

    // One second of A4 crosses zero upwards 440 times.
    AudioClip clip = render_score(score_of("tempo 60\nvoice a sine\nenvelope 0 0 1 0\nnotes A4:4\n"));
    int rising = 0;
    // Each comparison adds 0 or 1. A crossing on the very first sample has no earlier sample to
    // pair with, which the tolerance of one allows for. The score is mono, so neighbouring samples
    // are neighbouring in time.
    for (std::size_t i = 1; i < clip.samples.size(); ++i) rising += clip.samples[i - 1] < 0 && clip.samples[i] >= 0;
    EXPECT_NEAR(rising, 440, 1);
}

TEST(Score, VolumeEnvelopePanAndLoopTail) {
    // Peak of one channel over frames `from` up to but not including `to`. The range must lie
    // inside the clip, as nothing here checks it.
    auto max_abs = [](const AudioClip& clip, std::size_t from, std::size_t to, int channel) {
        float peak = 0;
        for (std::size_t f = from; f < to; ++f)
            peak = std::max(peak, std::abs(clip.samples[f * clip.channels + channel]));
        return peak;
    };
    // Full-scale square at half volume, sustained at half level after a 10 ms decay.
    AudioClip held = render_score(score_of("tempo 60\nvolume 0.5\nvoice a square\nenvelope 0 10 0.5 0\nnotes C4:4\n"));
    // The first 48 frames are 1 ms, when the 10 ms decay has barely begun, so the peak is still
    // near the volume of 0.5. Half a second in, the sustain halves it: 0.5 times 0.5 is 0.25.
    EXPECT_NEAR(max_abs(held, 0, 48, 0), 0.5, 0.02);
    EXPECT_NEAR(max_abs(held, 24000, 48000, 0), 0.25, 0.02);

    // A hard left pan leaves the right channel silent.
    AudioClip left = render_score(score_of("channels 2\nvoice a square\npan -1\nvolume 0.5\nnotes C4:4\n"));
    EXPECT_GT(max_abs(left, 0, left.frames(), 0), 0.4f);
    // Compared exactly: a hard pan must leave true zeros, not just very quiet samples.
    EXPECT_EQ(max_abs(left, 0, left.frames(), 1), 0.0f);

    // A note ending a loop rings on into its start; the same score played once starts silent.
    const std::string body = "voice a square\nenvelope 0 0 1 500\nnotes rest:2 C4:2\n";
    // At tempo 120 the rest fills the first second and the note the next, ending at frame 96000.
    // Its 500 ms release, 24000 frames, has nowhere to go but back to the start of the loop.
    AudioClip looped = render_score(score_of("tempo 120\nloop\n" + body));
    AudioClip once = render_score(score_of("tempo 120\n" + body));
    // These 2400 frames are the first 50 ms, a tenth of the release, so the tail is still loud.
    // Played once, the same stretch belongs to the rest and is silent.
    EXPECT_GT(max_abs(looped, 0, 2400, 0), 0.5f);
    EXPECT_EQ(max_abs(once, 0, 48000, 0), 0.0f);
    EXPECT_EQ(looped.frames(), 96000u);

    // Voices that sum past full scale are clamped, and the peak says so.
    AudioClip loud = render_score(score_of("voice a square\nnotes C4\nvoice b square\nnotes C4\n"));
    // Two equal squares in step add up to about twice full scale. `peak` has to be taken before
    // clamping, or it could not exceed 1.
    EXPECT_GT(loud.peak, 1.5f);
    EXPECT_LE(max_abs(loud, 0, loud.frames(), 0), 1.0f);
}

TEST(Score, FaultsNameFileAndLine) {
    const BadSource cases[] = {
        {"unknown note", "tempo 120\nvoice a square\nnotes C4 H4\n", 3, "unknown note 'H4'"},
        {"octave out of range", "voice a square\nnotes C4\nnotes C9:8\n", 3, "unknown note 'C9'"},
        {"unknown length", "voice a square\nnotes C4:3\n", 2, "unknown length in 'C4:3'"},
        {"bad tie", "voice a square\nnotes C4:4+\n", 2, "unknown length"},
        {"unknown wave", "voice a organ\n", 1, "unknown wave 'organ'"},
        {"pan in mono", "voice a square\npan 0.5\n", 2, "pan needs a stereo score"},
        {"header after a voice", "voice a square\nnotes C4\ntempo 90\n", 3, "'tempo' belongs before the first voice"},
        {"bar line inside a bar", "voice a square\nnotes C4:2 |\n", 2, "falls 2 beats into bar 1"},
        {"bar line in 3/4", "beats 3\nvoice a square\nnotes C4:2 C4:4 | C4:1 |\n", 3, "falls 1 beats into bar 3"},
        {"voice with no note", "voice a square\nnotes C4\nvoice b sine\nnotes rest:4\n", 3, "voice 'b' plays no note"},
        {"no voice", "tempo 100\n\n", 2, "no voice"},
        {"envelope short", "voice a square\nenvelope 1 2 3\n", 2, "envelope needs"},
        {"sustain above one", "voice a square\nenvelope 1 2 3 4\n", 2, "envelope needs"},
        {"duplicate voice", "voice a square\nnotes C4\nvoice a sine\n", 3, "voice 'a' is given twice"},
        {"unknown voice line", "voice a square\nwobble 3\n", 2, "unknown line 'wobble' in voice 'a'"},
        {"tempo out of range", "tempo 1000\n", 1, "tempo needs one number from 20 to 400"},
        {"three channels", "channels 3\n", 1, "channels needs one number from 1 to 2"},
        {"endless voice",
         "tempo 120\nvoice a square\nnotes C4:1+1+1+1+1+1+1+1\n" + repeat("notes C4:1+1+1+1+1+1+1+1\n", 20), 21,
         "runs past 300 seconds"},  // 16 s a line: the 19th line crosses 300 s
    };
    // Parsing must fail as a whole, with one located error; the message is matched in part so that
    // its wording around the key phrase can change.
    for (const BadSource& c : cases) {
        auto parsed = parse_score(c.text, "sfx/bad.score");
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_EQ(parsed.error.file, "sfx/bad.score") << c.what;
        EXPECT_EQ(parsed.error.line, c.line) << c.what << ": " << parsed.error.text();
        EXPECT_NE(parsed.error.message.find(c.message), std::string::npos) << c.what << ": " << parsed.error.text();
    }
    // Sharps are notes, not comments; a '#' after a blank still starts one.
    auto sharp = parse_score("voice a square\nnotes C#4 D#5 # the rest is a comment: H9\n", "sharp.score");
    ASSERT_TRUE(sharp) << sharp.error.text();
    // Two notes and no error show that the 'H9' behind the comment sign was never read as a note.
    ASSERT_EQ(sharp.value->voices[0].notes.size(), 2u);
    EXPECT_NEAR(sharp.value->voices[0].notes[1].frequency, 622.254, 0.01);
}

// A scratch assets/ and res/ pair, removed afterwards.
class AssetBuild : public ::testing::Test {
protected:
    // The process id and test name keep tests running side by side out of each other's folder. The
    // folder is emptied first because a process id can come round again after a run that never
    // reached TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("assetmaker_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(root_);
        write("assets/Characters/hero.sprite", TWO_FRAMES);
        write("assets/Audio/beep.score", "tempo 240\nvoice a square\nvolume 0.3\nnotes E5:16 B5:8\n");
        // Present in every build test to show that a README is passed over silently, unlike other
        // stray files.
        write("assets/README.md", "not a source\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates missing folders and replaces an existing file. The temporary stream closes at the
    // end of its statement, so the text is on disk before a build reads it; binary mode keeps line
    // ends as written.
    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, so comparisons with earlier contents then fail
    // rather than throw.
    std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    BuildReport build() { return build_assets(root_ / "assets", root_ / "res"); }
    fs::path res(const std::string& relative) { return root_ / "res" / relative; }

    // The order matters, since reports are compared with this list as a whole: Audio before
    // Characters, and a picture before its sidecar. Index 0 is the sound, which the rebuild test
    // relies on.
    std::vector<fs::path> all_outputs() {
        return {res("Audio/beep.ogg"), res("Characters/hero.png"), res("Characters/hero.json")};
    }

    fs::path root_;
};

TEST_F(AssetBuild, RunningTwiceChangesNothingAndEditsRewriteOnlyTheirOutputs) {
    BuildReport first = build();
    ASSERT_TRUE(first.ok()) << first.errors[0].text();
    EXPECT_EQ(first.written, all_outputs());
    EXPECT_TRUE(first.warnings.empty());
    auto sidecar = nlohmann::json::parse(read(res("Characters/hero.json")), nullptr, false);
    ASSERT_FALSE(sidecar.is_discarded());
    // The sidecar names the picture by its bare file name, without the folder, though both lie in
    // Characters.
    EXPECT_EQ(sidecar["meta"]["image"], "hero.png");

    // Both lists run parallel to all_outputs(), giving contents and write time by the same index.
    std::vector<std::string> bytes;
    std::vector<fs::file_time_type> times;
    for (const fs::path& path : all_outputs()) {
        bytes.push_back(read(path));
        times.push_back(fs::last_write_time(path));
    }
    BuildReport second = build();
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second.written.empty());
    EXPECT_EQ(second.unchanged.size(), all_outputs().size());
    for (std::size_t i = 0; i < all_outputs().size(); ++i) {
        EXPECT_EQ(read(all_outputs()[i]), bytes[i]) << all_outputs()[i];
        // Equal bytes alone would not reveal a file written again with the same contents; the
        // unchanged time does.
        EXPECT_EQ(fs::last_write_time(all_outputs()[i]), times[i]) << all_outputs()[i];
    }

    // Only the second note differs, so the sound must change while the picture and sidecar stay
    // out of `written`.
    write("assets/Audio/beep.score", "tempo 240\nvoice a square\nvolume 0.3\nnotes E5:16 C6:8\n");
    BuildReport third = build();
    ASSERT_TRUE(third.ok());
    EXPECT_EQ(third.written, std::vector<fs::path>{res("Audio/beep.ogg")});
    EXPECT_NE(read(res("Audio/beep.ogg")), bytes[0]);
}

TEST_F(AssetBuild, AFaultySourceStopsEveryWrite) {
    ASSERT_TRUE(build().ok());
    // Kept from the good build, to show later that a failed one leaves earlier outputs in place.
    const std::string png = read(res("Characters/hero.png"));
    write("assets/Characters/hero.sprite", std::string(TWO_FRAMES) + "frame 2\n");  // past the declared frames
    // This score is valid; it is there to show that a good source is held back too when others
    // fail.
    write("assets/Audio/zap.score", "voice a saw\nnotes C5:16\n");
    write("assets/Audio/thud.score", "voice a noise\nnotes C2:8\nnotes C2:3\n");

    BuildReport report = build();
    ASSERT_FALSE(report.ok());
    // Both faults are reported in one run, not just the first, and in path order: Audio before
    // Characters.
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0].file, (root_ / "assets/Audio/thud.score").generic_string());
    EXPECT_EQ(report.errors[0].line, 3);
    EXPECT_EQ(report.errors[1].file, (root_ / "assets/Characters/hero.sprite").generic_string());
    EXPECT_EQ(report.errors[1].line, 15);
    EXPECT_TRUE(report.written.empty());
    EXPECT_FALSE(fs::exists(res("Audio/zap.ogg")));
    EXPECT_EQ(read(res("Characters/hero.png")), png);
}

TEST_F(AssetBuild, ASheetDownToOneFrameDropsItsSidecar) {
    ASSERT_TRUE(build().ok());
    ASSERT_TRUE(fs::exists(res("Characters/hero.json")));
    // With its second frame and tags gone, the sprite no longer needs the JSON file that the first
    // build wrote.
    write("assets/Characters/hero.sprite", "size 2x1\nframes 1\nframe 0\n12\n");
    BuildReport report = build();
    ASSERT_TRUE(report.ok());
    // The sound is untouched and so missing from both lists. The old sidecar must be deleted, or
    // it would go on describing frames that the new picture lacks.
    EXPECT_EQ(report.written, std::vector<fs::path>{res("Characters/hero.png")});
    EXPECT_EQ(report.removed, std::vector<fs::path>{res("Characters/hero.json")});
    EXPECT_FALSE(fs::exists(res("Characters/hero.json")));
}

TEST_F(AssetBuild, NonSourcesAreSkippedWithAWarning) {
    write("assets/Audio/notes.txt", "todo\n");
    BuildReport report = build();
    ASSERT_TRUE(report.ok());
    // Exactly one warning, although README.md is no source either. A stray file does not make the
    // build fail.
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("notes.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(res("Audio/notes.txt")));
    EXPECT_FALSE(fs::exists(res("README.md")));
}

}  // namespace
