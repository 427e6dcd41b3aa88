/*
 * Renders a score to samples by adding every note of every voice into one buffer of doubles, then
 * clamping it to floats. score_length_frames fixes the buffer size first, and NoteRenderer shapes
 * each note with its wave, envelope and gains. A looping score ends at its last tick and release
 * tails wrap round to the start; otherwise the buffer is lengthened to hold them. Each voice has
 * its own noise generator with a fixed starting seed, so output repeats from run to run.
 */
#include "assetmaker/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace assetmaker {

namespace {

// Noise takes a new random level this many times per period of its note, so higher notes hiss
// and lower ones rumble.
constexpr double NOISE_STEPS_PER_PERIOD = 8;

long release_frames(const Envelope& envelope) {
    return std::lround(envelope.release * SAMPLE_RATE);
}

// Softens the jump of a square or saw wave over one sample either side, so high notes do not alias
// into harsh whistles.
double poly_blep(double phase, double step) {
    // Phase is the position within one period, from 0 to 1, and step is its advance per sample. At
    // phase 0 this returns -1, which lifts the saw from -1 to 0, the middle of its jump. The
    // correction fades to 0 one sample away on either side.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double envelope_level(const Envelope& envelope, long frame, long gate_frames) {
    const double attack = envelope.attack * SAMPLE_RATE;
    const double decay = envelope.decay * SAMPLE_RATE;
    // Level while the note is held. A zero attack or decay never reaches its division, because the
    // comparison before it is then false.
    auto held = [&](double at) {
        if (at < attack) return at / attack;
        if (at < attack + decay) return 1.0 - (1.0 - envelope.sustain) * (at - attack) / decay;
        return envelope.sustain;
    };
    if (frame < gate_frames) return held(static_cast<double>(frame));
    const double release = envelope.release * SAMPLE_RATE;
    const double after = static_cast<double>(frame - gate_frames);
    // Also covers a release of 0, which would otherwise divide by zero below.
    if (after >= release) return 0.0;
    // The release fades from the level reached when the gate closed, not from sustain. A gate
    // ending halfway through the attack starts at 0.5 and is at 0.25 halfway through the release.
    return held(static_cast<double>(gate_frames)) * (1.0 - after / release);
}

// xorshift32: the same noise on every run and machine.
struct Noise {
    // Must not be 0, since xorshift would then stay at 0 for good.
    std::uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

class NoteRenderer {
public:
    NoteRenderer(const Voice& voice, Noise* noise) : voice_(voice), noise_(noise) {}

    // Adds one note into `out` starting at `first`, wrapping past the end when `wrap` is set.
    void add(const ScoreNote& note, long first, long gate, double gain_left, double gain_right, int channels, bool wrap,
             std::vector<double>* out) const {
        const long total = static_cast<long>(out->size()) / channels;
        const long frames = gate + release_frames(voice_.envelope);
        const double step = note.frequency / SAMPLE_RATE;
        // At a step of 0.01 this is 0.08, a new level about every 12.5 samples. The cap at 1
        // allows at most one new level per sample, so the single subtraction below is enough.
        const double noise_step = std::min(1.0, step * NOISE_STEPS_PER_PERIOD);
        double phase = 0;
        double noise_phase = 0;
        double noise_level = noise_->next();
        for (long i = 0; i < frames; ++i) {
            long at = first + i;
            if (at >= total) {
                if (!wrap) break;
                // The modulo lets a tail longer than the whole loop wrap more than once.
                at %= total;
            }
            const double level = envelope_level(voice_.envelope, i, gate);
            double value = 0;
            switch (voice_.wave) {
                case Wave::SINE:
                    value = std::sin(2.0 * std::numbers::pi * phase);
                    break;
                case Wave::TRIANGLE:
                    value = 1.0 - 4.0 * std::abs(phase - 0.5);
                    break;
                case Wave::SAW:
                    value = 2.0 * phase - 1.0 - poly_blep(phase, step);
                    break;
                case Wave::SQUARE:
                    // A square jumps twice per period, up at 0 and down at 0.5, so the second
                    // correction is shifted by half a period and has the opposite sign.
                    value = (phase < 0.5 ? 1.0 : -1.0) + poly_blep(phase, step) -
                            poly_blep(std::fmod(phase + 0.5, 1.0), step);
                    break;
                case Wave::NOISE:
                    value = noise_level;
                    noise_phase += noise_step;
                    if (noise_phase >= 1.0) {
                        noise_phase -= 1.0;
                        noise_level = noise_->next();
                    }
                    break;
            }
            phase += step;
            if (phase >= 1.0) phase -= 1.0;
            value *= level;
            (*out)[at * channels] += value * gain_left;
            if (channels == 2) (*out)[at * channels + 1] += value * gain_right;
        }
    }

private:
    const Voice& voice_;
    Noise* noise_;
};

}  // namespace

std::size_t score_length_frames(const Score& score) {
    long length = score.tick_to_frame(score.end_tick());
    if (score.loop) return static_cast<std::size_t>(length);
    for (const Voice& voice : score.voices) {
        for (const ScoreNote& note : voice.notes) {
            length = std::max(
                length, score.tick_to_frame(note.start_tick + note.length_ticks) + release_frames(voice.envelope));
        }
    }
    return static_cast<std::size_t>(length);
}

AudioClip render_score(const Score& score) {
    AudioClip clip;
    clip.channels = score.channels;
    std::vector<double> mix(score_length_frames(score) * score.channels, 0.0);
    // An empty buffer would also make the wrap in add take a remainder by zero.
    if (mix.empty()) return clip;
    std::uint32_t seed = 0x2545F491u;
    for (const Voice& voice : score.voices) {
        // Shared by all notes of the voice, so each note continues the noise sequence instead of
        // restarting it.
        Noise noise{seed};
        seed = seed * 747796405u + 2891336453u;
        if (seed == 0) seed = 1;
        const double gain = voice.volume * score.volume;
        // Linear pan law: the centre keeps full level on both sides, a hard pan silences the other.
        const double left = gain * std::min(1.0, 1.0 - voice.pan);
        const double right = gain * std::min(1.0, 1.0 + voice.pan);
        NoteRenderer renderer(voice, &noise);
        for (const ScoreNote& note : voice.notes) {
            const long first = score.tick_to_frame(note.start_tick);
            // Subtracting two converted positions, rather than converting the length, makes a note
            // end exactly on the frame where one starting at that tick begins.
            const long gate = score.tick_to_frame(note.start_tick + note.length_ticks) - first;
            renderer.add(note, first, gate, left, right, score.channels, score.loop, &mix);
        }
    }
    clip.samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // The peak is taken before clamping, so a value above 1 shows that samples were cut off.
        clip.peak = std::max(clip.peak, static_cast<float>(std::abs(mix[i])));
        clip.samples[i] = static_cast<float>(std::clamp(mix[i], -1.0, 1.0));
    }
    return clip;
}

}  // namespace assetmaker
