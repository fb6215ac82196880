#pragma once

namespace Tamberlo::Engine {

/// Attack-decay-sustain-release envelope. Times in seconds; sustain is a level 0..1.
struct Adsr {
    float attack = 0.01f;  ///< seconds from 0 up to full level
    float decay = 0.1f;    ///< seconds from full level down to sustain
    float sustain = 0.7f;  ///< level held until the note is released
    float release = 0.1f;  ///< seconds from the level at release down to 0

    /// Level at t seconds after note-on for a note released after gateSeconds; a release during
    /// the attack or decay starts from wherever the level is then.
    float LevelAt(float t, float gateSeconds) const;
    /// Throws ArgumentOutOfRangeError naming the field when a time is negative or not finite, or
    /// sustain lies outside 0..1.
    void Validate() const;
};

}  // namespace Tamberlo::Engine
