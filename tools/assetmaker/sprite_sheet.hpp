#pragma once
// A sprite sheet as written in a .sprite source: equal frames of three-tone pixels, frame
// durations and named frame ranges (tags).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assetmaker/source_error.hpp"

namespace assetmaker {

// The four pixel values of our art. The palette maps DARK, MID and LIGHT to a theme's low, mid and
// high colours when the game builds textures.
enum class Tone : std::uint8_t { CLEAR, DARK, MID, LIGHT };

// Source characters: '.' clear, '1' dark, '2' mid, '3' light.
constexpr char TONE_CHARS[] = {'.', '1', '2', '3'};
// Grey level written to the PNG for each tone (CLEAR is written as 0 with alpha 0).
constexpr std::uint8_t TONE_GREY[] = {0, 64, 128, 192};

enum class TagDirection { FORWARD, REVERSE, PINGPONG };

struct FrameTag {
    std::string name;
    int from = 0;  // first frame, inclusive
    int to = 0;    // last frame, inclusive
    TagDirection direction = TagDirection::FORWARD;
};

struct SpriteFrame {
    std::vector<Tone> pixels;  // row-major, frame_width * frame_height
    int duration_ms = 100;
};

struct SpriteSheet {
    int frame_width = 0;
    int frame_height = 0;
    int scale = 1;  // whole-number upscale applied to the output
    std::vector<SpriteFrame> frames;
    std::vector<FrameTag> tags;

    Tone at(int frame, int x, int y) const { return frames[frame].pixels[y * frame_width + x]; }
    // Output sizes, after scaling; the sheet lays frames out left to right in one row.
    int out_frame_width() const { return frame_width * scale; }
    int out_frame_height() const { return frame_height * scale; }
    int out_width() const { return out_frame_width() * static_cast<int>(frames.size()); }
    int out_height() const { return out_frame_height(); }
    // A lone untagged frame is a plain picture: it gets no sidecar.
    bool needs_sidecar() const { return frames.size() > 1 || !tags.empty(); }
};

const char* direction_name(TagDirection direction);

// Reads a .sprite source. `file` only names the source in errors.
Parsed<SpriteSheet> parse_sprite(std::string_view text, const std::string& file);

}  // namespace assetmaker
