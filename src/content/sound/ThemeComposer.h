#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/sound/ThemeInstrument.h"

namespace Tamberlo {

/// Writes a looping piece of music into a buffer of a whole number of beats at
/// Engine::Synth::kSampleRate. Whatever rings past the end of the loop is folded back onto its start,
/// so the loop repeats without a seam. Each distinct note is synthesised once and reused.
class ThemeComposer {
public:
    /// A loop of beats beats of framesPerBeat frames each; both must be positive (else
    /// ArgumentOutOfRangeError naming the argument).
    ThemeComposer(int framesPerBeat, int beats);

    /// Frames per beat.
    int framesPerBeat() const { return framesPerBeat_; }
    /// Length of the loop in beats.
    int beats() const { return beats_; }

    /// Plays a note starting at beat (from 0) for lengthBeats beats at gain; midi is the pitch
    /// (69 is A4 at 440 Hz). Drums ignore the pitch and the length.
    void AddNote(ThemeInstrument instrument, double beat, double lengthBeats, int midi, float gain);
    /// Plays a line written as notes with lengths in beats, "E5:1 G5:.5 r:.5 C5" (r is a rest; a
    /// note without a length keeps the previous one), from beat, shifted by transpose semitones;
    /// returns the beat after the line. An unreadable token throws std::invalid_argument naming it.
    double AddLine(ThemeInstrument instrument, double beat, std::string_view line, float gain,
                   int transpose = 0);
    /// The loop scaled so that its loudest sample is peak.
    std::vector<float> Finish(float peak) const&;
    /// The same, taking the loop out of a composer that is done with (it is left empty).
    std::vector<float> Finish(float peak) &&;

    /// The MIDI number of a note name with its octave ("C4" is 60, "F#5", "Bb3"); std::invalid_argument
    /// when it is not one.
    static int Midi(std::string_view name);

private:
    const std::vector<float>& Rendered(ThemeInstrument instrument, int midi, int gateFrames);

    int framesPerBeat_;
    int beats_;
    std::vector<float> loop_;
    std::map<std::tuple<ThemeInstrument, int, int>, std::vector<float>> cache_;
};

}  // namespace Tamberlo
