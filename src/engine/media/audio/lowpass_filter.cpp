#include "engine/media/audio/lowpass_filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {
// The filter itself never goes lower than this (the fade does the rest) and stays below Nyquist.
constexpr double MIN_FILTER_HZ = 5.0;
constexpr double MAX_NYQUIST_SHARE = 0.45;
constexpr double DAMPING = std::numbers::sqrt2;  // 1/Q for a Butterworth response
constexpr double TINY = 1e-25;
}  // namespace

LowPassFilter::LowPassFilter() {
    set_cutoff(20000.0, 48000.0);
    gain_ = target_gain_;
}

void LowPassFilter::set_cutoff(double hz, double sample_rate) {
    if (std::isnan(hz)) return;
    hz = std::clamp(hz, 0.0, sample_rate * MAX_NYQUIST_SHARE);
    cutoff_ = hz;
    double g = std::tan(std::numbers::pi * std::max(hz, MIN_FILTER_HZ) / sample_rate);
    a1_ = 1.0 / (1.0 + g * (g + DAMPING));
    a2_ = g * a1_;
    a3_ = g * a2_;
    target_gain_ = std::min(1.0, hz / FADE_BELOW_HZ);
}

void LowPassFilter::reset() {
    ic1_[0] = ic1_[1] = ic2_[0] = ic2_[1] = 0.0;
    gain_ = target_gain_;
}

void LowPassFilter::process(float* stereo, int frames) {
    if (frames <= 0) return;
    const double gain_step = (target_gain_ - gain_) / frames;
    for (int ch = 0; ch < 2; ++ch) {
        double ic1 = ic1_[ch], ic2 = ic2_[ch];
        double gain = gain_;
        float* s = stereo + ch;
        for (int i = 0; i < frames; ++i) {
            double v3 = static_cast<double>(s[2 * i]) - ic2;
            double v1 = a1_ * ic1 + a2_ * v3;
            double v2 = ic2 + a2_ * ic1 + a3_ * v3;
            ic1 = 2.0 * v1 - ic1;
            ic2 = 2.0 * v2 - ic2;
            gain += gain_step;
            s[2 * i] = static_cast<float>(v2 * gain);
        }
        // Keep decaying tails out of the slow denormal range.
        ic1_[ch] = std::abs(ic1) < TINY ? 0.0 : ic1;
        ic2_[ch] = std::abs(ic2) < TINY ? 0.0 : ic2;
    }
    gain_ = target_gain_;
}

}  // namespace eng
