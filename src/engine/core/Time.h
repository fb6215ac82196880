#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

class Runtime;

/// The clocks of one runtime. Read by behaviours through Behaviour::time().
class Time {
public:
    /// Longest frame the simulation accepts, in seconds; longer frames are cut to this.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    /// Default fixed physics step, in seconds.
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    /// Game-time multiplier (0 freezes game time, 1 is normal).
    float timeScale() const { return timeScale_; }
    /// Sets the multiplier; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Scaled seconds of this frame; inside OnFixedUpdate and physics hooks, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of this frame (capped at kMaximumDeltaTime).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Seconds of game time per physics step.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Sets the physics step; values <= 0 are ignored.
    void SetFixedDeltaTime(float step) {
        if (step > 0.0f) fixedDeltaTime_ = step;
    }
    /// Game seconds since start (scaled).
    double time() const { return time_; }
    /// Real seconds since start.
    double unscaledTime() const { return unscaledTime_; }
    /// Game seconds simulated by physics steps so far.
    double fixedTime() const { return fixedTime_; }
    /// Frames begun so far (the first frame is 1).
    std::int64_t frameCount() const { return frameCount_; }
    /// True while fixed steps run.
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Runtime;
    float timeScale_ = 1.0f;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace Tamberlo::Engine
