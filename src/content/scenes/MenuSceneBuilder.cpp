#include "content/scenes/MenuSceneBuilder.h"

#include "engine/core/Scene.h"

namespace Tamberlo {

void MenuSceneBuilder::Build(Engine::Scene& scene) { scene.CreateGameObject("Menu"); }

}  // namespace Tamberlo
