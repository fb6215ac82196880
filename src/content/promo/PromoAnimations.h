#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Tamberlo::Engine {
class AnimatorController;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The animation state machines of the promo scene.
class PromoAnimations {
public:
    /// Canvas units the wipe panel starts and ends away from the screen, wider than any canvas.
    static constexpr float kWipeDistance = 3200.0f;
    /// Seconds a cover of the fader takes (the promo waits as long before it swaps scenarios).
    static constexpr float kFadeSeconds = 0.5f;

    /// The caption: "Show" (pops in and fades in; the default, so re-enabling replays it) and "Hide"
    /// (fades out and holds), entered by the trigger "AdText_Hide". For an object with a CanvasGroup.
    static std::shared_ptr<const Engine::AnimatorController> Caption();
    /// The cassette screen: "Show" (closes in from beyond the screen edges and fades in) and "Hide",
    /// entered by the trigger "Cassette_Hide". For an object with a CanvasGroup.
    static std::shared_ptr<const Engine::AnimatorController> Cassette();
    /// The fader: the bool "Fade_Center" fades the child "Center" in and out; "Fade_Right" slides
    /// the child "Wipe" in from the right and on out to the left; "Fade" the same from the left.
    static std::shared_ptr<const Engine::AnimatorController> Fader();
    /// One pass that pops each named child in turn, starting firstDelay seconds in and stagger
    /// seconds apart (scale 0 to a small overshoot to 1).
    static std::shared_ptr<const Engine::AnimatorController> PopInTurn(const std::vector<std::string>& paths,
                                                                       float firstDelay, float stagger);
    /// A picture of the montage: grows from 0.8 and fades in over 0.3 s. For an object with a CanvasGroup.
    static std::shared_ptr<const Engine::AnimatorController> PictureIn();
    /// A slow looping swell, for the logo.
    static std::shared_ptr<const Engine::AnimatorController> Breathe(float scale);
    /// Two children shown in turn, for a flashing light bar: each lit for half of period seconds.
    static std::shared_ptr<const Engine::AnimatorController> Flash(const std::string& first, const std::string& second,
                                                                   float period);
    /// A child resting at rest (local position, metres) that hops up by height metres at each of the
    /// given times (seconds after the start).
    static std::shared_ptr<const Engine::AnimatorController> Hops(const std::string& path, glm::vec3 rest,
                                                                  float height, const std::vector<float>& times);
};

}  // namespace Tamberlo
