#include "engine/text_wrap.hpp"

#include <algorithm>
#include <array>

#include "engine/utf8.hpp"

namespace eng {

namespace {

// One visible character of the input: a code point of a text run, or a whole picture.
struct Unit {
    std::size_t run;
    std::size_t begin;  // byte range in the run's text
    std::size_t end;
    char32_t cp;  // 0 for a picture
    bool image;
};

struct Candidate {
    std::size_t end;   // the line ends before this unit
    std::size_t next;  // the next line starts at this unit
    bool hard;         // a newline or the end of the text: the line ends here whatever fits
};

constexpr std::array<char32_t, 22> NO_LINE_START{
    U'、', U'。', U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'」', U'』',
    U'》', U'〉', U'】', U'〕', U'］', U'｝', U'〗', U'〙', U'ー', U'…',  U'・',
};
constexpr std::array<char32_t, 9> NO_LINE_END{U'（', U'「', U'『', U'《', U'〈', U'【', U'〔', U'［', U'｛'};

bool contains(const auto& table, char32_t cp) {
    return std::find(table.begin(), table.end(), cp) != table.end();
}

bool is_space(const Unit& u) {
    return !u.image && (u.cp == U' ' || u.cp == U'\t');
}
bool is_newline(const Unit& u) {
    return !u.image && u.cp == U'\n';
}

bool cjk_break_between(const Unit& a, const Unit& b) {
    if (a.image || b.image || !is_cjk(a.cp) || !is_cjk(b.cp)) return false;
    return !contains(NO_LINE_START, b.cp) && !contains(NO_LINE_END, a.cp);
}

class Wrapper {
public:
    Wrapper(const RichText& runs, int max_width, const MeasureText& measure)
        : runs_(runs), max_width_(max_width), measure_(measure) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const RichRun& run = runs[r];
            if (run.kind == RichRunKind::IMAGE) {
                units_.push_back({r, 0, 0, 0, true});
                continue;
            }
            for (std::size_t pos = 0; pos < run.text.size();) {
                const std::size_t begin = pos;
                const char32_t cp = utf8_next(run.text, pos);
                units_.push_back({r, begin, pos, cp, false});
            }
        }
    }

    std::vector<RichText> wrap() {
        std::vector<RichText> lines;
        const std::vector<Candidate> cands = candidates();
        std::size_t start = 0;
        const Candidate* best = nullptr;
        for (std::size_t ci = 0; ci < cands.size();) {
            const Candidate& c = cands[ci];
            if (c.end < start) {
                ++ci;
                continue;
            }
            if (width(start, c.end) <= max_width_) {
                if (c.hard) {
                    lines.push_back(line(start, c.end));
                    start = c.next;
                    best = nullptr;
                } else if (c.end > start) {  // a break that would leave an empty line is no break
                    best = &c;
                }
                ++ci;
            } else if (best) {
                lines.push_back(line(start, best->end));
                start = best->next;
                best = nullptr;  // and measure `c` again from the new line start
            } else {
                // One unbreakable stretch wider than the line: cut it at the overflowing character,
                // keeping at least one character so every line makes progress.
                std::size_t k = start + 1;
                while (k < c.end && width(start, k + 1) <= max_width_) ++k;
                lines.push_back(line(start, k));
                start = k;
            }
        }
        return lines;
    }

private:
    std::vector<Candidate> candidates() const {
        std::vector<Candidate> out;
        const std::size_t n = units_.size();
        for (std::size_t k = 0; k < n;) {
            if (is_newline(units_[k])) {
                out.push_back({k, k + 1, true});
                ++k;
            } else if (is_space(units_[k])) {
                const std::size_t s = k;
                while (k < n && is_space(units_[k])) ++k;
                out.push_back({s, k, false});
            } else {
                if (k > 0 && cjk_break_between(units_[k - 1], units_[k])) out.push_back({k, k, false});
                ++k;
            }
        }
        out.push_back({n, n, true});
        return out;
    }

    // Calls `piece(run, begin_byte, end_byte)` for each same-run stretch of units [a, b).
    template <class F>
    void for_each_piece(std::size_t a, std::size_t b, F&& piece) const {
        std::size_t i = a;
        while (i < b) {
            std::size_t j = i + 1;
            if (!units_[i].image) {
                while (j < b && !units_[j].image && units_[j].run == units_[i].run) ++j;
            }
            piece(units_[i].run, units_[i].begin, units_[j - 1].end);
            i = j;
        }
    }

    int width(std::size_t a, std::size_t b) const {
        int w = 0;
        for_each_piece(a, b, [&](std::size_t r, std::size_t begin, std::size_t end) {
            const RichRun& run = runs_[r];
            if (run.kind == RichRunKind::IMAGE) {
                w += run.size.x;
            } else {
                w += measure_(std::string_view(run.text).substr(begin, end - begin));
            }
        });
        return w;
    }

    RichText line(std::size_t a, std::size_t b) const {
        RichText out;
        for_each_piece(a, b, [&](std::size_t r, std::size_t begin, std::size_t end) {
            RichRun part = runs_[r];
            if (part.kind == RichRunKind::TEXT) part.text = part.text.substr(begin, end - begin);
            out.push_back(std::move(part));
        });
        return out;
    }

    const RichText& runs_;
    int max_width_;
    const MeasureText& measure_;
    std::vector<Unit> units_;
};

}  // namespace

std::vector<RichText> wrap_rich_text(const RichText& runs, int max_width, const MeasureText& measure) {
    return Wrapper(runs, max_width, measure).wrap();
}

std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure) {
    const RichText one{RichRun{RichRunKind::TEXT, std::string(text), std::nullopt, {}}};
    std::vector<std::string> lines;
    for (const RichText& line : wrap_rich_text(one, max_width, measure)) {
        std::string s;
        for (const RichRun& run : line) s += run.text;
        lines.push_back(std::move(s));
    }
    return lines;
}

}  // namespace eng
