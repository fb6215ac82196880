#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Routine;
}

namespace Tamberlo {

/// Lives in the persistent scene for the whole run: performs the start-up settings, loads the first
/// content scene and switches between content scenes behind a full-screen fader.
class SceneController : public Engine::Behaviour {
public:
    /// The one scene controller; null before creation and after destruction.
    static SceneController* Instance() { return instance_; }

    /// Name of the content scene most recently requested.
    const std::string& CurrentSceneName() const { return currentSceneName_; }
    /// Callers set the target here just before asking for a switch.
    void SetCurrentSceneName(std::string name) { currentSceneName_ = std::move(name); }

    float fadeDuration = 0.5f;   ///< seconds of real time per fade
    bool isFading = false;       ///< a fade is in progress
    float faderAlpha = 0.0f;     ///< the fader's opacity: 1 covers the screen, 0 uncovers it
    bool blocksRaycasts = false; ///< touches are blocked by the fader

    /// Switches to another content scene (fade out, unload, load, music, fade in); ignored while fading.
    void FadeAndLoadScene(const std::string& sceneName, bool pauseMusic);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// Fades the fader to finalAlpha over customFadeDuration seconds of real time.
    Engine::Routine Fade(float finalAlpha, float customFadeDuration);
    /// Loads a scene additively and makes it the active scene.
    Engine::Routine LoadSceneAndSetActive(std::string sceneName);

private:
    Engine::Routine StartUp();
    Engine::Routine FadeAndSwitchScenes(std::string sceneName, bool pauseMusic);
    void BlocksRaycasts(bool blockRaycasts) { blocksRaycasts = blockRaycasts; }

    static SceneController* instance_;
    std::string currentSceneName_;
};

}  // namespace Tamberlo
