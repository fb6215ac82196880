#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class AudioClip;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class BackgroundMusic;
class ObjectPool;
class VoidEventChannel;

/// Plays the game's short sound effects by name on pooled players, rate-limits the coin and damage
/// sounds, and flips the persisted sound and music switches. One per run, kept across scene switches.
class SoundManager : public Engine::Behaviour {
public:
    /// Sound that pauses the music when played by name (the win celebration).
    static constexpr std::string_view kLevelWin = "LevelWin";
    /// Sound that pauses the music when played by name (the loss).
    static constexpr std::string_view kLevelLost = "LevelLost";

    /// The registered sound manager; null before creation and after destruction.
    static SoundManager* Instance;

    std::vector<Engine::AudioClip*> sounds;  ///< clips registered on the first frame, in order
    ObjectPool* soundPool = nullptr;         ///< the pool of effect players on this object, taken at creation
    std::map<std::string, Engine::Ref<Engine::AudioClip>, std::less<>> nameToSound;  ///< clip name → clip
    Engine::Ref<BackgroundMusic> bgMusic;            ///< the music player, found on the first frame
    VoidEventChannel* _audioStateChannel = nullptr;  ///< raised after a switch is toggled
    Engine::AudioClip* _coinClip = nullptr;          ///< the coin sound
    Engine::AudioClip* _damageClip = nullptr;        ///< the crash sound of breakable objects
    bool playCoin = true;                            ///< the coin sound may play now
    float coinGracePeriod = 0.2f;                    ///< minimum spacing of coin sounds, seconds of game time
    float coinGraceTime = 0.0f;                      ///< seconds of game time since the last coin sound
    bool playDamage = true;                          ///< the damage sound may play now
    float damageGracePeriod = 0.2f;  ///< minimum spacing of damage sounds, seconds of game time
    float damageGraceTime = 0.0f;    ///< seconds of game time since the last damage sound

    /// Plays the clip registered under soundName; an unknown name plays nothing and reports nothing.
    /// "LevelWin" and "LevelLost" pause the music first, even with the sound switched off.
    void PlaySound(std::string_view soundName, bool loop);
    /// Plays clip on a player from the pool while the sound switch is on.
    void PlaySound(Engine::AudioClip* clip, bool loop);
    /// Plays the coin clip unless one started less than coinGracePeriod seconds of game time ago.
    void PlayCoinSound();
    /// Plays the damage clip unless one started less than damageGracePeriod seconds of game time ago.
    void PlayDamageSound();
    /// Registers each clip under its name, in order. A name already registered is an error that
    /// stops the registration at that clip.
    void AddSounds(const std::vector<Engine::AudioClip*>& clips);
    /// Unregisters each clip's name; names not registered are ignored.
    void RemoveSounds(const std::vector<Engine::AudioClip*>& clips);
    /// Sets and stores the sound switch; effects already playing go on.
    void SetSoundEnabled(bool enabled);
    /// Sets and stores the music switch and mutes or unmutes the music to match.
    void SetMusicEnabled(bool enabled);
    /// Inverts and stores the sound switch, then raises the audio-state channel.
    void ToggleSound();
    /// Inverts and stores the music switch, mutes or unmutes the music, then raises the audio-state
    /// channel.
    void ToggleMusic();

    /// Registers the single instance (a later one removes its whole object), keeps it across scene
    /// switches and takes the pool.
    void OnCreate() override;
    /// Registers `sounds` and finds the music player.
    void OnStart() override;
    /// Counts down the coin and damage spacings in game time.
    void OnUpdate() override;
    /// Clears the instance.
    void OnDestroy() override;

private:
    BackgroundMusic* Music() const;
    void MatchMusicToSwitch();

    bool registered_ = false;  ///< false on a duplicate that is removing itself
};

}  // namespace Tamberlo
