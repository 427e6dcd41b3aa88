/*
 * Reads the text of a score into a Score, and holds the timing and pitch arithmetic that goes with
 * it. ScoreParser takes the source line by line: header lines set the whole score until the first
 * voice line, and after that each line belongs to the latest voice. Notes are laid end to end in
 * ticks, with the voice's end_tick as the write position. The first bad line stops the parse with
 * its number and a message, so a caller gets either a complete score or an error.
 */
#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "assetmaker/score.hpp"
#include "assetmaker/text_lines.hpp"

namespace assetmaker {

namespace {

constexpr double MIN_TEMPO = 20;
constexpr double MAX_TEMPO = 400;
constexpr double MAX_VOLUME = 4;
constexpr double MAX_ENVELOPE_MS = 10000;
// Keeps a typo such as "C4:1+1+1..." from rendering an hour of sound.
constexpr double MAX_SECONDS = 300;
// This is 384000 ticks. It is tested after each tied part, and a part adds at most 576 (a dotted
// whole note), so the sum stays far inside an int.
constexpr int MAX_LENGTH_TICKS = 1000 * TICKS_PER_WHOLE;

std::optional<Wave> wave_of(std::string_view word) {
    if (word == "square") return Wave::SQUARE;
    if (word == "triangle") return Wave::TRIANGLE;
    if (word == "saw") return Wave::SAW;
    if (word == "sine") return Wave::SINE;
    if (word == "noise") return Wave::NOISE;
    return std::nullopt;
}

// "4" quarter, "8." dotted eighth, "2+8" a half tied to an eighth.
std::optional<int> parse_length(std::string_view text) {
    int total = 0;
    while (true) {
        std::size_t plus = text.find('+');
        std::string_view part = text.substr(0, plus);
        bool dotted = part.ends_with('.');
        if (dotted) part.remove_suffix(1);
        auto value = parse_int(part);
        // The bit test lets only powers of two through: 8 & 7 is 0, but 12 & 11 is 8, so 12 is
        // refused. Each accepted value from 1 to 64 divides 384 evenly.
        if (!value || *value < 1 || *value > 64 || (*value & (*value - 1)) != 0) return std::nullopt;
        int ticks = TICKS_PER_WHOLE / *value;
        // A dot adds half: "8." is 48 + 24 = 72 ticks, and "64." is 6 + 3 = 9. "2+8" comes to 192
        // + 48 = 240.
        total += dotted ? ticks + ticks / 2 : ticks;
        if (total > MAX_LENGTH_TICKS) return std::nullopt;
        if (plus == std::string_view::npos) return total;
        text = text.substr(plus + 1);
    }
}

// Serves for one parse: run moves the score out at the end. The methods that check a line return
// true or go through fail, which stores the line and message that run reports.
class ScoreParser {
public:
    ScoreParser(std::string_view text, const std::string& file) : file_(file), lines_(split_source_lines(text)) {}

    Parsed<Score> run() {
        for (const SourceLine& line : lines_) {
            // line_ok reads the first token without a check, so empty lines must be dropped before
            // it.
            if (line.text.empty()) continue;
            if (!line_ok(line.number, split_tokens(line.text))) return Parsed<Score>::fail(file_, error_line_, error_);
        }
        int last = lines_.empty() ? 0 : lines_.back().number;
        if (score_.voices.empty()) return Parsed<Score>::fail(file_, last, "no voice");
        for (const Voice& voice : score_.voices) {
            // This can only be checked after the last line, since a voice may have several notes
            // lines. A voice with nothing but rests fails here too.
            if (voice.notes.empty()) {
                // voice_lines_ runs parallel to the voices, so the voice's index finds the line
                // that declared it.
                return Parsed<Score>::fail(file_, voice_lines_[&voice - score_.voices.data()],
                                           fmt::format("voice '{}' plays no note", voice.name));
            }
        }
        Parsed<Score> result;
        result.value = std::move(score_);
        return result;
    }

private:
    bool fail(int line, std::string message) {
        error_line_ = line;
        error_ = std::move(message);
        return false;
    }

    // Demands exactly one value after the key, with both limits allowed. The target is written
    // only on success, so a bad line leaves the default in place.
    bool number_ok(int line, const std::vector<std::string_view>& tokens, double low, double high, double* out) {
        auto value = tokens.size() == 2 ? parse_number(tokens[1]) : std::nullopt;
        if (!value || *value < low || *value > high) {
            return fail(line, fmt::format("{} needs one number from {} to {}", tokens[0], low, high));
        }
        *out = *value;
        return true;
    }

    bool line_ok(int line, const std::vector<std::string_view>& tokens) {
        std::string_view key = tokens[0];
        // Tested before the header check, as the first voice line is what ends the header.
        // Afterwards a word such as "volume" means the voice's volume and no longer the score's.
        if (key == "voice") return voice_ok(line, tokens);
        if (score_.voices.empty()) return header_ok(line, tokens);
        return voice_line_ok(line, tokens);
    }

    bool header_ok(int line, const std::vector<std::string_view>& tokens) {
        std::string_view key = tokens[0];
        double value = 0;
        if (key == "tempo") return number_ok(line, tokens, MIN_TEMPO, MAX_TEMPO, &score_.tempo);
        if (key == "volume") return number_ok(line, tokens, 0, MAX_VOLUME, &score_.volume);
        if (key == "channels") {
            if (!number_ok(line, tokens, 1, 2, &value)) return false;
            // The range check alone would let 1.5 through, and the cast below would turn it into
            // 1.
            if (value != 1 && value != 2) return fail(line, "channels is 1 (mono) or 2 (stereo)");
            score_.channels = static_cast<int>(value);
            return true;
        }
        if (key == "beats") {
            if (!number_ok(line, tokens, 1, 16, &value)) return false;
            if (value != std::floor(value)) return fail(line, "beats needs a whole number");
            score_.beats_per_bar = static_cast<int>(value);
            return true;
        }
        if (key == "loop") {
            if (tokens.size() != 1) return fail(line, "loop takes no value");
            score_.loop = true;
            return true;
        }
        return fail(line,
                    fmt::format("unknown line '{}' (expected tempo, channels, volume, beats, loop or voice)", key));
    }

    // voice NAME WAVE
    bool voice_ok(int line, const std::vector<std::string_view>& tokens) {
        if (tokens.size() != 3) return fail(line, "voice needs NAME and WAVE (square, triangle, saw, sine or noise)");
        auto wave = wave_of(tokens[2]);
        if (!wave) {
            return fail(line, fmt::format("unknown wave '{}' (square, triangle, saw, sine or noise)", tokens[2]));
        }
        for (const Voice& other : score_.voices) {
            if (other.name == tokens[1]) return fail(line, fmt::format("voice '{}' is given twice", tokens[1]));
        }
        Voice voice;
        voice.name = std::string(tokens[1]);
        voice.wave = *wave;
        score_.voices.push_back(std::move(voice));
        voice_lines_.push_back(line);
        // Each voice starts again at a quarter note; a length line in one voice doesn't carry over
        // to the next.
        default_length_ = TICKS_PER_BEAT;
        return true;
    }

    bool voice_line_ok(int line, const std::vector<std::string_view>& tokens) {
        Voice& voice = score_.voices.back();
        std::string_view key = tokens[0];
        if (key == "volume") return number_ok(line, tokens, 0, MAX_VOLUME, &voice.volume);
        if (key == "pan") {
            // The channel count is final by now, because a channels line is refused after the
            // first voice.
            if (score_.channels != 2) return fail(line, "pan needs a stereo score (channels 2)");
            return number_ok(line, tokens, -1, 1, &voice.pan);
        }
        if (key == "envelope") return envelope_ok(line, tokens, &voice.envelope);
        if (key == "length") {
            auto length = tokens.size() == 2 ? parse_length(tokens[1]) : std::nullopt;
            if (!length) return fail(line, "length needs a note length such as 4, 8. or 2+8");
            // Applies to the notes that follow in this voice, until another length line; a note
            // with its own length doesn't change it.
            default_length_ = *length;
            return true;
        }
        if (key == "notes") {
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                if (!note_ok(line, tokens[i], &voice)) return false;
            }
            return true;
        }
        if (key == "tempo" || key == "channels" || key == "beats" || key == "loop") {
            return fail(line, fmt::format("'{}' belongs before the first voice", key));
        }
        return fail(
            line, fmt::format("unknown line '{}' in voice '{}' (expected volume, pan, envelope, length or notes)", key,
                              voice.name));
    }

    // envelope ATTACK_MS DECAY_MS SUSTAIN RELEASE_MS
    bool envelope_ok(int line, const std::vector<std::string_view>& tokens, Envelope* envelope) {
        // With the wrong number of values all four stay empty, so one check and one message cover
        // both missing and out-of-range values.
        std::optional<double> values[4];
        if (tokens.size() == 5) {
            for (int i = 0; i < 4; ++i) values[i] = parse_number(tokens[i + 1]);
        }
        auto in_ms = [&](int i) { return values[i] && *values[i] >= 0 && *values[i] <= MAX_ENVELOPE_MS; };
        bool sustain_ok = values[2] && *values[2] >= 0 && *values[2] <= 1;
        if (!in_ms(0) || !in_ms(1) || !sustain_ok || !in_ms(3)) {
            return fail(line, fmt::format("envelope needs ATTACK_MS DECAY_MS SUSTAIN RELEASE_MS (ms up to {}, sustain "
                                          "0 to 1)",
                                          MAX_ENVELOPE_MS));
        }
        // Times are written in milliseconds and stored in seconds, while sustain is a plain level:
        // "5 50 0.6 80" gives 0.005, 0.05, 0.6 and 0.08.
        envelope->attack = *values[0] / 1000.0;
        envelope->decay = *values[1] / 1000.0;
        envelope->sustain = *values[2];
        envelope->release = *values[3] / 1000.0;
        return true;
    }

    // NOTE[:LENGTH], rest[:LENGTH], or '|', a bar line that must fall on a bar boundary.
    bool note_ok(int line, std::string_view token, Voice* voice) {
        const int bar_ticks = score_.beats_per_bar * TICKS_PER_BEAT;
        if (token == "|") {
            // A bar line adds no time and only checks the count. With 4 beats a bar is 384 ticks,
            // so at tick 480 the message says 1 beats into bar 2. At tick 0 it passes.
            if (voice->end_tick % bar_ticks != 0) {
                return fail(line, fmt::format("bar line in voice '{}' falls {} beats into bar {}", voice->name,
                                              static_cast<double>(voice->end_tick % bar_ticks) / TICKS_PER_BEAT,
                                              voice->end_tick / bar_ticks + 1));
            }
            return true;
        }
        std::size_t colon = token.find(':');
        std::string_view name = token.substr(0, colon);
        int length = default_length_;
        if (colon != std::string_view::npos) {
            auto parsed = parse_length(token.substr(colon + 1));
            if (!parsed) {
                return fail(line, fmt::format("unknown length in '{}' (1, 2, 4, 8, 16, 32 or 64, a '.' for dotted, "
                                              "'+' to tie)",
                                              token));
            }
            length = *parsed;
        }
        if (name != "rest") {
            double frequency = note_frequency(name);
            if (frequency == 0) {
                return fail(line, fmt::format("unknown note '{}' (a name such as C4, D#5 or Bb3, or rest)", name));
            }
            // The note starts where the voice has got to, before end_tick moves on. A rest stores
            // nothing and only moves end_tick, which leaves the gap.
            voice->notes.push_back(ScoreNote{voice->end_tick, length, frequency});
        }
        voice->end_tick += length;
        // Ticks become beats, then seconds. At tempo 120 the limit falls at 57600 ticks: 600 beats
        // of half a second are exactly 300 seconds and still pass. Checking after each note also
        // keeps end_tick from overflowing.
        if (static_cast<double>(voice->end_tick) / TICKS_PER_BEAT * 60.0 / score_.tempo > MAX_SECONDS) {
            return fail(line, fmt::format("voice '{}' runs past {} seconds", voice->name, MAX_SECONDS));
        }
        return true;
    }

    // Held by reference, so the caller's string must outlive the parser; parse_score uses it up
    // within one expression.
    const std::string& file_;
    std::vector<SourceLine> lines_;
    Score score_;
    std::vector<int> voice_lines_;
    int default_length_ = TICKS_PER_BEAT;
    int error_line_ = 0;
    std::string error_;
};

}  // namespace

// At tempo 120 a beat of 96 ticks is 24000 frames. Convert positions from the start of the score
// and not single lengths, so that rounding errors don't add up.
long Score::tick_to_frame(long tick) const {
    return std::lround(static_cast<double>(tick) * SAMPLE_RATE * 60.0 / (tempo * TICKS_PER_BEAT));
}

// The longest voice decides, trailing rests included; a score without voices gives 0.
int Score::end_tick() const {
    int end = 0;
    for (const Voice& voice : voices) end = std::max(end, voice.end_tick);
    return end;
}

Parsed<Score> parse_score(std::string_view text, const std::string& file) {
    return ScoreParser(text, file).run();
}

double note_frequency(std::string_view name) {
    // Semitones above C, indexed from A, because octave numbers change at C and not at A.
    static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = SEMITONES[name[0] - 'A'];
    std::string_view rest = name.substr(1);
    // The size check above makes this first character exist. After an accidental the rest may be
    // empty, as in "C#", and the check below then returns 0.
    if (rest[0] == '#' || rest[0] == 'b') {
        semitone += rest[0] == '#' ? 1 : -1;
        rest = rest.substr(1);
    }
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '8') return 0;
    // A4 gives (4 + 1) * 12 + 9 = 69, the reference at 440 Hz; C4 gives 60, about 261.6 Hz.
    // Accidentals may cross the octave: Cb4 gives 59, the same pitch as B3.
    int midi = (rest[0] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace assetmaker
