#pragma once
// A .score source: a tempo and a few voices, each a waveform with an envelope playing a line of
// notes. Short effects and music loops both use it.
#include <string>
#include <string_view>
#include <vector>

#include "assetmaker/source_error.hpp"

namespace assetmaker {

constexpr int SAMPLE_RATE = 48000;
// Note lengths are counted in ticks; a whole note is 384, so a quarter note (one beat) is 96 and
// dotted sixty-fourths still land on whole ticks.
constexpr int TICKS_PER_WHOLE = 384;
constexpr int TICKS_PER_BEAT = TICKS_PER_WHOLE / 4;

enum class Wave { SQUARE, TRIANGLE, SAW, SINE, NOISE };

// Attack, decay and release in seconds; sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
};

struct ScoreNote {
    int start_tick = 0;
    int length_ticks = 0;
    double frequency = 0;  // Hz
};

struct Voice {
    std::string name;
    Wave wave = Wave::SQUARE;
    double volume = 1.0;
    double pan = 0.0;  // -1 left to 1 right; stereo scores only
    Envelope envelope;
    std::vector<ScoreNote> notes;
    int end_tick = 0;  // after the last note or rest
};

struct Score {
    double tempo = 120;  // beats (quarter notes) per minute
    int channels = 1;
    double volume = 1.0;
    int beats_per_bar = 4;
    // A loop lasts exactly its notated length; what rings past the end wraps to the start.
    bool loop = false;
    std::vector<Voice> voices;

    long tick_to_frame(long tick) const;
    int end_tick() const;
};

// "C4", "D#5", "Bb3" -> Hz (A4 = 440); 0 when the name is not a note.
double note_frequency(std::string_view name);

// Reads a .score source. `file` only names the source in errors.
Parsed<Score> parse_score(std::string_view text, const std::string& file);

}  // namespace assetmaker
