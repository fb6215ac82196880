/*
 * Builds the keyframe clips and state machines for the promo's caption, cassette screen, fader,
 * pictures and small looping or one-shot effects. Each factory follows the same path: it fills
 * clips with timed keys, adds them as states to a new controller, links the states where there is
 * more than one, and returns the controller as shared and const. Nothing is kept between calls.
 * The clips reach their targets by child path, and the transitions react to parameters by name, so
 * both sets of strings must match the animated objects and the code that drives them.
 */
#include "content/promo/PromoAnimations.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace Tamberlo {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorController;

// White like kOpaque, so a blend between the two changes only alpha and never tints the picture.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr glm::vec4 kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec3 kOne{1.0f, 1.0f, 1.0f};

// Z stays 1, so even Uniform(0) collapses only the width and height.
glm::vec3 Uniform(float scale) { return {scale, scale, 1.0f}; }

}  // namespace

// Opacity is complete at 0.2 s, just before the scale peaks at 1.06, so the overshoot is seen at
// full strength. "Hide" begins at the opaque, full-size pose where "Show" ends, which avoids a
// jump when the trigger comes after 0.35 s.
std::shared_ptr<const AnimatorController> PromoAnimations::Caption() {
    auto show = std::make_shared<AnimationClip>("Show", 0.35f);
    show->AddColorKey("", 0.0f, kClear);
    show->AddColorKey("", 0.2f, kOpaque);
    show->AddLocalScaleKey("", 0.0f, Uniform(0.7f));
    show->AddLocalScaleKey("", 0.22f, Uniform(1.06f));
    show->AddLocalScaleKey("", 0.35f, kOne);
    auto hide = std::make_shared<AnimationClip>("Hide", 0.3f);
    hide->AddColorKey("", 0.0f, kOpaque);
    hide->AddColorKey("", 0.3f, kClear);
    hide->AddLocalScaleKey("", 0.0f, kOne);
    hide->AddLocalScaleKey("", 0.3f, Uniform(0.92f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("AdText_Hide");
    controller->AddState("Show", show);
    controller->AddState("Hide", hide);
    controller->AddTransition("Show", "Hide").WhenTrigger("AdText_Hide");
    return controller;
}

// The scale approaches from above, so its overshoot goes below 1: 1.3, then 0.985 at 0.45 s, then
// 1. "Hide" runs back out to 1.3 while fading.
std::shared_ptr<const AnimatorController> PromoAnimations::Cassette() {
    auto show = std::make_shared<AnimationClip>("Show", 0.6f);
    show->AddColorKey("", 0.0f, kClear);
    show->AddColorKey("", 0.25f, kOpaque);
    show->AddLocalScaleKey("", 0.0f, Uniform(1.3f));
    show->AddLocalScaleKey("", 0.45f, Uniform(0.985f));
    show->AddLocalScaleKey("", 0.6f, kOne);
    auto hide = std::make_shared<AnimationClip>("Hide", 0.4f);
    hide->AddColorKey("", 0.0f, kOpaque);
    hide->AddColorKey("", 0.4f, kClear);
    hide->AddLocalScaleKey("", 0.0f, kOne);
    hide->AddLocalScaleKey("", 0.4f, Uniform(1.3f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Cassette_Hide");
    controller->AddState("Show", show);
    controller->AddState("Hide", hide);
    controller->AddTransition("Show", "Hide").WhenTrigger("Cassette_Hide");
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::Fader() {
    const glm::vec4 cover{1.0f, 1.0f, 1.0f, 1.0f};
    // Zero-length resting pose that keys both "Center" and "Wipe", so the screen is uncovered
    // whichever kind of fade led here. It also returns the panel to +kWipeDistance after a wipe
    // has left it at either side.
    auto clear = std::make_shared<AnimationClip>("Clear", 0.0f);
    clear->AddColorKey("Center", 0.0f, kClear);
    clear->AddLocalPositionKey("Wipe", 0.0f, {kWipeDistance, 0.0f, 0.0f});

    auto centerCover = std::make_shared<AnimationClip>("CenterCover", kFadeSeconds);
    centerCover->AddColorKey("Center", 0.0f, kClear);
    centerCover->AddColorKey("Center", kFadeSeconds, cover);
    // The logo keeps growing in one direction through both halves, 0.6 to 1 while covering and 1
    // to 1.4 while uncovering. The size left at the end doesn't show, because "Center" is
    // transparent by then.
    centerCover->AddLocalScaleKey("Center/Logo", 0.0f, Uniform(0.6f));
    centerCover->AddLocalScaleKey("Center/Logo", kFadeSeconds, kOne);
    auto centerUncover = std::make_shared<AnimationClip>("CenterUncover", kFadeSeconds);
    centerUncover->AddColorKey("Center", 0.0f, cover);
    centerUncover->AddColorKey("Center", kFadeSeconds, kClear);
    centerUncover->AddLocalScaleKey("Center/Logo", 0.0f, kOne);
    centerUncover->AddLocalScaleKey("Center/Logo", kFadeSeconds, Uniform(1.4f));

    // Moves the panel along x from one offset to another, where 0 covers the screen. From the
    // right it goes 3200 to 0 and then 0 to -3200; from the left the signs are swapped.
    // "LeftCover" starts on the side opposite to the resting pose, a jump that happens off screen.
    auto wipe = [](const char* name, float from, float to) {
        auto clip = std::make_shared<AnimationClip>(name, kFadeSeconds);
        clip->AddLocalPositionKey("Wipe", 0.0f, {from, 0.0f, 0.0f});
        clip->AddLocalPositionKey("Wipe", kFadeSeconds, {to, 0.0f, 0.0f});
        return clip;
    };

    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Fade_Center");
    controller->AddBool("Fade");
    controller->AddBool("Fade_Right");
    controller->AddState("Clear", clear);
    controller->AddState("CenterCover", centerCover);
    controller->AddState("CenterUncover", centerUncover);
    controller->AddState("RightCover", wipe("RightCover", kWipeDistance, 0.0f));
    controller->AddState("RightUncover", wipe("RightUncover", 0.0f, -kWipeDistance));
    controller->AddState("LeftCover", wipe("LeftCover", -kWipeDistance, 0.0f));
    controller->AddState("LeftUncover", wipe("LeftUncover", 0.0f, kWipeDistance));

    struct Cover {
        const char* parameter;
        const char* covering;
        const char* uncovering;
    };
    for (const Cover& kind : {Cover{"Fade_Center", "CenterCover", "CenterUncover"},
                              Cover{"Fade_Right", "RightCover", "RightUncover"},
                              Cover{"Fade", "LeftCover", "LeftUncover"}}) {
        controller->AddTransition("Clear", kind.covering).WhenBool(kind.parameter, true);
        // This tests only the bool, not the end of the covering clip, so the bool has to stay true
        // for kFadeSeconds if the screen is to be fully covered before it opens again.
        controller->AddTransition(kind.covering, kind.uncovering).WhenBool(kind.parameter, false);
        // The only way out of an uncovering state, so a new fade can start only once "Clear" is
        // reached again.
        controller->AddTransition(kind.uncovering, "Clear").WhenClipEnds();
    }
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::PopInTurn(const std::vector<std::string>& paths,
                                                                      float firstDelay, float stagger) {
    // Start time of the last pop. The empty check keeps the unsigned size() - 1 from wrapping
    // round to a huge number. Three paths with firstDelay 0.5 and stagger 0.2 give 0.9, and so a
    // clip of 1.2 s.
    const float last = firstDelay + stagger * static_cast<float>(paths.empty() ? 0 : paths.size() - 1);
    auto clip = std::make_shared<AnimationClip>("PopIn", last + 0.3f);
    float start = firstDelay;
    for (const std::string& path : paths) {
        clip->AddLocalScaleKey(path, 0.0f, Uniform(0.0f));
        // Holds the child at zero until its turn; without this second key it would grow slowly
        // from time 0.
        clip->AddLocalScaleKey(path, start, Uniform(0.0f));
        clip->AddLocalScaleKey(path, start + 0.18f, Uniform(1.12f));
        // The pop takes 0.3 s, the same amount added to the clip's length, so the last child
        // settles exactly at the end.
        clip->AddLocalScaleKey(path, start + 0.3f, kOne);
        start += stagger;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("PopIn", clip);
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::PictureIn() {
    auto clip = std::make_shared<AnimationClip>("PictureIn", 0.3f);
    clip->AddColorKey("", 0.0f, kClear);
    clip->AddColorKey("", 0.2f, kOpaque);
    clip->AddLocalScaleKey("", 0.0f, Uniform(0.8f));
    clip->AddLocalScaleKey("", 0.2f, Uniform(1.04f));
    clip->AddLocalScaleKey("", 0.3f, kOne);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("PictureIn", clip);
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::Breathe(float scale) {
    auto clip = std::make_shared<AnimationClip>("Breathe", 1.6f, true);
    clip->AddLocalScaleKey("", 0.0f, Uniform(scale));
    clip->AddLocalScaleKey("", 0.8f, Uniform(scale * 1.05f));
    // Equal to the first key, so the loop closes without a jump. A scale of 1.2 swells to 1.26 at
    // 0.8 s and returns.
    clip->AddLocalScaleKey("", 1.6f, Uniform(scale));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Breathe", clip);
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::Flash(const std::string& first, const std::string& second,
                                                                 float period) {
    auto clip = std::make_shared<AnimationClip>("Flash", period, true);
    clip->AddActiveKey(first, 0.0f, true);
    clip->AddActiveKey(second, 0.0f, false);
    // Both children switch at the same moment, so exactly one is lit: with a period of 0.4, first
    // until 0.2 s and then second.
    clip->AddActiveKey(first, period * 0.5f, false);
    clip->AddActiveKey(second, period * 0.5f, true);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Flash", clip);
    return controller;
}

std::shared_ptr<const AnimatorController> PromoAnimations::Hops(const std::string& path, glm::vec3 rest, float height,
                                                                const std::vector<float>& times) {
    // Uses the largest time, not the last element, so the order of the list doesn't affect the
    // length. Each hop lands 0.35 s after its time, which leaves 0.15 s of rest after the latest
    // one.
    const float end = times.empty() ? 0.0f : *std::max_element(times.begin(), times.end()) + 0.5f;
    auto clip = std::make_shared<AnimationClip>("Hops", end);
    clip->AddLocalPositionKey(path, 0.0f, rest);
    for (float at : times) {
        // Pins the child at rest just before takeoff, so it doesn't drift upward from the previous
        // landing; the clamp keeps an early hop from getting a negative key time. A time of 1.0
        // gives rest at 0.95, the top at 1.15 and landing at 1.35. Times at least 0.4 s apart keep
        // the keys of neighbouring hops from interleaving.
        const float start = std::max(0.0f, at - 0.05f);
        clip->AddLocalPositionKey(path, start, rest);
        clip->AddLocalPositionKey(path, at + 0.15f, rest + glm::vec3(0.0f, height, 0.0f));
        clip->AddLocalPositionKey(path, at + 0.35f, rest);
        clip->AddRotationZKey(path, start, 0.0f);
        clip->AddRotationZKey(path, at + 0.15f, 12.0f);
        clip->AddRotationZKey(path, at + 0.35f, 0.0f);
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Hops", clip);
    return controller;
}

}  // namespace Tamberlo
