#include "engine/text_wrap.hpp"

#include <algorithm>
#include <array>

#include "engine/renderer.hpp"
#include "engine/utf8.hpp"

namespace eng {

int FontMetrics::advance(char32_t cp) { return r_.glyph_advance(font_, cp); }

int FontMetrics::line_width(std::string_view utf8) { return r_.measure_text(font_, utf8).x; }

namespace {

constexpr std::array<char32_t, 22> NO_LINE_START{
    U'、', U'。', U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'」', U'』',
    U'》', U'〉', U'】', U'〕', U'］', U'｝', U'〗', U'〙', U'ー', U'…',  U'・',
};
constexpr std::array<char32_t, 9> NO_LINE_END{U'（', U'「', U'『', U'《', U'〈', U'【', U'〔', U'［', U'｛'};

bool contains(const auto& table, char32_t cp) {
    return std::find(table.begin(), table.end(), cp) != table.end();
}

constexpr char32_t PICTURE = 0;  // stands for a picture among code points

bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t'; }

bool cjk_break_between(char32_t a, char32_t b) {
    if (a == PICTURE || b == PICTURE || !is_cjk(a) || !is_cjk(b)) return false;
    return !contains(NO_LINE_START, b) && !contains(NO_LINE_END, a);
}

// Walks the segments a character at a time.
class Reader {
public:
    explicit Reader(std::span<const WrapSegment> segments) : segs_(segments) { skip_empty(); }

    bool done() const {
        return segs_.empty() || (at_.segment + 1 >= segs_.size() && at_.byte >= segment_size(segs_[at_.segment]));
    }
    const TextPos& pos() const { return at_; }
    // The character here (PICTURE for a picture), and its advance; moves past it.
    char32_t next(TextMetrics& m, int& advance) {
        const WrapSegment& s = segs_[at_.segment];
        char32_t cp;
        if (s.is_picture()) {
            cp = PICTURE;
            advance = s.picture_width;
            at_.byte = 1;
        } else {
            cp = utf8_next(s.text, at_.byte);
            advance = cp == U'\n' ? 0 : m.advance(cp);
        }
        ++at_.chars;
        skip_empty();
        return cp;
    }
    // The character here without moving; only when not done().
    char32_t peek() const {
        const WrapSegment& s = segs_[at_.segment];
        if (s.is_picture()) return PICTURE;
        std::size_t b = at_.byte;
        return utf8_next(s.text, b);
    }

private:
    // Moves past the end of a segment to the start of the next, so that a position names the
    // segment of the character after it; the end of the text stays in the last segment.
    void skip_empty() {
        while (at_.segment + 1 < segs_.size() && at_.byte >= segment_size(segs_[at_.segment])) {
            ++at_.segment;
            at_.byte = 0;
        }
    }
    static std::size_t segment_size(const WrapSegment& s) { return s.is_picture() ? 1 : s.text.size(); }

    std::span<const WrapSegment> segs_;
    TextPos at_;
};

// The greedy breaker. `width_` is the width of the line so far, from `start_` up to the reader;
// `last_` is the latest place the line may break.
class Breaker {
public:
    Breaker(std::span<const WrapSegment> segments, int max_width, TextMetrics& m)
        : in_(segments), max_(max_width), m_(m) {}

    std::vector<LineRange> run() {
        char32_t prev = U'\n';  // no character before the first: nothing to break between
        while (!in_.done()) {
            const char32_t cp = in_.peek();
            if (cp == U'\n') {
                hard_break();
                int unused = 0;
                in_.next(m_, unused);
                start_line(in_.pos());
            } else if (is_space(cp)) {
                spaces();
            } else {
                visible(prev, cp);
            }
            prev = cp;
        }
        hard_break();
        return std::move(lines_);
    }

private:
    struct Break {
        TextPos end;       // the line ends here...
        TextPos next;      // ...and the next one starts here
        int width_next{};  // width of the line up to `next`
    };

    void start_line(const TextPos& at) {
        start_ = at;
        width_ = 0;
        has_last_ = false;
    }

    void emit(const TextPos& end) { lines_.push_back({start_, end}); }

    // A "\n" or the end of the text: the line ends whatever fits. Spaces that overflow it end
    // where they start, as at any other break, rather than leaving an empty line behind.
    void hard_break() {
        const TextPos& here = in_.pos();
        if (width_ > max_ && has_last_ && last_.next.chars == here.chars) {
            emit(last_.end);
        } else {
            emit(here);
        }
    }

    // A run of spaces: a break opportunity before it (unless the line is still empty), and
    // widths that count only when the line goes on after them.
    void spaces() {
        const TextPos begin = in_.pos();
        int w = 0;
        while (!in_.done() && is_space(in_.peek())) {
            int a = 0;
            in_.next(m_, a);
            w += a;
        }
        width_ += w;
        if (begin.chars > start_.chars) {
            last_ = {begin, in_.pos(), width_};
            has_last_ = true;
        }
    }

    void visible(char32_t prev, char32_t cp) {
        const TextPos at = in_.pos();
        if (at.chars > start_.chars && cjk_break_between(prev, cp)) {
            last_ = {at, at, width_};
            has_last_ = true;
        }
        int a = 0;
        in_.next(m_, a);
        if (width_ + a > max_) {
            if (has_last_) {
                emit(last_.end);
                const int before = width_ - last_.width_next;
                start_line(last_.next);
                width_ = before;
            }
            // Still too wide with no break left: cut before this character (a line keeps at
            // least one character, so a character wider than the line stands alone).
            if (width_ + a > max_ && at.chars > start_.chars) {
                emit(at);
                start_line(at);
            }
        }
        width_ += a;
    }

    Reader in_;
    int max_;
    TextMetrics& m_;
    std::vector<LineRange> lines_;
    TextPos start_;
    int width_ = 0;
    Break last_;
    bool has_last_ = false;
};

}  // namespace

std::vector<LineRange> break_lines(std::span<const WrapSegment> segments, int max_width, TextMetrics& metrics) {
    return Breaker(segments, max_width, metrics).run();
}

std::vector<WrapSegment> wrap_segments(const RichText& runs) {
    std::vector<WrapSegment> segs;
    segs.reserve(runs.size());
    for (const RichRun& run : runs)
        segs.push_back(run.kind == RichRunKind::IMAGE ? WrapSegment{{}, run.size.x} : WrapSegment{run.text});
    return segs;
}

RichText line_runs(const RichText& runs, const LineRange& line) {
    RichText out;
    for (std::size_t s = line.begin.segment; s < runs.size() && s <= line.end.segment; ++s) {
        const RichRun& run = runs[s];
        const std::size_t size = run.kind == RichRunKind::IMAGE ? 1 : run.text.size();
        const std::size_t from = s == line.begin.segment ? line.begin.byte : 0;
        const std::size_t to = s == line.end.segment ? line.end.byte : size;
        if (to <= from) continue;
        RichRun part = run;
        if (part.kind == RichRunKind::TEXT) part.text = run.text.substr(from, to - from);
        out.push_back(std::move(part));
    }
    return out;
}

std::vector<RichText> wrap_rich_text(const RichText& runs, int max_width, TextMetrics& metrics) {
    const std::vector<WrapSegment> segs = wrap_segments(runs);
    std::vector<RichText> lines;
    for (const LineRange& line : break_lines(segs, max_width, metrics)) lines.push_back(line_runs(runs, line));
    return lines;
}

std::vector<std::string> wrap_text(std::string_view text, int max_width, TextMetrics& metrics) {
    const WrapSegment one{text};
    std::vector<std::string> lines;
    for (const LineRange& line : break_lines({&one, 1}, max_width, metrics))
        lines.emplace_back(text.substr(line.begin.byte, line.end.byte - line.begin.byte));
    return lines;
}

}  // namespace eng
