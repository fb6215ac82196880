#pragma once

#include <cstdint>
#include <functional>

namespace Tamberlo::Engine {

/// What a routine's wait is measured against.
enum class WaitKind : std::int32_t {
    NextFrame = 0,  ///< the next frame's routine pass
    Seconds = 1,    ///< scaled game time
    Realtime = 2,   ///< unscaled real time
    Until = 3,      ///< a condition checked at every routine pass
};

/// Name of a wait kind ("NextFrame", "Seconds", "Realtime", "Until").
const char* ToString(WaitKind kind);

/// The waits a routine can `co_await`. A wait always lasts at least until the routine pass
/// (frame step 4) of the frame after the one in which it began.
class Wait {
public:
    /// One wait, as produced by the factories below.
    struct Condition {
        WaitKind kind = WaitKind::NextFrame;  ///< what is measured
        float seconds = 0.0f;                 ///< duration for Seconds and Realtime, in seconds
        std::function<bool()> predicate;      ///< for Until
    };

    Wait() = delete;

    /// Waits for seconds of game time (frozen while the time scale is 0).
    static Condition Seconds(float seconds);
    /// Waits for seconds of real time, whatever the time scale.
    static Condition Realtime(float seconds);
    /// Waits until the next frame's routine pass.
    static Condition NextFrame();
    /// Waits until predicate returns true; checked at each routine pass, from the next frame on.
    static Condition Until(std::function<bool()> predicate);
};

}  // namespace Tamberlo::Engine
