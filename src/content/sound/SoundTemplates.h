#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the sound objects that live for the whole run: the sound manager with its pool of effect
/// players, and the music player.
class SoundTemplates {
public:
    SoundTemplates() = delete;

    /// Resource path of the sound manager's template (its object carries the pool of players).
    static constexpr const char* kSoundManagerPath = "Sound/SoundManager";
    /// Resource path of one pooled effect player.
    static constexpr const char* kSoundPlayerPath = "Sound/SoundPlayer";
    /// Resource path of the music player's template.
    static constexpr const char* kMusicManagerPath = "Sound/MusicManager";
    /// Effect players made on the pool's first frame; the pool grows past this when sounds overlap.
    static constexpr int kInitialPlayers = 6;

    /// Synthesises the sound bank's clips that are not registered yet, registers the three templates,
    /// and places the sound manager and the music player (named "MusicManager") in the persistent
    /// scene. The audio-state channel comes from channels.
    static void Install(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
