#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/CachedComponent.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {

class Camera;
class GameObject;
class Transform;

/// Keeps a layer camera in step with the main camera: it moves by `factor` times the main camera's
/// travel from where both started (1 moves with it, 0 stands still), at the same height factor and
/// orthographic size, so a far layer slides slower than the route.
class ParallaxFollower : public Behaviour {
public:
    Camera* target = nullptr;  ///< the main camera
    float factor = 1.0f;       ///< share of the main camera's horizontal travel
    float verticalFactor = 1.0f;  ///< share of its vertical travel

    void OnStart() override;
    void OnLateUpdate() override;

private:
    /// What the last follow read and left behind. While all of it holds, the layer stands where
    /// that follow put it, and following again would write the very same local position.
    struct Followed {
        const Camera* target = nullptr;
        glm::vec3 targetPosition{0.0f};
        float factor = 0.0f;
        float verticalFactor = 0.0f;
        const Transform* parent = nullptr;
        Ref<const GameObject> parentObject;  ///< tells a destroyed parent from a new one at its address
        std::uint64_t parentPoseVersion = 0;  ///< read while the parent's pose was up to date
        glm::vec3 localPosition{0.0f};
        bool valid = false;
    };

    /// The camera on this object.
    Camera* OwnCamera();
    /// True when the layer's pose and everything it follows from are as the last follow left them.
    bool SameAsFollowed(const glm::vec3& targetPosition, const Transform& own) const;
    /// Keeps what this follow read and wrote; own's parent has just been brought up to date.
    void Remember(const glm::vec3& targetPosition, const Transform& own);

    bool anchored_ = false;
    CachedComponent<Camera> camera_;
    float targetStartX_ = 0.0f;
    float targetStartY_ = 0.0f;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
    Followed followed_;
};

}  // namespace Tamberlo::Engine
