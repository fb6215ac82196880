#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Wait.h"

namespace Tamberlo::Engine {
class Animator;
class GameObject;
class Label;
class Routine;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Plays the timed promo of "AdScene" on the first launches (the logo, one scenario per episode, the
/// vehicles and the environment montage, each with a caption and a few sound cues) and then leads to
/// "MenuScene"; once the promo has been seen often enough the scene only waits a second.
class AdController : public Engine::Behaviour {
public:
    /// Name of the cassette screen's hiding trigger.
    static constexpr std::string_view kCassetteHide = "Cassette_Hide";
    /// Name of the caption's hiding trigger.
    static constexpr std::string_view kAdTextHide = "AdText_Hide";
    /// Name of the fader's bool that covers from the centre.
    static constexpr std::string_view kFadeCenter = "Fade_Center";
    /// Name of the fader's bool that wipes from the left (the presentation does not use it).
    static constexpr std::string_view kFadeLeft = "Fade";
    /// Name of the fader's bool that wipes from the right.
    static constexpr std::string_view kFadeRight = "Fade_Right";
    /// The scene the promo leads to.
    static constexpr const char* kMenuSceneName = "MenuScene";
    /// Promo starts after which the presentation is no longer played.
    static constexpr int kMaxViews = 5;
    /// Seconds of game time the scene waits before the menu once the promo is no longer played.
    static constexpr float kSkippedPromoDelay = 1.0f;

    float _startTime = 0.2f;                         ///< seconds before the cassette screen is shown
    Engine::GameObject* _skipButton = nullptr;       ///< the skip button
    Engine::GameObject* _cassetteScreen = nullptr;   ///< the screen that frames the presentation
    Engine::Animator* _cassetteAnimator = nullptr;   ///< the cassette screen's animations
    Engine::GameObject* _adTextObject = nullptr;     ///< the caption object
    Engine::Label* _adText = nullptr;                ///< the caption text
    Engine::Animator* _adTextAnimator = nullptr;     ///< the caption's animations
    Engine::Animator* _menuFaderAnimator = nullptr;  ///< the fader covering the changes of scenario
    Engine::Wait::Condition _waitFade = Engine::Wait::Seconds(0.5f);  ///< the fade wait, seconds of game time
    Engine::GameObject* scenario_01_gameLogo = nullptr;     ///< scenario 1: the game's logo
    Engine::GameObject* scenario_02_yellowstone = nullptr;  ///< scenario 2 of episode E01
    Engine::GameObject* scenario_02_arizona = nullptr;      ///< scenario 2 of episode E02
    Engine::GameObject* scenario_02_paris = nullptr;        ///< scenario 2 of episode E03
    Engine::GameObject* scenario_02_miami = nullptr;        ///< scenario 2 of episode E04
    Engine::GameObject* scenario_03_Cars = nullptr;         ///< scenario 3: the vehicles
    Engine::GameObject* scenario_04_Environment = nullptr;  ///< scenario 4: the environment montage
    Engine::GameObject* _env_Yellowstone = nullptr;         ///< montage picture of E01
    Engine::GameObject* _env_Arizona = nullptr;             ///< montage picture of E02
    Engine::GameObject* _env_Paris = nullptr;               ///< montage picture of E03
    Engine::GameObject* _env_Miami = nullptr;               ///< montage picture of E04
    Engine::GameObject* _env_UL = nullptr;  ///< upper-left quarter, switched off as its picture comes on
    Engine::GameObject* _env_UR = nullptr;  ///< upper-right quarter
    Engine::GameObject* _env_LL = nullptr;  ///< lower-left quarter
    Engine::GameObject* _env_LR = nullptr;  ///< lower-right quarter
    bool _soundSaved = false;  ///< the sound switch set at the start and at the end of the presentation

    /// Stops the presentation and goes to the menu (the skip button).
    void Skip();
    /// Shows the skip button.
    void ShowSkip();
    /// Shows the cassette screen.
    void ShowCassette();
    /// Sets the cassette screen's hiding trigger.
    void HideCassette();
    /// Sets the caption text.
    void SetText(const std::string& text);
    /// Shows the caption again from the start of its appearing animation.
    void ShowText();
    /// Sets the caption's hiding trigger.
    void HideText();
    /// Hides the caption object.
    void DisableText();
    /// Turns the stored sound switch on and asks the scene controller to fade to the menu, keeping the
    /// music playing.
    static void GoToMenu();
    /// Plays a sound of the sound manager by name, with the sound switch on just for the cue.
    void PlaySound(const std::string& soundName);
    /// Plays the sound manager's damage sound, with the sound switch on just for the cue.
    void PlayDamageSound();

    /// True once the scene has asked for the menu.
    bool leaving() const { return leaving_; }

    /// Hides the skip button, the cassette screen and the caption; shows only the logo scenario.
    void OnCreate() override;
    /// Starts the presentation, or the short wait once the promo has been seen often enough.
    void OnStart() override;

private:
    static const std::int32_t _cassetteHide;
    static const std::int32_t _adTextHide;
    static const std::int32_t _fadeCenter;
    static const std::int32_t _fadeLeft;
    static const std::int32_t _fadeRight;

    Engine::Routine Presentation();
    Engine::Routine MenuAfterDelay();
    Engine::Routine LeaveForMenu();
    void Leave();
    void Fade(std::int32_t id, bool on);
    void Caption(std::string_view term);
    static void SetActive(Engine::GameObject* object, bool active);

    bool leaving_ = false;
};

}  // namespace Tamberlo
