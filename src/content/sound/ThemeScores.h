#pragma once

#include <vector>

namespace Tamberlo {

/// The two music loops of the game, written for the theme composer. Mono samples at
/// Engine::Synth::kSampleRate; each loop repeats without a seam.
class ThemeScores {
public:
    ThemeScores() = delete;

    /// Frames per beat of the menu theme (120 beats a minute).
    static constexpr int kMenuFramesPerBeat = 22050;
    /// Frames per beat of the game theme (126 beats a minute).
    static constexpr int kGameFramesPerBeat = 21000;
    /// Bars of four beats in each theme.
    static constexpr int kBars = 24;

    /// A cheerful marimba tune in C over a light shuffle of bass, offbeat chords and soft drums (48 s).
    static std::vector<float> MenuTheme();
    /// A driving, light tune in G over pumping eighth-note bass and a steady beat (about 45.7 s).
    static std::vector<float> GameTheme();
};

}  // namespace Tamberlo
