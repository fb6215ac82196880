/*
 * Assembles the screen shown during a level on one canvas: the HUD, the driving controls, the
 * pause button and the tutorial notes, plus a coin reward that lives outside the canvas. Build
 * creates the canvas switched off and puts a GameScene component on it, which acts as the hub:
 * channels, HUD pieces, controls and notes are stored in its fields as they are made. The helpers
 * in the unnamed namespaces make a note, place the reward and swap art into the controls. The
 * canvas is switched on as the last step, so new wiring belongs before it.
 */
#include "content/ui/GameScreenBuilder.h"
#include "content/art/SpriteLibrary.h"

#include <string>

#include <glm/glm.hpp>

#include "content/hud/HudBuilder.h"
#include "content/objects/ObjectTemplates.h"
#include "content/ui/PopupTemplates.h"
#include "content/ui/UiAnimations.h"
#include "content/ui/UiFactory.h"
#include "content/ui/UiSprites.h"
#include "content/vehicles/DrivingControls.h"
#include "content/vehicles/KeyboardDriving.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameState.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "objects/FlipCoinRewardController.h"
#include "shell/GameScene.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/menu/AnimatedButton.h"
#include "vehicle/BoostButtonController.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using Engine::TextAnchor;

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// An opacity of 0.78 lets the level show faintly through the note.
constexpr glm::vec4 kOverlayColor{0.07f, 0.09f, 0.15f, 0.78f};

// A tutorial overlay: a rounded note with a translated text, fading out on its hide trigger.
GameObject& Overlay(GameObject& parent, const std::string& name, std::string_view term, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, const char* hideTrigger, bool realtime) {
    GameObject& overlay = UiFactory::Element(parent, name, anchor, position, size);
    // The group covers the panel and the text below it, so a note lying over the controls does not
    // take their touches.
    overlay.AddComponent<Engine::CanvasGroup>().SetBlocksRaycasts(false);
    GameObject& note = UiFactory::Covering(overlay, "Note");
    UiFactory::Panel(note, kOverlayColor).SetRaycastTarget(false);
    // Subtracting 60 from both sides and centring the result leaves a margin of 30 all round: a
    // note of 880 x 200 gets a text box of 820 x 140.
    GameObject& text = UiFactory::Element(note, "Text", kCentre, {0.0f, 0.0f}, size - glm::vec2(60.0f));
    UiFactory::TranslatedLabel(text, term, 44.0f, TextAnchor::MiddleCenter);
    // Both branches use the same animation with the same trigger name; they differ only in how the
    // animator is set up.
    if (realtime) {
        UiFactory::RealtimeAnimator(overlay, UiAnimations::Overlay(hideTrigger));
    } else {
        overlay.AddComponent<Engine::Animator>().SetController(UiAnimations::Overlay(hideTrigger));
    }
    return overlay;
}

// Looks only at the root objects, so a tagged camera nested under another object is not found. The
// first match wins, and without one the result is null.
Engine::GameObject* FindMainCamera(Engine::Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->CompareTag("MainCamera")) return root;
    return nullptr;
}

// Returns null when the template is not registered or its root has no reward controller. Without a
// main camera the reward is still created and stays where instantiating put it.
FlipCoinRewardController* PlaceFlipReward(Engine::Scene& scene) {
    const Engine::Prefab* prefab = scene.runtime().resources().Load(ObjectTemplates::kFlipCoinRewardPath);
    if (!prefab) return nullptr;
    GameObject* camera = FindMainCamera(scene);
    GameObject& reward = scene.runtime().Instantiate(*prefab, scene);
    if (camera) {
        // Under the camera the reward coins appear in the middle of the view, beside the vehicle
        // the camera follows, at the depth of the route.
        reward.transform().SetParent(&camera->transform(), false);
        // Cancels the camera's own depth: with an unrotated, unscaled camera at z = -10 the local
        // z is 10, which puts the reward at world z = 0.
        reward.transform().SetLocalPosition({0.0f, 0.0f, -camera->transform().position().z});
    }
    return reward.GetComponent<FlipCoinRewardController>();
}

}  // namespace

namespace {

// The pedals and the boost button in the art of the sprite library (plain shapes without one).
void DressDrivingControls(const DrivingControls::Controls& controls, const SpriteLibrary* library) {
    // Every step below tolerates a missing control, image or sprite by leaving that part in its
    // plain shape, so a partly filled library still gives a usable screen.
    if (!library) return;
    const std::pair<VehicleSteeringButton*, const char*> buttons[] = {
        {controls.back, "ui_pedal_back"}, {controls.front, "ui_pedal_front"}, {controls.boost, "ui_boost"}};
    for (const auto& [button, spriteName] : buttons) {
        if (!button || !button->buttonImage) continue;
        if (const Engine::Sprite* sprite = library->Get(spriteName)) {
            button->buttonImage->SetSprite(sprite);
            // The colour is replaced only together with the sprite: white drops the tint of the
            // plain shape, while a button without art keeps its tint.
            button->buttonImage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
    if (controls.tank && controls.tank->boostFillImage) {
        if (const Engine::Sprite* fill = library->Get("ui_boost_tank_fill")) {
            controls.tank->boostFillImage->SetSprite(fill);
            controls.tank->boostFillImage->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
}

}  // namespace

GameScreenBuilder::GameScreen GameScreenBuilder::Build(Engine::Scene& scene, const GameChannels& channels,
                                                       FlipCoinRewardController* flipReward) {
    Engine::Runtime& runtime = scene.runtime();
    // The start popup stands for the whole set of popup templates: if it loads, they count as
    // registered and are not registered again when another screen is built.
    if (!runtime.resources().Load(GameScene::kStartGamePopupPath)) PopupTemplates::Register(runtime, channels);

    GameObject& canvasObject = scene.CreateGameObject(kCanvasName);
    // Built switched off so that every authored field is in place before the behaviours start.
    canvasObject.SetActive(false);
    canvasObject.SetLayer(Engine::LayerMask::UI);
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    Engine::RectTransform::Of(canvasObject);

    auto& director = canvasObject.AddComponent<GameScene>();
    director.canvas = &canvas;
    director._gameStateChannel = channels.gameState;
    director._itemCollectChannel = channels.itemCollect;
    director._evolutionChannel = channels.evolution;
    director._showBoostTutorialChannel = channels.showBoostTutorial;
    director._showMoveTutorialChannel = channels.showMoveTutorial;
    director._hideMoveTutorialChannel = channels.hideMoveTutorial;
    director._showBackFlipTutorialChannel = channels.showBackFlipTutorial;
    director._showFrontFlipTutorialChannel = channels.showFrontFlipTutorial;

    const HudBuilder::Hud hud = HudBuilder::Build(canvasObject, channels, UiSprites::LibraryLookup(runtime.assets()));
    director._gameCoinHudController = hud.coinCounter;
    director.clock = hud.clock;
    director.tasksGridTransform = hud.tasksGrid;
    director.effectsAnchor = hud.effectsAnchor;
    director.taskUIPrefab = hud.templates.levelTaskUI;
    director.backFlipEffectPrefab = hud.templates.backFlipEffect;
    director.frontFlipEffectPrefab = hud.templates.frontFlipEffect;

    const DrivingControls::Controls controls = DrivingControls::Build(canvasObject, channels);
    DressDrivingControls(controls, SpriteLibrary::Find(runtime.assets()));
    // The steering area is the object that carries the keyboard component, not the canvas.
    if (controls.keyboard) director.steeringUI = &Engine::RectTransform::Of(controls.keyboard->gameObject());
    director._boostButtonController = controls.tank;
    // The link goes both ways: the director holds the boost controller, and the controller points
    // back to the director.
    if (controls.tank) controls.tank->_gameScene = &director;
    if (controls.boost) {
        // Child of the boost button, centred on it and 1.3 times its size, so the ring shows
        // around the edge.
        GameObject& blink = UiFactory::Element(controls.boost->gameObject(), "BoosterBlink", kCentre, {0.0f, 0.0f},
                                               glm::vec2(DrivingControls::kBoostSize * 1.3f));
        UiFactory::Picture(blink, "ring", {1.0f, 0.85f, 0.2f, 1.0f});
        blink.AddComponent<Engine::Animator>().SetController(UiAnimations::Blink(1.0f, 0.85f, 0.2f));
        director._boosterBlink = &blink;
    }

    GameScreen screen;
    // Anchored to the top left corner, 110 to the right and 100 down. The handler captures nothing
    // and looks the controller up on each press, so it does not depend on this call's locals.
    screen.pauseButton = &UiFactory::Button(canvasObject, "PauseButton", {0.0f, 1.0f}, {110.0f, -100.0f},
                                            {150.0f, 150.0f}, UiFactory::kPlainColor, "icon_pause", [] {
                                                // Only a level in play can be paused: pausing after its end
                                                // and resuming would put it back into play.
                                                if (GameController::Instance &&
                                                    GameController::GameStateValue() == GameState::STATE_PLAY)
                                                    GameController::Instance->PauseGame();
                                            });

    // Between the pedals, below the flip captions in the middle of the screen.
    const glm::vec2 bottom{0.5f, 0.0f};
    // The move note and both flip notes share this place and size, so two of them shown together
    // would cover each other.
    const glm::vec2 notePosition{0.0f, 300.0f};
    const glm::vec2 noteSize{880.0f, 200.0f};
    director._moveTutorial =
        &Overlay(canvasObject, "MoveTutorial", "tutorial_move", bottom, notePosition, noteSize, "Hide", false);
    // Anchored to the bottom right corner instead, 460 to the left and 460 up.
    director._boostTutorial = &Overlay(canvasObject, "BoostTutorial", "tutorial_boost", {1.0f, 0.0f},
                                       {-460.0f, 460.0f}, {620.0f, 180.0f}, "Hide", false);
    // The flip notes differ from the two above in their trigger name and in using the realtime
    // animator. Whatever hides a note must fire exactly the name given here.
    director._backFlipTutorial = &Overlay(canvasObject, "BackFlipTutorial", "tutorial_backflip", bottom, notePosition,
                                          noteSize, "FlipTutorial_Hide", true);
    director._frontFlipTutorial = &Overlay(canvasObject, "FrontFlipTutorial", "tutorial_frontflip", bottom,
                                           notePosition, noteSize, "FlipTutorial_Hide", true);

    // A reward passed in by the caller takes precedence; otherwise one is created in the scene,
    // and the field may end up null.
    director._flipCoinRewardController = flipReward ? flipReward : PlaceFlipReward(scene);

    canvasObject.SetActive(true);
    screen.canvas = &canvas;
    screen.director = &director;
    return screen;
}

}  // namespace Tamberlo
