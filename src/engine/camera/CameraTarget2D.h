#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

class CameraRig2D;

/// One object a CameraRig2D follows, with its weights on the camera's x and y, an offset added to
/// its position, and a transition time for changes of weight. Owned by the rig; a caller that keeps
/// one beyond the current frame holds a Ref<CameraTarget2D>, which reads null once the rig drops it.
class CameraTarget2D : public Object {
public:
    /// A target following transform's object, its influences starting at 0 and moving to the given
    /// ones over durationSeconds (0: at once).
    CameraTarget2D(Transform& transform, float horizontalInfluence, float verticalInfluence,
                   float durationSeconds, glm::vec2 offset)
        : target_(&transform.gameObject()), offset_(offset), duration_(Sanitize(durationSeconds)) {
        AdjustInfluence(horizontalInfluence, verticalInfluence, duration_);
    }

    /// The followed transform, null once its object is destroyed.
    Transform* targetTransform() const {
        GameObject* object = target_.get();
        return object ? &object->transform() : nullptr;
    }
    /// Current weight on the camera's x (mid-transition values included).
    float horizontalInfluence() const { return horizontal_.current; }
    /// Current weight on the camera's y.
    float verticalInfluence() const { return vertical_.current; }
    /// Added to the target's world x and y before weighting, in world units.
    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset) { offset_ = offset; }
    /// Seconds over which influence changes are blended by default.
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = Sanitize(seconds); }

    /// Moves both influences (negative or non-finite taken as 0) from their current values to the
    /// given ones, linearly over durationSeconds (0: at once).
    void AdjustInfluence(float horizontalInfluence, float verticalInfluence, float durationSeconds) {
        const float seconds = Sanitize(durationSeconds);
        horizontal_.Retarget(Sanitize(horizontalInfluence), seconds);
        vertical_.Retarget(Sanitize(verticalInfluence), seconds);
    }
    /// True while an influence change is under way.
    bool transitioning() const { return horizontal_.remaining > 0.0f || vertical_.remaining > 0.0f; }

private:
    friend class CameraRig2D;

    static constexpr float kSliverSeconds = 1e-5f;

    /// One influence and its linear move toward a goal.
    struct Blend {
        float current = 0.0f;
        float goal = 0.0f;
        float remaining = 0.0f;  ///< seconds left of the move

        void Retarget(float newGoal, float seconds) {
            goal = newGoal;
            remaining = seconds;
            if (seconds <= 0.0f)
                current = newGoal;
        }
        void Advance(float seconds) {
            if (remaining <= 0.0f || seconds <= 0.0f)
                return;
            // Frame times rarely add up exactly to the duration; a sliver left over would keep
            // the change "under way" for one more frame.
            if (seconds >= remaining - kSliverSeconds) {
                current = goal;
                remaining = 0.0f;
                return;
            }
            current += (goal - current) * (seconds / remaining);
            remaining -= seconds;
        }
    };

    static float Sanitize(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

    void Advance(float seconds) {
        horizontal_.Advance(seconds);
        vertical_.Advance(seconds);
    }

    Ref<GameObject> target_;
    glm::vec2 offset_;
    float duration_;
    Blend horizontal_;
    Blend vertical_;
    bool removing_ = false;         ///< dropped once its influences reach 0
    bool hasLastPosition_ = false;  ///< lastPosition_ holds a position from an earlier frame
    glm::vec2 lastPosition_{0.0f};  ///< world x, y at the previous follow, for the speed estimate
};

}  // namespace Tamberlo::Engine
