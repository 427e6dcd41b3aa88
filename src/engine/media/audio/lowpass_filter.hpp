#pragma once
// Two-pole (12 dB per octave, Butterworth) low-pass on interleaved stereo, built as a trapezoidal
// state-variable filter: stable at any cut-off and free of clicks when the cut-off moves while it
// plays. Cut-offs near 0 Hz also fade the output out, so a closed filter is silent instead of
// holding a constant offset.
namespace eng {

class LowPassFilter {
public:
    // Below this the output fades linearly to silence at 0 Hz.
    static constexpr double FADE_BELOW_HZ = 20.0;

    LowPassFilter();

    // Takes effect at the next process(); the fade gain glides there across that call.
    void set_cutoff(double hz, double sample_rate);
    double cutoff() const { return cutoff_; }
    void reset();
    void process(float* stereo, int frames);

private:
    double cutoff_ = 0.0;
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0;
    double gain_ = 1.0, target_gain_ = 1.0;
    double ic1_[2] = {0.0, 0.0};
    double ic2_[2] = {0.0, 0.0};
};

}  // namespace eng
