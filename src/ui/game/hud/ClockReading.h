#pragma once

#include <string>

namespace Tamberlo {

/// A time in seconds as the in-game clocks show it: whole minutes (not capped) and whole seconds
/// within the minute, written "{0:00}:{1:00}" (61 s is "01:01", 6000 s is "100:00").
struct ClockReading {
    /// The clock face text.
    static constexpr const char* kFormat = "{0:00}:{1:00}";

    float time = 0.0f;     ///< the time shown, seconds (never below 0)
    float minutes = 0.0f;  ///< whole minutes of time
    float seconds = 0.0f;  ///< whole seconds within the minute
    std::string text;      ///< the face, "MM:SS" with at least two digits each

    /// Reads t seconds. A negative time (a countdown overshoots zero by up to a frame before the
    /// level ends) and NaN read as 0, so the face never shows a minus sign.
    static ClockReading Of(float t);
    /// Reads t seconds as Of does but leaves text empty: a clock refreshed every step compares the
    /// numbers and formats only when the face would change.
    static ClockReading NumbersOf(float t);
    /// Writes text from minutes and seconds.
    void WriteText();
    /// True when other's face reads the same minutes and seconds as this one (a NaN never does).
    bool SameFaceAs(const ClockReading& other) const {
        return minutes == other.minutes && seconds == other.seconds;
    }
};

}  // namespace Tamberlo
