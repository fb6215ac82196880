/*
 * Keeps one music player across scene switches and puts the menu or the game theme on its audio
 * source. The first player created registers itself, and a later one asks for its own removal.
 * Starts from the beginning share one helper, which applies the music switch afresh.
 */
#include "presentation/BackgroundMusic.h"

#include "core/GameSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tamberlo {

BackgroundMusic* BackgroundMusic::Instance = nullptr;

void BackgroundMusic::OnCreate() {
    if (Instance && Instance != this) {
        runtime().Destroy(gameObject());
        return;
    }
    Instance = this;
    runtime().DontDestroyOnLoad(gameObject());
    audioSource = GetComponent<Engine::AudioSource>();
}

void BackgroundMusic::OnDestroy() {
    // A rejected duplicate is destroyed too and must not clear the first player's registration.
    if (Instance == this)
        Instance = nullptr;
}

void BackgroundMusic::PlayMenuTheme() {
    if (!audioSource)
        return;
    const Engine::AudioClip* current = audioSource->clip();
    // Clips are compared by name, so another clip object with this name counts as the same theme.
    if (current && current->name() == kMenuThemeName) {
        // Scene switches pause the music while they fade; the menu theme then carries on where it
        // was instead of staying silent.
        if (audioSource->isPaused())
            audioSource->UnPause();
        return;
    }
    StartFromBeginning(menuTheme);
}

void BackgroundMusic::PlayMenuTheme_Force() {
    StartFromBeginning(menuTheme);
}

void BackgroundMusic::PlayGameTheme() {
    StartFromBeginning(gameTheme);
}

void BackgroundMusic::PauseMusic() {
    if (audioSource)
        audioSource->Pause();
}

void BackgroundMusic::StartFromBeginning(Engine::AudioClip* theme) {
    if (!audioSource)
        return;
    audioSource->SetClip(theme);
    // With music switched off the theme still runs, only muted, so switching it on needs no
    // restart.
    audioSource->SetMute(!GameSettings::MusicEnabled());
    audioSource->Play();
}

}  // namespace Tamberlo
