#pragma once

namespace Tamberlo {

/// Second-order filter (the usual audio-cookbook shapes) for shaping synthesised sounds at
/// Engine::Synth::kSampleRate. Coefficients may be changed between samples for sweeps; the state
/// carries over, so a sweep stays smooth.
class Biquad {
public:
    /// Passes a band around centreHz; q sets how narrow (higher is narrower); unity gain at the centre.
    void SetBandPass(float centreHz, float q);
    /// Passes what lies below cutoffHz.
    void SetLowPass(float cutoffHz, float q);
    /// Passes what lies above cutoffHz.
    void SetHighPass(float cutoffHz, float q);
    /// Filters one sample.
    float Process(float x);
    /// Forgets the filter's memory.
    void Reset();

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace Tamberlo
