#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Animator;
class Sprite;
class SpriteRenderer;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A grazing sheep by the road: it cycles through its pictures at a pace drawn per sheep, and about
/// half of the sheep also play their animation.
class SheepController : public Engine::Behaviour {
public:
    /// Shortest pace drawn on the first frame, seconds.
    static constexpr float kMinSwitchTime = 0.3f;
    /// Longest pace drawn on the first frame, seconds.
    static constexpr float kMaxSwitchTime = 0.5f;

    float switchTime = 0.5f;                                ///< seconds of game time per picture
    std::vector<const Engine::Sprite*> sprites;             ///< the pictures, in showing order
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;      ///< draws the current picture
    Engine::Ref<Engine::Animator> animator;                 ///< authored off; switched on for some sheep
    float deltaTime = 0.0f;                                 ///< seconds of game time since the last picture
    std::int32_t spriteIndex = 0;                           ///< the picture shown next

    /// Draws switchTime from kMinSwitchTime..kMaxSwitchTime and, when a float drawn from 0..10 is
    /// 5 or more, enables the animator.
    void OnStart() override;
    /// Counts the frame's game time and, once switchTime is reached, shows the next picture.
    void OnUpdate() override;
};

}  // namespace Tamberlo
