#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameSettings.h"
#include "core/PersistManager.h"
#include "core/VoidEventChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "level/ObjectPool.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundFx.h"
#include "presentation/SoundManager.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

/// A sound manager with its pool and a music player built from small templates, as the content
/// builds them, over a fresh preference store with both switches on.
class SoundRig : public ::testing::Test {
public:
    static constexpr int kRate = Engine::AudioClip::kDefaultSampleRate;

    void SetUp() override {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        GameSettings::InitMusicAndSound();
        audioState = &t.runtime().assets().Create<VoidEventChannel>("AudioStateChannel");
    }
    void TearDown() override {
        GameSettings::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }

    /// A quiet steady clip of the given name and length.
    Engine::AudioClip& Clip(const std::string& name, float seconds) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * kRate), 0.25f);
        return t.runtime().assets().Create<Engine::AudioClip>("test/" + name + std::to_string(clipsMade++),
                                                              name, kRate, 1, std::move(samples));
    }

    /// A sound manager template registering sounds on its first frame.
    Engine::Prefab ManagerTemplate(std::vector<Engine::AudioClip*> sounds, int initialSize = 0) {
        return Engine::Prefab("SoundManager", [this, sounds, initialSize](Engine::GameObject& root) {
            auto& pool = root.AddComponent<ObjectPool>();
            pool.prefab = &player;
            pool.initialSize = initialSize;
            auto& manager = root.AddComponent<SoundManager>();
            manager.sounds = sounds;
            manager._coinClip = coin;
            manager._damageClip = damage;
            manager._audioStateChannel = audioState;
        });
    }

    /// A music player template, its object named "MusicManager".
    Engine::Prefab MusicTemplate() {
        return Engine::Prefab("MusicManager", [this](Engine::GameObject& root) {
            root.SetName("MusicManager");
            root.AddComponent<Engine::AudioSource>().SetLoop(true);
            auto& music = root.AddComponent<BackgroundMusic>();
            music.menuTheme = menuTheme;
            music.gameTheme = gameTheme;
        });
    }

    /// Builds the music player and a sound manager in the active scene and runs their first frame.
    SoundManager& Build(std::vector<Engine::AudioClip*> sounds, int initialSize = 0) {
        musicTemplate_ = std::make_unique<Engine::Prefab>(MusicTemplate());
        managerTemplate_ = std::make_unique<Engine::Prefab>(ManagerTemplate(std::move(sounds), initialSize));
        t.runtime().Instantiate(*musicTemplate_);
        SoundManager& manager = *t.runtime().Instantiate(*managerTemplate_).GetComponent<SoundManager>();
        t.Step();
        return manager;
    }

    /// The players of the manager's pool that are in use.
    std::vector<SoundFx*> BusyPlayers(const SoundManager& manager) const {
        std::vector<SoundFx*> busy;
        for (Engine::Transform* child : manager.transform().children())
            if (child->gameObject().activeSelf())
                busy.push_back(child->gameObject().GetComponent<SoundFx>());
        return busy;
    }
    /// How many players the pool has made so far.
    int PlayersMade(const SoundManager& manager) const { return manager.transform().childCount(); }

    /// A stored switch as the store holds it (-1 when never written).
    int Stored(std::string_view key) const { return store.GetInt(key, -1); }

    Engine::MemoryPlayerPrefs store;
    TestRuntime t;
    int clipsMade = 0;
    VoidEventChannel* audioState = nullptr;
    Engine::AudioClip* coin = &Clip("Coin", 1.0f);
    Engine::AudioClip* damage = &Clip("Damage", 1.0f);
    Engine::AudioClip* menuTheme = &Clip("MenuTheme", 5.0f);
    Engine::AudioClip* gameTheme = &Clip("GameTheme", 5.0f);
    Engine::Prefab player{"SoundPlayer", [](Engine::GameObject& root) {
                              root.AddComponent<Engine::AudioSource>();
                              root.AddComponent<SoundFx>();
                          }};

private:
    std::unique_ptr<Engine::Prefab> musicTemplate_;
    std::unique_ptr<Engine::Prefab> managerTemplate_;
};

}  // namespace Tamberlo::Testing
