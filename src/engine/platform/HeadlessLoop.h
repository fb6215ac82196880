#pragma once

#include <cstdint>
#include <functional>

namespace Tamberlo::Engine {

class Runtime;

/// Drives a runtime without a window: whole frames of a fixed length, as fast as they compute.
/// Serves tests, content validation and batch runs.
class HeadlessLoop {
public:
    /// Default frame length, in seconds.
    static constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

    /// Steps runtime with frames of frameSeconds (values <= 0 or not finite take the default).
    explicit HeadlessLoop(Runtime& runtime, float frameSeconds = kDefaultFrameSeconds);

    /// Length of one frame, in seconds.
    float frameSeconds() const { return frameSeconds_; }
    /// Changes the frame length; values <= 0 or not finite are ignored.
    void SetFrameSeconds(float seconds);
    /// Frames run by this loop so far.
    std::int64_t framesStepped() const { return framesStepped_; }

    /// Runs a number of frames (none when frames <= 0).
    void Step(int frames = 1);
    /// Runs the whole frames that make up seconds of real time, rounded up (a span within
    /// rounding of a whole number of frames runs exactly that many).
    void StepSeconds(float seconds);
    /// Runs frames until pred is true, at most maxFrames; pred is checked before each frame.
    /// Returns whether pred ended up true.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames);

private:
    Runtime& runtime_;
    float frameSeconds_;
    std::int64_t framesStepped_ = 0;
};

}  // namespace Tamberlo::Engine
