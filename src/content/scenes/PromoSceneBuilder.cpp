/*
 * Assembles the promo scene by creating the controller first, then the scenery, then the overlay,
 * and finally wiring what the two builders made into the controller's fields. The controller comes
 * first because the overlay's skip callback needs something to point at. Build returns before the
 * scene's hooks run, so by then the fields are filled.
 */
#include "content/scenes/PromoSceneBuilder.h"

#include <memory>

#include "content/art/SpriteLibrary.h"
#include "content/promo/PromoOverlayBuilder.h"
#include "content/promo/PromoScenarioBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "ui/promo/AdController.h"

namespace Tamberlo {

void PromoSceneBuilder::Build(Engine::Scene& scene) {
    Engine::GameObject& director = scene.CreateGameObject("AdController");
    auto& controller = director.AddComponent<AdController>();

    const SpriteLibrary* art = SpriteLibrary::Find(scene.runtime().assets());
    // Without art the promo still runs its timeline (and its hand-over to the menu) over empty scenery.
    std::unique_ptr<SpriteLibrary> empty;
    // The fallback is declared outside this branch so that it lives through both builder calls,
    // which take the library by reference.
    if (!art) {
        Engine::Log::Warning("PromoScene: no sprite library in the registry; the promo is drawn without art");
        empty = std::make_unique<SpriteLibrary>();
        art = empty.get();
    }

    const PromoScenarioBuilder::Scenarios scenarios = PromoScenarioBuilder::Build(scene, *art);
    Engine::Ref<AdController> skipTarget(&controller);
    // The callback looks the controller up at each press, so a press after the controller is gone
    // does nothing.
    const PromoOverlayBuilder::Overlay overlay = PromoOverlayBuilder::Build(scene, *art, [skipTarget] {
        if (AdController* target = skipTarget.get()) target->Skip();
    });

    controller._skipButton = overlay.skipButton;
    controller._cassetteScreen = overlay.cassette;
    controller._cassetteAnimator = overlay.cassetteAnimator;
    controller._adTextObject = overlay.caption;
    controller._adText = overlay.captionText;
    controller._adTextAnimator = overlay.captionAnimator;
    controller._menuFaderAnimator = overlay.faderAnimator;
    controller.scenario_01_gameLogo = scenarios.logo;
    controller.scenario_02_yellowstone = scenarios.yellowstone;
    controller.scenario_02_arizona = scenarios.arizona;
    controller.scenario_02_paris = scenarios.paris;
    controller.scenario_02_miami = scenarios.miami;
    controller.scenario_03_Cars = scenarios.cars;
    // This object and the views below it come from the overlay, unlike the numbered scenarios
    // above, which the scenario builder made.
    controller.scenario_04_Environment = overlay.environment;
    controller._env_Yellowstone = overlay.yellowstone;
    controller._env_Arizona = overlay.arizona;
    controller._env_Paris = overlay.paris;
    controller._env_Miami = overlay.miami;
    controller._env_UL = overlay.upperLeft;
    controller._env_UR = overlay.upperRight;
    controller._env_LL = overlay.lowerLeft;
    controller._env_LR = overlay.lowerRight;
}

}  // namespace Tamberlo
