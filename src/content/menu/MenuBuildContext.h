#pragma once

#include "content/menu/MenuArt.h"
#include "core/GameChannels.h"

namespace Tamberlo {

class MenuController;
class MenuScene;
class ParticleUIController;

/// What the builders of the menu's screens share while they lay the menu out.
struct MenuBuildContext {
    MenuArt art;                                           ///< the menu's pictures
    GameChannels channels;                                 ///< the shared channel assets
    MenuController* controller = nullptr;                  ///< the menu's controller, already on its object
    MenuScene* scene = nullptr;                            ///< the menu's director, already on its object
    ParticleUIController* particles = nullptr;             ///< the celebration shower
    Engine::GameObject* camera = nullptr;                  ///< the object of the camera that shows the world
};

}  // namespace Tamberlo
