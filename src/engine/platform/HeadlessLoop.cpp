/*
 * Feeds a runtime frames of one fixed length; StepSeconds and StepUntil run theirs through Step,
 * so framesStepped_ counts them all.
 */
#include "engine/platform/HeadlessLoop.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

namespace {
// A span this close (in frames) to a whole number of frames is taken as that number.
constexpr double kWholeFrameTolerance = 1e-3;

bool ValidFrameLength(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f;
}
}  // namespace

HeadlessLoop::HeadlessLoop(Runtime& runtime, float frameSeconds)
    : runtime_(runtime),
      frameSeconds_(ValidFrameLength(frameSeconds) ? frameSeconds : kDefaultFrameSeconds) {}

void HeadlessLoop::SetFrameSeconds(float seconds) {
    if (ValidFrameLength(seconds))
        frameSeconds_ = seconds;
}

void HeadlessLoop::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        runtime_.Frame(frameSeconds_);
        ++framesStepped_;
    }
}

void HeadlessLoop::StepSeconds(float seconds) {
    // Written as a negation so that NaN returns here too.
    if (!(seconds > 0.0f))
        return;
    const double frames = static_cast<double>(seconds) / static_cast<double>(frameSeconds_);
    const double whole = std::round(frames);
    // At 1/60 s per frame, 0.5 s comes within the tolerance of 30 and runs 30; 0.51 s is about
    // 30.6 and runs 31.
    const double count = std::abs(frames - whole) < kWholeFrameTolerance ? whole : std::ceil(frames);
    Step(static_cast<int>(count));
}

bool HeadlessLoop::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred())
            return true;
        Step(1);
    }
    // Sees the effect of the last frame; with maxFrames <= 0 it is the only check.
    return pred();
}

}  // namespace Tamberlo::Engine
