/*
 * Registers the sound clips, then three prefabs, and places two of them in the persistent scene.
 * Clips, prefab address and channel pointer are fetched once during Install and captured by value
 * in the building lambdas, so the clips and the channel must outlive the templates. The order
 * matters: clips are registered before they are looked up, and the effect player before the
 * manager whose pool points to it. The player itself is not instantiated here; it is handed to the
 * pool as its prefab.
 */
#include "content/sound/SoundTemplates.h"

#include <string>
#include <vector>

#include "content/sound/SoundBank.h"
#include "core/GameChannels.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "level/ObjectPool.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundFx.h"
#include "presentation/SoundManager.h"

namespace Tamberlo {

void SoundTemplates::Install(Engine::Runtime& runtime, const GameChannels& channels) {
    Engine::AssetRegistry& assets = runtime.assets();
    SoundBank::Register(assets);

    // Keeps the order of EffectNames, one entry per name. The coin and damage clips are fetched
    // again by name because SoundManager also takes them in fields of their own.
    std::vector<Engine::AudioClip*> effects;
    for (std::string_view name : SoundBank::EffectNames()) effects.push_back(SoundBank::Find(assets, name));
    Engine::AudioClip* coin = SoundBank::Find(assets, SoundBank::kCoin);
    Engine::AudioClip* damage = SoundBank::Find(assets, SoundBank::kDamage);
    Engine::AudioClip* menuTheme = SoundBank::Find(assets, SoundBank::kMenuTheme);
    Engine::AudioClip* gameTheme = SoundBank::Find(assets, SoundBank::kGameTheme);
    VoidEventChannel* audioState = channels.audioState;

    Engine::Resources& resources = runtime.resources();
    const Engine::Prefab& player =
        resources.Register(kSoundPlayerPath, Engine::Prefab("SoundPlayer", [](Engine::GameObject& root) {
                               root.AddComponent<Engine::AudioSource>();
                               root.AddComponent<SoundFx>();
                           }));
    // The lambda keeps the address of the prefab that Register returned, so that prefab must stay
    // at the same place for as long as a manager can be built from this template.
    const Engine::Prefab& manager = resources.Register(
        kSoundManagerPath, Engine::Prefab("SoundManager", [playerTemplate = &player, effects, coin, damage,
                                                           audioState](Engine::GameObject& root) {
            root.SetName("SoundManager");
            auto& pool = root.AddComponent<ObjectPool>();
            pool.prefab = playerTemplate;
            pool.initialSize = kInitialPlayers;
            auto& sound = root.AddComponent<SoundManager>();
            sound.sounds = effects;
            sound._coinClip = coin;
            sound._damageClip = damage;
            sound._audioStateChannel = audioState;
        }));
    const Engine::Prefab& music = resources.Register(
        kMusicManagerPath, Engine::Prefab("MusicManager", [menuTheme, gameTheme](Engine::GameObject& root) {
            root.SetName(std::string(BackgroundMusic::kObjectName));
            auto& source = root.AddComponent<Engine::AudioSource>();
            source.SetLoop(true);
            auto& background = root.AddComponent<BackgroundMusic>();
            background.menuTheme = menuTheme;
            background.gameTheme = gameTheme;
        }));

    Engine::Scene& persistent = runtime.scenes().persistentScene();
    runtime.Instantiate(music, persistent);
    runtime.Instantiate(manager, persistent);
}

}  // namespace Tamberlo
