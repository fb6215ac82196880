/*
 * Turns a frequency and a q into normalised filter coefficients, then runs samples through them
 * one at a time. The Set methods change only the coefficients and Process only the memory, so a
 * sweep can retune between any two samples.
 */
#include "content/sound/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Synth.h"

namespace Tamberlo {

namespace {

struct Angle {
    double cosW;
    double alpha;
};

// Frequencies are kept inside the audible band below Nyquist so that a sweep overshooting its range
// never turns the filter unstable.
Angle AngleOf(float hz, float q) {
    const double nyquist = Engine::Synth::kSampleRate / 2.0;
    const double f = std::clamp(static_cast<double>(hz), 10.0, nyquist * 0.95);
    const double w = 2.0 * std::numbers::pi * f / Engine::Synth::kSampleRate;
    // The floor on q keeps the division away from zero, and alpha stays positive because w lies
    // between 0 and pi.
    return {std::cos(w), std::sin(w) / (2.0 * std::max(0.05, static_cast<double>(q)))};
}

}  // namespace

void Biquad::SetBandPass(float centreHz, float q) {
    const Angle a = AngleOf(centreHz, q);
    Set(a.alpha, 0.0, -a.alpha, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::SetLowPass(float cutoffHz, float q) {
    const Angle a = AngleOf(cutoffHz, q);
    // This k gives a steady input a gain of exactly one.
    const double k = (1.0 - a.cosW) / 2.0;
    Set(k, 2.0 * k, k, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::SetHighPass(float cutoffHz, float q) {
    const Angle a = AngleOf(cutoffHz, q);
    const double k = (1.0 + a.cosW) / 2.0;
    Set(k, -2.0 * k, k, 1.0 + a.alpha, -2.0 * a.cosW, 1.0 - a.alpha);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled first, otherwise both would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Biquad::Reset() {
    x1_ = x2_ = y1_ = y2_ = 0.0;
}

}  // namespace Tamberlo
