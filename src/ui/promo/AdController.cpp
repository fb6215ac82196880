/*
 * Runs a timed sequence of captioned scenes and then loads the menu. OnCreate puts the objects in
 * their opening state, and OnStart picks either the presentation or a short wait. Both routes and
 * the skip button meet in Leave, which acts once thanks to leaving_ and waits for the scene
 * controller to be free before GoToMenu runs. The sound switch in GameSettings is shared state:
 * each cue turns it on for its call and leaves it off, and GoToMenu leaves it on.
 */
#include "ui/promo/AdController.h"

#include "core/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Label.h"
#include "presentation/SoundManager.h"
#include "shell/SceneController.h"

namespace Tamberlo {

// The hashes are computed once during static initialisation. The names are constexpr, so they are
// ready by then regardless of the order in which source files are initialised.
const std::int32_t AdController::_cassetteHide = Engine::Animator::StringToHash(kCassetteHide);
const std::int32_t AdController::_adTextHide = Engine::Animator::StringToHash(kAdTextHide);
const std::int32_t AdController::_fadeCenter = Engine::Animator::StringToHash(kFadeCenter);
const std::int32_t AdController::_fadeLeft = Engine::Animator::StringToHash(kFadeLeft);
const std::int32_t AdController::_fadeRight = Engine::Animator::StringToHash(kFadeRight);

void AdController::SetActive(Engine::GameObject* object, bool active) {
    // A link left empty is passed over, so a scene that lacks some of the objects still keeps the
    // timing of the sequence.
    if (object) object->SetActive(active);
}

void AdController::OnCreate() {
    SetActive(_skipButton, false);
    SetActive(_cassetteScreen, false);
    SetActive(_adTextObject, false);
    SetActive(scenario_01_gameLogo, true);
    SetActive(scenario_02_yellowstone, false);
    SetActive(scenario_02_arizona, false);
    SetActive(scenario_02_paris, false);
    SetActive(scenario_02_miami, false);
    SetActive(scenario_03_Cars, false);
    SetActive(scenario_04_Environment, false);
}

void AdController::OnStart() {
    // The count is read before Presentation raises it: a stored 5 still plays the promo, a stored
    // 6 takes the short wait.
    if (GameSettings::GetViewAdCount() > kMaxViews) {
        StartRoutine(MenuAfterDelay());
    } else {
        StartRoutine(Presentation());
    }
}

Engine::Routine AdController::MenuAfterDelay() {
    co_await Engine::Wait::Seconds(kSkippedPromoDelay);
    Leave();
}

void AdController::Skip() {
    // Once leaving has begun, a further press must not reach StopAllRoutines, which would also
    // stop LeaveForMenu and with it the way to the menu.
    if (leaving_) return;
    // The routines are stopped before Leave, not after it, because Leave starts a new one that has
    // to survive.
    StopAllRoutines();
    Leave();
}

void AdController::Leave() {
    if (leaving_) return;
    leaving_ = true;
    StartRoutine(LeaveForMenu());
}

// The scene controller drops a request made while it fades; waiting for the fade to end keeps a skip
// pressed then from leaving the player in a promo that no longer runs.
Engine::Routine AdController::LeaveForMenu() {
    // The instance is looked up again each frame, so a controller that is missing or goes away
    // ends the wait instead of being dereferenced; GoToMenu then deals with the null.
    while (SceneController::Instance() && SceneController::Instance()->isFading)
        co_await Engine::Wait::NextFrame();
    GoToMenu();
}

void AdController::GoToMenu() {
    // This comes before the null check, so the switch is on even when the menu cannot be loaded.
    GameSettings::SetSoundEnabled(true);
    SceneController* scenes = SceneController::Instance();
    if (!scenes) {
        Engine::Log::Error("AdController: no scene controller; the menu cannot be loaded");
        return;
    }
    scenes->SetCurrentSceneName(kMenuSceneName);
    scenes->FadeAndLoadScene(kMenuSceneName, false);
}

void AdController::ShowSkip() { SetActive(_skipButton, true); }

void AdController::ShowCassette() { SetActive(_cassetteScreen, true); }

void AdController::HideCassette() {
    if (_cassetteAnimator) _cassetteAnimator->SetTrigger(_cassetteHide);
}

void AdController::SetText(const std::string& text) {
    if (_adText) _adText->SetText(text);
}

void AdController::ShowText() {
    SetActive(_adTextObject, false);
    SetActive(_adTextObject, true);
}

void AdController::HideText() {
    if (_adTextAnimator) _adTextAnimator->SetTrigger(_adTextHide);
}

void AdController::DisableText() { SetActive(_adTextObject, false); }

void AdController::PlaySound(const std::string& soundName) {
    // The switch is on only around the call and off afterwards, whatever it was before, so each
    // cue has to turn it on for itself.
    GameSettings::SetSoundEnabled(true);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(soundName, false);
    GameSettings::SetSoundEnabled(false);
}

void AdController::PlayDamageSound() {
    GameSettings::SetSoundEnabled(true);
    if (SoundManager::Instance) SoundManager::Instance->PlayDamageSound();
    GameSettings::SetSoundEnabled(false);
}

void AdController::Fade(std::int32_t id, bool on) {
    if (_menuFaderAnimator) _menuFaderAnimator->SetBool(id, on);
}

void AdController::Caption(std::string_view term) {
    // The text is set before the caption object is switched on again, so the caption reappears
    // with its new words.
    SetText(Engine::Localization::Of(runtime()).Translate(term));
    ShowText();
}

Engine::Routine AdController::Presentation() {
    GameSettings::SetSoundEnabled(_soundSaved);
    if (!GameSettings::SoundEnabled()) GameSettings::SetSoundEnabled(false);
    // The view is counted at the start, so a promo that is skipped halfway counts as well.
    GameSettings::IncrementAdViewCount();
    co_await Engine::Wait::Seconds(_startTime);

    ShowCassette();
    co_await Engine::Wait::Seconds(1.0f);

    Caption("ad_welcome");
    ShowSkip();
    co_await Engine::Wait::Seconds(1.0f);

    // Each change of scenario follows this pattern: raise a fader bool, wait half a second, swap
    // the caption and the objects, wait another half second, then lower the bool. The swap has to
    // stay between the two waits to be hidden by the fader. With the default _startTime of 0.2,
    // this first fade begins after about 2.2 s, the swap comes at 2.7 s and the bool falls at 3.2
    // s.
    Fade(_fadeCenter, true);
    HideText();
    co_await _waitFade;
    Caption("ad_collect");
    SetActive(scenario_01_gameLogo, false);
    SetActive(scenario_02_yellowstone, true);
    co_await _waitFade;
    Fade(_fadeCenter, false);
    co_await Engine::Wait::Seconds(1.5f);
    PlaySound("Wow");
    co_await Engine::Wait::Seconds(1.3f);

    // The bool raised here must be the one lowered after the swap; lowering another would leave
    // this one set in the animator.
    Fade(_fadeRight, true);
    HideText();
    co_await _waitFade;
    Caption("ad_obstacles");
    SetActive(scenario_02_yellowstone, false);
    SetActive(scenario_02_arizona, true);
    co_await _waitFade;
    Fade(_fadeRight, false);
    co_await Engine::Wait::Seconds(1.5f);
    PlayDamageSound();
    co_await Engine::Wait::Seconds(1.1f);

    Fade(_fadeRight, true);
    HideText();
    co_await _waitFade;
    Caption("ad_deliver");
    SetActive(scenario_02_arizona, false);
    SetActive(scenario_02_paris, true);
    co_await _waitFade;
    Fade(_fadeRight, false);
    co_await Engine::Wait::Seconds(1.0f);
    PlaySound("Pig");
    co_await Engine::Wait::Seconds(1.0f);
    PlaySound("Pig");
    co_await Engine::Wait::Seconds(1.2f);

    Fade(_fadeRight, true);
    HideText();
    co_await _waitFade;
    Caption("ad_police");
    SetActive(scenario_02_paris, false);
    SetActive(scenario_02_miami, true);
    co_await _waitFade;
    Fade(_fadeRight, false);
    co_await Engine::Wait::Seconds(2.0f);
    PlaySound("PoliceSiren");
    co_await Engine::Wait::Seconds(1.4f);

    Fade(_fadeCenter, true);
    HideText();
    co_await _waitFade;
    Caption("ad_vehicles");
    SetActive(scenario_02_miami, false);
    SetActive(scenario_03_Cars, true);
    co_await _waitFade;
    Fade(_fadeCenter, false);
    co_await Engine::Wait::Seconds(5.0f);

    Fade(_fadeCenter, true);
    HideText();
    co_await _waitFade;
    Caption("ad_explore");
    SetActive(scenario_03_Cars, false);
    SetActive(scenario_04_Environment, true);
    co_await _waitFade;
    Fade(_fadeCenter, false);
    // The montage switches on one picture and switches off one quarter at a time, 0, 0.4, 0.8 and
    // 1.2 s after the fader bool falls. The last wait holds the full set for 1.1 s.
    SetActive(_env_Yellowstone, true);
    SetActive(_env_UL, false);
    co_await Engine::Wait::Seconds(0.4f);
    SetActive(_env_Miami, true);
    SetActive(_env_LR, false);
    co_await Engine::Wait::Seconds(0.4f);
    SetActive(_env_Arizona, true);
    SetActive(_env_UR, false);
    co_await Engine::Wait::Seconds(0.4f);
    SetActive(_env_Paris, true);
    SetActive(_env_LL, false);
    co_await Engine::Wait::Seconds(1.1f);

    GameSettings::SetSoundEnabled(_soundSaved);
    Leave();
}

}  // namespace Tamberlo
