/*
 * Finds clips by name and plays each on a player borrowed from an object pool. OnStart registers
 * the authored list, and further lists can be added and removed later. Named requests and the coin
 * and damage sounds all end in the clip overload of PlaySound, which tests the sound switch. Coin
 * and damage sounds also have a gate each, closed when they are requested and opened again by
 * OnUpdate after a grace period. The music switch works by muting the separate music player.
 */
#include "presentation/SoundManager.h"

#include <string>

#include "core/GameSettings.h"
#include "core/VoidEventChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "level/ObjectPool.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundFx.h"

namespace Tamberlo {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::OnCreate() {
    if (Instance && Instance != this) {
        runtime().Destroy(gameObject());
        return;
    }
    Instance = this;
    // A rejected duplicate returns above without setting this, which keeps its OnStart and
    // OnUpdate idle.
    registered_ = true;
    runtime().DontDestroyOnLoad(gameObject());
    soundPool = GetComponent<ObjectPool>();
    if (!soundPool)
        Engine::Log::Error("SoundManager on '" + gameObject().name() +
                           "' has no ObjectPool: no sound can play");
    playCoin = true;
}

void SoundManager::OnDestroy() {
    if (Instance == this)
        Instance = nullptr;
}

void SoundManager::OnStart() {
    if (!registered_)
        return;
    AddSounds(sounds);
    if (Engine::GameObject* music = runtime().Find(BackgroundMusic::kObjectName))
        bgMusic = Engine::Ref<BackgroundMusic>(music->GetComponent<BackgroundMusic>());
}

void SoundManager::OnUpdate() {
    if (!registered_)
        return;
    const float dt = time().deltaTime();
    if (!playCoin) {
        // The time counts only while the gate is closed; PlayCoinSound sets it back to 0 on
        // closing.
        coinGraceTime += dt;
        if (coinGraceTime >= coinGracePeriod)
            playCoin = true;
    }
    if (!playDamage) {
        damageGraceTime += dt;
        if (damageGraceTime >= damageGracePeriod)
            playDamage = true;
    }
}

void SoundManager::PlaySound(std::string_view soundName, bool loop) {
    if (nameToSound.empty())
        return;
    auto it = nameToSound.find(soundName);
    if (it == nameToSound.end())
        return;
    // The music pauses before the sound switch is tested in the clip overload, so a registered win
    // or lose sound stops it even with sounds off.
    if (soundName == kLevelWin || soundName == kLevelLost) {
        if (BackgroundMusic* music = Music())
            music->PauseMusic();
    }
    if (Engine::AudioClip* clip = it->second.get())
        PlaySound(clip, loop);
}

void SoundManager::PlaySound(Engine::AudioClip* clip, bool loop) {
    if (!GameSettings::SoundEnabled() || !clip || !soundPool)
        return;
    Engine::GameObject* player = soundPool->GetObject();
    if (!player)
        return;
    auto* fx = player->GetComponent<SoundFx>();
    if (!fx) {
        Engine::Log::Error("SoundManager: the sound player '" + player->name() + "' has no SoundFx");
        // Without this the borrowed player would stay out of the pool, as there is no SoundFx to
        // hand it back.
        soundPool->ReturnObject(player);
        return;
    }
    // From here SoundFx returns the player by itself, after the clip's length plus a margin, even
    // when loop is set.
    fx->Play(clip, loop);
}

void SoundManager::PlayCoinSound() {
    // The switch is tested here as well as in PlaySound, so that a request made with sounds off
    // does not close the gate.
    if (!GameSettings::SoundEnabled() || !playCoin)
        return;
    PlaySound(_coinClip, false);
    playCoin = false;
    coinGraceTime = 0.0f;
}

void SoundManager::PlayDamageSound() {
    // When several objects break in the same frame, the first closes the gate and the others
    // return here, so one sound plays.
    if (!GameSettings::SoundEnabled() || !playDamage)
        return;
    PlaySound(_damageClip, false);
    playDamage = false;
    damageGraceTime = 0.0f;
}

void SoundManager::AddSounds(const std::vector<Engine::AudioClip*>& clips) {
    for (Engine::AudioClip* clip : clips) {
        if (!clip) {
            Engine::Log::Warning("SoundManager: an empty entry of a sound list is skipped");
            continue;
        }
        // try_emplace keeps the earlier clip when a name is taken. For clips named A, B, A, C the
        // third fails, so A and B are registered and C is not.
        if (!nameToSound.try_emplace(clip->name(), clip).second) {
            Engine::Log::Error("SoundManager: a sound named '" + clip->name() +
                               "' is registered already; the clips after it are not registered");
            return;
        }
    }
}

void SoundManager::RemoveSounds(const std::vector<Engine::AudioClip*>& clips) {
    for (Engine::AudioClip* clip : clips)
        if (clip)
            nameToSound.erase(clip->name());
}

void SoundManager::SetSoundEnabled(bool enabled) {
    // The switch is read when a sound is requested; nothing here stops one that is already
    // playing.
    GameSettings::SetSoundEnabled(enabled);
}

void SoundManager::SetMusicEnabled(bool enabled) {
    GameSettings::SetMusicEnabled(enabled);
    MatchMusicToSwitch();
}

void SoundManager::ToggleSound() {
    GameSettings::SetSoundEnabled(!GameSettings::SoundEnabled());
    // Raised after the change, so that a listener reading the settings finds the new state.
    // SetSoundEnabled changes the switch without this event.
    if (_audioStateChannel)
        _audioStateChannel->RaiseEvent();
}

void SoundManager::ToggleMusic() {
    GameSettings::SetMusicEnabled(!GameSettings::MusicEnabled());
    // The mute is brought into line before listeners hear of the change.
    MatchMusicToSwitch();
    if (_audioStateChannel)
        _audioStateChannel->RaiseEvent();
}

BackgroundMusic* SoundManager::Music() const {
    // Before the first frame has looked it up, the registered player stands in.
    return bgMusic ? bgMusic.get() : BackgroundMusic::Instance;
}

void SoundManager::MatchMusicToSwitch() {
    BackgroundMusic* music = Music();
    // Needed for music already playing; a theme started later reads the switch itself.
    if (music && music->audioSource)
        music->audioSource->SetMute(!GameSettings::MusicEnabled());
}

}  // namespace Tamberlo
