#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Camera;
}

namespace Tamberlo {

/// Knows the camera that draws each parallax layer, so that every tile can measure its own layer's view.
class ParallaxCameraController : public Engine::Behaviour {
public:
    /// The registered controller; null when none is alive.
    static ParallaxCameraController* Instance;

    Engine::Camera* parallaxCameraLayer00 = nullptr;  ///< camera of "Layer_00"
    Engine::Camera* parallaxCameraLayer01 = nullptr;  ///< camera of "Layer_01"
    Engine::Camera* parallaxCameraLayer02 = nullptr;  ///< camera of "Layer_02"
    Engine::Camera* parallaxCameraLayer03 = nullptr;  ///< camera of "Layer_03"
    Engine::Camera* parallaxCameraLayer04 = nullptr;  ///< camera of "Layer_04"
    Engine::Camera* parallaxCameraLayer05 = nullptr;  ///< camera of "Layer_05"

    /// The camera of "Layer_00" .. "Layer_05" (exact name); null for any other name.
    Engine::Camera* GetCameraByLayerName(std::string_view layerName) const;

    /// Registers as Instance; a later duplicate removes itself.
    void OnCreate() override;
    /// Clears the registration when it is this controller's.
    void OnDestroy() override;
};

}  // namespace Tamberlo
