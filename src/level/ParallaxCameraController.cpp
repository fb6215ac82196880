/*
 * Maps a layer name to the camera assigned to it and keeps one controller reachable through a
 * static pointer, which is set at creation and cleared at destruction.
 */
#include "level/ParallaxCameraController.h"

#include "engine/core/Runtime.h"

namespace Tamberlo {

ParallaxCameraController* ParallaxCameraController::Instance = nullptr;

Engine::Camera* ParallaxCameraController::GetCameraByLayerName(std::string_view layerName) const {
    if (layerName == "Layer_00")
        return parallaxCameraLayer00;
    if (layerName == "Layer_01")
        return parallaxCameraLayer01;
    if (layerName == "Layer_02")
        return parallaxCameraLayer02;
    if (layerName == "Layer_03")
        return parallaxCameraLayer03;
    if (layerName == "Layer_04")
        return parallaxCameraLayer04;
    if (layerName == "Layer_05")
        return parallaxCameraLayer05;
    return nullptr;
}

void ParallaxCameraController::OnCreate() {
    if (Instance && Instance != this) {
        runtime().Destroy(*this);
        return;
    }
    Instance = this;
}

void ParallaxCameraController::OnDestroy() {
    // A rejected duplicate also ends up here, and without this test it would clear the pointer to
    // the controller that stays.
    if (Instance == this)
        Instance = nullptr;
}

}  // namespace Tamberlo
