#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/GameTimerController.h"
#include "core/PersistManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "level/ObjectPool.h"
#include "presentation/SoundFx.h"
#include "presentation/SoundManager.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

/// Puts the game's static state (the settings store, the game state, the level clocks) back as a
/// test found it, so the heads-up display can be driven through it.
class HudStatics {
public:
    HudStatics() {
        PersistManager::SetStore(&store_);
        GameSettings::ResetToInitialValues();
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameTimerController::TIME_ELAPSED = 0.0f;
        GameTimerController::TIME_REMAINING = 0.0f;
    }
    ~HudStatics() {
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameTimerController::TIME_ELAPSED = 0.0f;
        GameTimerController::TIME_REMAINING = 0.0f;
        GameSettings::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }
    HudStatics(const HudStatics&) = delete;
    HudStatics& operator=(const HudStatics&) = delete;

    Engine::MemoryPlayerPrefs& store() { return store_; }

private:
    Engine::MemoryPlayerPrefs store_;
};

/// A real sound manager whose pooled players can be counted: every sound played by name takes a
/// player that then plays the clip, so the players playing a clip are the plays of that sound.
class SoundProbe {
public:
    explicit SoundProbe(TestRuntime& test) {
        GameSettings::SetSoundEnabled(true);
        clips_.push_back(
            std::make_unique<Engine::AudioClip>("TaskCompleted", 8000, 1, std::vector<float>(8000)));
        player_ = std::make_unique<Engine::Prefab>("SoundFx", [](Engine::GameObject& root) {
            root.AddComponent<Engine::AudioSource>();
            root.AddComponent<SoundFx>();
        });
        Engine::GameObject& object = test.CreateObject("SoundManager");
        object.SetActive(false);
        auto& pool = object.AddComponent<ObjectPool>();
        pool.prefab = player_.get();
        manager_ = &object.AddComponent<SoundManager>();
        manager_->sounds = {clips_[0].get()};
        object.SetActive(true);
        test.Step();
    }
    ~SoundProbe() {
        if (SoundManager::Instance == manager_)
            SoundManager::Instance = nullptr;
    }
    SoundProbe(const SoundProbe&) = delete;
    SoundProbe& operator=(const SoundProbe&) = delete;

    /// Players now playing the named clip.
    int Playing(std::string_view clipName) const {
        int count = 0;
        for (auto* source : manager_->gameObject().GetComponentsInChildren<Engine::AudioSource>(true))
            if (source->isPlaying() && source->clip() && source->clip()->name() == clipName)
                ++count;
        return count;
    }

private:
    std::vector<std::unique_ptr<Engine::AudioClip>> clips_;
    std::unique_ptr<Engine::Prefab> player_;
    SoundManager* manager_ = nullptr;
};

}  // namespace Tamberlo::Testing
