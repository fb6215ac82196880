#include "content/scenes/PromoSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "shell/LoaderController.h"
#include "shell/SceneController.h"

namespace Tamberlo {

void PromoSceneBuilder::Build(Engine::Scene& scene) {
    // Until the promo sequence exists the scene hands over to the menu after a second.
    if (SceneController* scenes = SceneController::Instance()) scenes->SetCurrentSceneName("MenuScene");
    Engine::GameObject& promo = scene.CreateGameObject("Promo");
    promo.AddComponent<LoaderController>().loaderDelay = 1.0f;
}

}  // namespace Tamberlo
