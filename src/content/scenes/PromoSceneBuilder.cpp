#include "content/scenes/PromoSceneBuilder.h"

#include "engine/core/Scene.h"

namespace Tamberlo {

void PromoSceneBuilder::Build(Engine::Scene& scene) { scene.CreateGameObject("Promo"); }

}  // namespace Tamberlo
