#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class AudioClip;
class AudioSource;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The single music player of the run, kept across scene switches: the menu theme or the game theme
/// on one looping audio source, muted while the music switch is off.
class BackgroundMusic : public Engine::Behaviour {
public:
    /// Name of the menu theme's clip; a player already on it is left alone by PlayMenuTheme.
    static constexpr std::string_view kMenuThemeName = "MenuTheme";
    /// Name of the object that carries the music player, by which the sound manager finds it.
    static constexpr std::string_view kObjectName = "MusicManager";

    /// The registered music player; null before creation and after destruction.
    static BackgroundMusic* Instance;

    Engine::AudioSource* audioSource = nullptr;  ///< the player on this object, taken at creation
    Engine::AudioClip* menuTheme = nullptr;      ///< theme of the promo and menu scenes
    Engine::AudioClip* gameTheme = nullptr;      ///< theme of the game scene

    /// Starts the menu theme from its beginning unless it is the current clip already, in which case
    /// it goes on from where it is (a paused menu theme resumes).
    void PlayMenuTheme();
    /// Starts the menu theme from its beginning whatever plays now.
    void PlayMenuTheme_Force();
    /// Starts the game theme from its beginning.
    void PlayGameTheme();
    /// Holds the music at its current position.
    void PauseMusic();

    /// Registers the single instance (a later one removes its whole object), keeps it across scene
    /// switches and takes the audio source.
    void OnCreate() override;
    /// Clears the instance.
    void OnDestroy() override;

private:
    void StartFromBeginning(Engine::AudioClip* theme);
};

}  // namespace Tamberlo
