/*
 * Checks the filter by measurement: a sine is run through it and the highest output is taken as
 * its gain, since the input peaks at 1. One test compares a passed and a stopped frequency for
 * each shape, the other gives the low-pass unusable cutoffs.
 */
#include "content/sound/Biquad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/audio/Synth.h"

namespace Tamberlo {
namespace {

// Gain of a filter for a steady sine, measured after the filter has settled.
float GainAt(const std::function<void(Biquad&)>& setUp, float hz) {
    Biquad filter;
    setUp(filter);
    constexpr int kRate = Engine::Synth::kSampleRate;
    float peak = 0.0f;
    for (int i = 0; i < kRate / 2; ++i) {
        const float x = static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
        const float y = filter.Process(x);
        // Of the half second fed in, only the second half counts; the filter's first response to
        // the sudden start could peak higher than its steady output.
        if (i > kRate / 4)
            peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(BiquadTest, EachShapePassesItsBandAndHoldsBackTheRest) {
    struct Case {
        const char* label;
        std::function<void(Biquad&)> setUp;
        float passHz;
        float stopHz;
    };
    const Case cases[] = {
        {"low-pass at 500 Hz", [](Biquad& f) { f.SetLowPass(500.0f, 0.707f); }, 50.0f, 5000.0f},
        {"high-pass at 2 kHz", [](Biquad& f) { f.SetHighPass(2000.0f, 0.707f); }, 10000.0f, 200.0f},
        {"band-pass at 1 kHz", [](Biquad& f) { f.SetBandPass(1000.0f, 4.0f); }, 1000.0f, 250.0f},
        {"band-pass at 1 kHz, above", [](Biquad& f) { f.SetBandPass(1000.0f, 4.0f); }, 1000.0f, 4000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(GainAt(c.setUp, c.passHz), 1.0f, 0.05f);
        EXPECT_LT(GainAt(c.setUp, c.stopHz), 0.15f);
    }
}

TEST(BiquadTest, FrequenciesBeyondTheAudibleBandAreKeptStable) {
    // Zero, a negative value and one far above half the sample rate: none is a usable cutoff, yet
    // the output may not grow beyond 1.5.
    for (float hz : {0.0f, -100.0f, 1e6f}) {
        SCOPED_TRACE(hz);
        const float gain = GainAt([hz](Biquad& f) { f.SetLowPass(hz, 0.707f); }, 440.0f);
        EXPECT_TRUE(std::isfinite(gain));
        EXPECT_LE(gain, 1.5f);
    }
}

}  // namespace
}  // namespace Tamberlo
