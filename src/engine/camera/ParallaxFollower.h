#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/CachedComponent.h"

namespace Tamberlo::Engine {

class Camera;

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
    /// The camera on this object.
    Camera* OwnCamera();

    bool anchored_ = false;
    CachedComponent<Camera> camera_;
    float targetStartX_ = 0.0f;
    float targetStartY_ = 0.0f;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
};

}  // namespace Tamberlo::Engine
