/*
 * Moves the game between content scenes with coroutines that wait frame by frame. StartUp and
 * FadeAndSwitchScenes both await LoadSceneAndSetActive, and a switch puts it between two runs of
 * Fade so that unloading and loading happen behind an opaque fader. FadeAndLoadScene starts that
 * chain and returns before it is done, so a caller cannot expect the new scene to be there yet.
 */
#include "shell/SceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/GameSettings.h"
#include "presentation/BackgroundMusic.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"

namespace Tamberlo {

SceneController* SceneController::instance_ = nullptr;

namespace {

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value, about 0.000001 near 1. Its lower bound stays
    // above zero, so 0 against 0 passes the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void SceneController::OnCreate() {
    instance_ = this;
    GameSettings::InitMusicAndSound();
    GameSettings::InitGeneralSet();
}

void SceneController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void SceneController::OnStart() { StartRoutine(StartUp()); }

Engine::Routine SceneController::StartUp() {
    faderAlpha = 1.0f;
    BlocksRaycasts(true);
    currentSceneName_ = "AdScene";
    co_await LoadSceneAndSetActive("AdScene");
    // Started but not awaited, so touches are freed and the menu theme begins while the screen is
    // still clearing.
    StartRoutine(Fade(0.0f, fadeDuration));
    BlocksRaycasts(false);
    if (BackgroundMusic::Instance) BackgroundMusic::Instance->PlayMenuTheme();
}

void SceneController::FadeAndLoadScene(const std::string& sceneName, bool pauseMusic) {
    if (isFading) return;
    StartRoutine(FadeAndSwitchScenes(sceneName, pauseMusic));
}

// Takes the name by value because the coroutine outlives the call; a reference could dangle after
// the first wait.
Engine::Routine SceneController::FadeAndSwitchScenes(std::string sceneName, bool pauseMusic) {
    if (pauseMusic && BackgroundMusic::Instance) BackgroundMusic::Instance->PauseMusic();
    BlocksRaycasts(true);
    co_await Fade(1.0f, fadeDuration);
    auto& scenes = runtime().scenes();
    Engine::Scene& active = scenes.GetActiveScene();
    // The persistent scene stays loaded, as this controller lives there and must finish the
    // routine.
    if (&active != &scenes.persistentScene()) {
        auto unload = scenes.UnloadSceneAsync(active);
        // No capturing lambda inside the co_await: GCC 12 destroys such a temporary twice when the
        // routine resumes, freeing the operation it holds.
        while (unload && !unload->isDone()) co_await Engine::Wait::NextFrame();
    }
    co_await LoadSceneAndSetActive(sceneName);
    if (BackgroundMusic* music = BackgroundMusic::Instance) {
        if (sceneName == "AdScene" || sceneName == "MenuScene") {
            music->PlayMenuTheme();
        } else if (sceneName == "GameScene") {
            music->PlayGameTheme();
        }
    }
    co_await Fade(0.0f, fadeDuration);
    BlocksRaycasts(false);
}

Engine::Routine SceneController::Fade(float finalAlpha, float customFadeDuration) {
    isFading = true;
    // Speed comes from the distance left: 1 to 0 in 0.5 s gives 2 per second, so a 0.1 s frame
    // moves alpha by 0.2.
    const float speed = customFadeDuration > 0.0f ? std::fabs(faderAlpha - finalAlpha) / customFadeDuration
                                                  : std::numeric_limits<float>::infinity();
    while (!Approximately(faderAlpha, finalAlpha)) {
        const float step = speed * time().unscaledDeltaTime();
        if (faderAlpha < finalAlpha) {
            faderAlpha = std::min(finalAlpha, faderAlpha + step);
        } else {
            faderAlpha = std::max(finalAlpha, faderAlpha - step);
        }
        co_await Engine::Wait::NextFrame();
    }
    isFading = false;
}

Engine::Routine SceneController::LoadSceneAndSetActive(std::string sceneName) {
    auto& scenes = runtime().scenes();
    auto load = scenes.LoadSceneAsync(sceneName);
    if (!load) co_return;
    while (!load->isDone()) co_await Engine::Wait::NextFrame();
    // Takes the last scene in the list as the one just loaded.
    Engine::Scene* newest = scenes.GetSceneAt(scenes.sceneCount() - 1);
    if (newest) scenes.SetActiveScene(*newest);
}

}  // namespace Tamberlo
