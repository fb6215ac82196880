#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameChannels.h"
#include "core/GameSettings.h"
#include "core/MenuScreenChannel.h"
#include "core/MenuScreenType.h"
#include "core/PersistManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "level/ObjectPool.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SoundFx.h"
#include "presentation/SoundManager.h"
#include "support/TestRuntime.h"
#include "ui/menu/MenuController.h"

namespace Tamberlo::Testing {

/// A sound manager with a pool of players and a music player, whose clips are long enough that every
/// sound played in a test is still playing when the test looks: the busy players, in the order the pool
/// made them, tell which sounds were played and in what order.
class MenuSoundProbe {
public:
    /// Seconds every probe clip lasts.
    static constexpr float kClipSeconds = 8.0f;

    MenuSoundProbe(Engine::Runtime& runtime, const std::vector<std::string>& names) : runtime_(runtime) {
        for (const std::string& name : names) clips_.push_back(&Clip(name));
        menuTheme_ = &Clip("MenuTheme");
        player_ = std::make_unique<Engine::Prefab>("SoundPlayer", [](Engine::GameObject& root) {
            root.AddComponent<Engine::AudioSource>();
            root.AddComponent<SoundFx>();
        });
        music_ = std::make_unique<Engine::Prefab>("MusicManager", [this](Engine::GameObject& root) {
            root.SetName(std::string(BackgroundMusic::kObjectName));
            root.AddComponent<Engine::AudioSource>().SetLoop(true);
            root.AddComponent<BackgroundMusic>().menuTheme = menuTheme_;
        });
        manager_ = std::make_unique<Engine::Prefab>("SoundManager", [this](Engine::GameObject& root) {
            auto& pool = root.AddComponent<ObjectPool>();
            pool.prefab = player_.get();
            root.AddComponent<SoundManager>().sounds = clips_;
        });
        music = runtime.Instantiate(*music_).GetComponent<BackgroundMusic>();
        manager = runtime.Instantiate(*manager_).GetComponent<SoundManager>();
    }

    /// Names of the clips playing on the pool's players, in the order the players were made.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        if (!manager) return names;
        for (Engine::Transform* child : manager->transform().children()) {
            if (!child->gameObject().activeSelf()) continue;
            auto* source = child->gameObject().GetComponent<Engine::AudioSource>();
            if (source && source->clip() && source->isPlaying()) names.push_back(source->clip()->name());
        }
        return names;
    }
    /// The music player's audio source.
    Engine::AudioSource* musicSource() const { return music ? music->audioSource : nullptr; }

    SoundManager* manager = nullptr;  ///< the probe's sound manager
    BackgroundMusic* music = nullptr;  ///< the probe's music player

private:
    Engine::AudioClip& Clip(const std::string& name) {
        std::vector<float> samples(static_cast<std::size_t>(kClipSeconds * Engine::AudioClip::kDefaultSampleRate), 0.1f);
        return runtime_.assets().Create<Engine::AudioClip>("probe/" + name, name, Engine::AudioClip::kDefaultSampleRate,
                                                           1, std::move(samples));
    }

    Engine::Runtime& runtime_;
    std::vector<Engine::AudioClip*> clips_;
    Engine::AudioClip* menuTheme_ = nullptr;
    std::unique_ptr<Engine::Prefab> player_;
    std::unique_ptr<Engine::Prefab> music_;
    std::unique_ptr<Engine::Prefab> manager_;
};

/// Records every announcement of the menu-screen channel.
struct MenuScreenRecorder {
    explicit MenuScreenRecorder(MenuScreenChannel& channel) : channel_(channel) {
        channel_.MenuScreenChanged.AddFunction(this, [this](MenuScreenType current, MenuScreenType previous) {
            changes.emplace_back(current, previous);
        });
    }
    ~MenuScreenRecorder() { channel_.MenuScreenChanged.RemoveFunction(this); }
    MenuScreenRecorder(const MenuScreenRecorder&) = delete;
    MenuScreenRecorder& operator=(const MenuScreenRecorder&) = delete;

    std::vector<std::pair<MenuScreenType, MenuScreenType>> changes;  ///< (current, previous), in order

private:
    MenuScreenChannel& channel_;
};

/// A headless runtime over a fresh preference store, with the game's channels, the settings and the
/// menu's screen types at their initial values.
class MenuTestRig : public ::testing::Test {
protected:
    void SetUp() override {
        PersistManager::SetStore(&store);
        GameSettings::ResetToInitialValues();
        MenuController::ResetToInitialValues();
        GameSettings::InitMusicAndSound();
        channels = GameChannels::CreateIn(t.runtime().assets());
    }
    void TearDown() override {
        GameSettings::ResetToInitialValues();
        MenuController::ResetToInitialValues();
        PersistManager::SetStore(nullptr);
    }

    /// An empty object at the root of the active scene, inactive so that components can be wired before
    /// their hooks run (they run when it is activated).
    Engine::GameObject& Inactive(const std::string& name) {
        Engine::GameObject& object = t.CreateObject(name);
        object.SetActive(false);
        return object;
    }

    /// A plain sprite asset for fields that take art.
    const Engine::Sprite* Art(const std::string& name) {
        return &t.runtime().assets().Create<Engine::Sprite>(
            "test/" + name, name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    }

    /// An animator with the bool "Fade_Center", as the menu's fader has.
    Engine::Animator& Fader(Engine::GameObject& object) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddBool(std::string(MenuController::kFadeCenter));
        controller->AddState("Idle", nullptr);
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.SetController(controller);
        return animator;
    }

    /// A menu controller on an inactive object, announcing on the rig's channel and fading with a fader.
    MenuController& Controller(Engine::GameObject& object) {
        auto& controller = object.AddComponent<MenuController>();
        controller._menuScreenChannel = channels.menuScreen;
        controller._menuFaderAnimator = &Fader(object);
        return controller;
    }

    /// True while the controller's fader covers the screen.
    static bool Covered(const MenuController& controller) {
        return controller._menuFaderAnimator->GetBool(MenuController::kFadeCenter);
    }

    Engine::MemoryPlayerPrefs store;
    TestRuntime t;
    GameChannels channels;
};

}  // namespace Tamberlo::Testing
