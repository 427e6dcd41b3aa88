/*
 * Parses sprite text line by line into a SpriteSheet and stops at the first fault. run hands each
 * line to line_ok, which reads it as a pixel row while the newest frame still lacks rows and as a
 * keyword line otherwise. Header lines must come before the first frame, and both size and frames
 * must be known by then. Once the lines run out, finish checks what only the whole text can show.
 * Handlers report faults through fail, whose stored line and message run turns into the result.
 */
#include <fmt/format.h>

#include <optional>

#include "assetmaker/sprite_sheet.hpp"
#include "assetmaker/text_lines.hpp"

namespace assetmaker {

namespace {

// Values within each of these limits can still make too large a sheet: 1024 pixels at scale 16 is
// 16384 for one frame. finish therefore checks the scaled total as well. The largest possible
// product, 1024 * 16 * 256, still fits an int.
constexpr int MAX_FRAME_SIDE = 1024;
constexpr int MAX_FRAMES = 256;
constexpr int MAX_SCALE = 16;
constexpr int MAX_DURATION_MS = 60000;
// Larger sheets fail to become textures on common GPUs.
constexpr int MAX_SHEET_SIDE = 8192;

// The position in TONE_CHARS is the Tone value, so '2' at index 2 gives MID. The two lists must
// keep the same order, and the loop bound must follow their length.
std::optional<Tone> tone_of(char c) {
    for (int i = 0; i < 4; ++i) {
        if (TONE_CHARS[i] == c) return static_cast<Tone>(i);
    }
    return std::nullopt;
}

std::optional<TagDirection> direction_of(std::string_view word) {
    if (word == "forward") return TagDirection::FORWARD;
    if (word == "reverse") return TagDirection::REVERSE;
    if (word == "pingpong") return TagDirection::PINGPONG;
    return std::nullopt;
}

// "17x17" -> (17, 17)
std::optional<std::pair<int, int>> parse_size(std::string_view token) {
    // Only the shape is checked here; size_ok applies the range.
    std::size_t x = token.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parse_int(token.substr(0, x));
    auto h = parse_int(token.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

class SpriteParser {
public:
    SpriteParser(std::string_view text, const std::string& file) : file_(file), lines_(split_source_lines(text)) {}

    Parsed<SpriteSheet> run() {
        for (const SourceLine& line : lines_) {
            if (!line_ok(line)) return Parsed<SpriteSheet>::fail(file_, error_line_, error_);
        }
        // Faults found at the end are reported on the last line. With no lines the number is 0,
        // which SourceError prints without a line.
        int last = lines_.empty() ? 0 : lines_.back().number;
        if (!finish(last)) return Parsed<SpriteSheet>::fail(file_, error_line_, error_);
        Parsed<SpriteSheet> result;
        result.value = std::move(sheet_);
        return result;
    }

private:
    // Returns false in every case, so a handler can record the fault and stop in one statement.
    bool fail(int line, std::string message) {
        error_line_ = line;
        error_ = std::move(message);
        return false;
    }

    bool line_ok(const SourceLine& line) {
        // Empty lines are skipped inside a grid too and do not count as rows.
        if (line.text.empty()) return true;
        if (in_grid()) {
            // Caught before row_ok, which would otherwise blame the letter 'f' as a bad character
            // instead of naming the short frame.
            if (line.text.starts_with("frame")) {
                return fail(line.number, fmt::format("frame {} has {} of its {} rows", sheet_.frames.size() - 1,
                                                     rows_read_, sheet_.frame_height));
            }
            return row_ok(line);
        }
        // The grid is full here, so a line starting with a tone character is one row too many. No
        // keyword starts with one of those characters, so the two cannot be confused.
        if (!sheet_.frames.empty() && tone_of(line.text[0])) {
            return fail(line.number, fmt::format("extra row: frame {} already has its {} rows",
                                                 sheet_.frames.size() - 1, sheet_.frame_height));
        }
        auto tokens = split_tokens(line.text);
        std::string_view key = tokens[0];
        // Tested before the header check below, since frame is the one keyword still allowed after
        // the first frame.
        if (key == "frame") return frame_ok(line.number, tokens);
        if (!sheet_.frames.empty()) {
            return fail(line.number, fmt::format("'{}' after the first frame; header lines go first", key));
        }
        if (key == "size") return size_ok(line.number, tokens);
        if (key == "frames") return count_ok(line.number, tokens);
        if (key == "scale") return scale_ok(line.number, tokens);
        if (key == "duration") return duration_ok(line.number, tokens);
        if (key == "tag") return tag_ok(line.number, tokens);
        return fail(line.number,
                    fmt::format("unknown line '{}' (expected size, frames, scale, duration, tag or frame)", key));
    }

    // rows_read_ belongs to the newest frame, so this turns true when frame_ok adds a frame and
    // false once row_ok has counted its last row.
    bool in_grid() const { return !sheet_.frames.empty() && rows_read_ < sheet_.frame_height; }

    bool size_ok(int number, const std::vector<std::string_view>& tokens) {
        // size_line_ also serves as the "already given" flag, with 0 meaning not yet.
        if (size_line_ != 0) return fail(number, fmt::format("size is given twice (first on line {})", size_line_));
        // A wrong number of tokens becomes an empty value, so it shares the message for a bad
        // size.
        auto size = tokens.size() == 2 ? parse_size(tokens[1]) : std::nullopt;
        if (!size || size->first < 1 || size->second < 1 || size->first > MAX_FRAME_SIDE ||
            size->second > MAX_FRAME_SIDE) {
            return fail(number, fmt::format("size needs WIDTHxHEIGHT, each 1 to {}", MAX_FRAME_SIDE));
        }
        sheet_.frame_width = size->first;
        sheet_.frame_height = size->second;
        size_line_ = number;
        return true;
    }

    bool count_ok(int number, const std::vector<std::string_view>& tokens) {
        // Tags are checked against the count when they are read, so it may not change afterwards.
        if (frames_line_ != 0)
            return fail(number, fmt::format("frames is given twice (first on line {})", frames_line_));
        auto count = tokens.size() == 2 ? parse_int(tokens[1]) : std::nullopt;
        if (!count || *count < 1 || *count > MAX_FRAMES) {
            return fail(number, fmt::format("frames needs a count from 1 to {}", MAX_FRAMES));
        }
        declared_frames_ = *count;
        frames_line_ = number;
        return true;
    }

    bool scale_ok(int number, const std::vector<std::string_view>& tokens) {
        auto scale = tokens.size() == 2 ? parse_int(tokens[1]) : std::nullopt;
        if (!scale || *scale < 1 || *scale > MAX_SCALE) {
            return fail(number, fmt::format("scale needs a whole number from 1 to {}", MAX_SCALE));
        }
        sheet_.scale = *scale;
        return true;
    }

    bool duration_ok(int number, const std::vector<std::string_view>& tokens) {
        auto ms = tokens.size() == 2 ? parse_int(tokens[1]) : std::nullopt;
        if (!ms || *ms < 1 || *ms > MAX_DURATION_MS) {
            return fail(number, fmt::format("duration needs milliseconds from 1 to {}", MAX_DURATION_MS));
        }
        // Header lines end at the first frame, so this value reaches every frame that gives no
        // duration of its own.
        default_duration_ = *ms;
        return true;
    }

    // tag NAME FROM TO [forward|reverse|pingpong]
    bool tag_ok(int number, const std::vector<std::string_view>& tokens) {
        if (tokens.size() != 4 && tokens.size() != 5) {
            return fail(number, "tag needs NAME FROM TO and an optional direction");
        }
        // 0 can only mean "not given", because count_ok accepts nothing below 1.
        if (declared_frames_ == 0) return fail(number, "tag before frames; give the frame count first");
        FrameTag tag;
        tag.name = std::string(tokens[1]);
        auto from = parse_int(tokens[2]);
        auto to = parse_int(tokens[3]);
        // Both ends are inclusive and count from 0. With 4 frames, "1 3" and "2 2" pass, while "1
        // 4" and "3 1" are refused.
        if (!from || !to || *from < 0 || *to < *from || *to >= declared_frames_) {
            return fail(number,
                        fmt::format("tag '{}' needs frames FROM <= TO within 0 to {}", tag.name, declared_frames_ - 1));
        }
        tag.from = *from;
        tag.to = *to;
        if (tokens.size() == 5) {
            auto direction = direction_of(tokens[4]);
            if (!direction) {
                return fail(number,
                            fmt::format("unknown tag direction '{}' (forward, reverse or pingpong)", tokens[4]));
            }
            tag.direction = *direction;
        }
        // Names must be unique within a sheet; the comparison is exact, including case.
        for (const FrameTag& other : sheet_.tags) {
            if (other.name == tag.name) return fail(number, fmt::format("tag '{}' is given twice", tag.name));
        }
        sheet_.tags.push_back(std::move(tag));
        return true;
    }

    // frame INDEX [MS]
    bool frame_ok(int number, const std::vector<std::string_view>& tokens) {
        if (sheet_.frame_width == 0) return fail(number, "frame before size; give the frame size first");
        if (declared_frames_ == 0) return fail(number, "frame before frames; give the frame count first");
        // Frames must be numbered in order without gaps: after frames 0 and 1, only "frame 2" is
        // accepted.
        int expected = static_cast<int>(sheet_.frames.size());
        auto index = tokens.size() >= 2 ? parse_int(tokens[1]) : std::nullopt;
        if (tokens.size() > 3 || !index || *index != expected) {
            return fail(number, fmt::format("expected 'frame {}' with an optional duration in ms", expected));
        }
        // With 2 frames declared the valid indexes are 0 and 1, so "frame 2" fails here even
        // though it is next in order.
        if (expected >= declared_frames_) {
            return fail(number, fmt::format("frame {} is past the {} frames declared on line {}", expected,
                                            declared_frames_, frames_line_));
        }
        SpriteFrame frame;
        frame.duration_ms = default_duration_;
        if (tokens.size() == 3) {
            auto ms = parse_int(tokens[2]);
            if (!ms || *ms < 1 || *ms > MAX_DURATION_MS) {
                return fail(number, fmt::format("frame duration needs milliseconds from 1 to {}", MAX_DURATION_MS));
            }
            frame.duration_ms = *ms;
        }
        frame.pixels.reserve(static_cast<std::size_t>(sheet_.frame_width) * sheet_.frame_height);
        // Adding the frame and clearing rows_read_ together opens the grid. Without the reset, the
        // count left by the previous frame would make the new grid look full, and its first row
        // would be reported as extra.
        sheet_.frames.push_back(std::move(frame));
        rows_read_ = 0;
        return true;
    }

    bool row_ok(const SourceLine& line) {
        SpriteFrame& frame = sheet_.frames.back();
        // Characters are checked before the width, so a stray symbol is named by its column,
        // counted from 1, rather than reported as a wrong row length.
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            auto tone = tone_of(line.text[i]);
            if (!tone) {
                return fail(line.number,
                            fmt::format("bad character '{}' in column {} (use . 1 2 3)", line.text[i], i + 1));
            }
            frame.pixels.push_back(*tone);
        }
        // Rows of exactly this width are what give each finished frame frame_width * frame_height
        // pixels, which SpriteSheet::at relies on. The pixels already added do not matter on
        // failure, since run then returns no sheet.
        if (static_cast<int>(line.text.size()) != sheet_.frame_width) {
            return fail(line.number, fmt::format("row is {} pixels wide; frames are {} wide (line {})",
                                                 line.text.size(), sheet_.frame_width, size_line_));
        }
        ++rows_read_;
        return true;
    }

    bool finish(int last_line) {
        // The missing header lines are reported first because the later checks and messages build
        // on their values.
        if (sheet_.frame_width == 0) return fail(last_line, "no size line");
        if (declared_frames_ == 0) return fail(last_line, "no frames line");
        if (in_grid()) {
            return fail(last_line, fmt::format("frame {} has {} of its {} rows", sheet_.frames.size() - 1, rows_read_,
                                               sheet_.frame_height));
        }
        // Only too few frames can get this far; frame_ok has already refused any beyond the
        // declared count.
        if (static_cast<int>(sheet_.frames.size()) != declared_frames_) {
            return fail(last_line, fmt::format("{} frame grids given; line {} declares {}", sheet_.frames.size(),
                                               frames_line_, declared_frames_));
        }
        // The width multiplies frame width, scale and frame count. Frames 17 wide at scale 4 take
        // 68 pixels each, so 120 of them fit in 8160 but 121 need 8228 and fail.
        if (sheet_.out_width() > MAX_SHEET_SIDE || sheet_.out_height() > MAX_SHEET_SIDE) {
            return fail(size_line_, fmt::format("the sheet comes out {}x{}; keep each side within {}",
                                                sheet_.out_width(), sheet_.out_height(), MAX_SHEET_SIDE));
        }
        return true;
    }

    const std::string& file_;
    std::vector<SourceLine> lines_;
    SpriteSheet sheet_;
    int declared_frames_ = 0;
    int default_duration_ = 100;
    // Rows read so far for the newest frame only.
    int rows_read_ = 0;
    int size_line_ = 0;
    int frames_line_ = 0;
    int error_line_ = 0;
    std::string error_;
};

}  // namespace

// These are the same words direction_of accepts, so a tag's direction reads alike in the source
// and the sidecar.
const char* direction_name(TagDirection direction) {
    switch (direction) {
        case TagDirection::FORWARD:
            return "forward";
        case TagDirection::REVERSE:
            return "reverse";
        case TagDirection::PINGPONG:
            return "pingpong";
    }
    // Reached only by a value outside the enum.
    return "forward";
}

Parsed<SpriteSheet> parse_sprite(std::string_view text, const std::string& file) {
    return SpriteParser(text, file).run();
}

}  // namespace assetmaker
