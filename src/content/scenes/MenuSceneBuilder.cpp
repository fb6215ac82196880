/*
 * Builds the whole menu: a world-space backdrop with its camera, and a canvas that holds the
 * director, the menu controller, the three selection screens, the top bar and the fader. A build
 * context collects the channels, art, camera and main components as they are created, and is then
 * passed to the screen builders, so it has to be filled before they run. What those builders
 * return is wired back into the director. The director and the controller share the menu screen
 * channel, and the controller drives the fader through its animator.
 */
#include "content/scenes/MenuSceneBuilder.h"

#include <memory>
#include <string>

#include <SDL.h>

#include "content/menu/EpisodeScreenBuilder.h"
#include "content/menu/LevelScreenBuilder.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuBuildContext.h"
#include "content/menu/MenuPopupTemplates.h"
#include "content/menu/MenuWidgets.h"
#include "content/menu/VehicleScreenBuilder.h"
#include "core/GameChannels.h"
#include "core/GameLevelsData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "level/SpawnData.h"
#include "ui/menu/MenuCoinHudController.h"
#include "ui/menu/MenuController.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/ParticleUIController.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

constexpr const char* kGameLevelsData = "GameLevelsData";
constexpr glm::vec4 kSkyColor{0.65f, 0.86f, 0.96f, 1.0f};
// Length of both fade clips, so covering and uncovering take the same time.
constexpr float kFadeSeconds = 0.4f;

void WorldSprite(GameObject& parent, const std::string& name, const Engine::Sprite* sprite, glm::vec2 bottomCentre,
                 int order) {
    // Missing art leaves no object behind, and the rest of the backdrop is still built.
    if (!sprite) return;
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    // Placed by the bottom edge whatever the sprite's pivot, so each layer stands on the same line.
    const glm::vec2 size = sprite->size();
    const glm::vec2 centre = bottomCentre + glm::vec2(0.0f, size.y * 0.5f);
    // Turns the wanted centre into the position of the pivot. A 10 by 4 sprite standing at (0, -3)
    // has its centre at (0, -1); with its pivot in the lower left corner the offset is (-5, -2),
    // so the object goes to (-5, -3).
    const glm::vec2 pivotOffset = (sprite->pivot() - glm::vec2(0.5f)) * size;
    object.transform().SetLocalPosition({centre + pivotOffset, 0.0f});
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = order;
}

void Backdrop(Engine::Scene& scene, const MenuArt& art) {
    GameObject& backdrop = scene.CreateGameObject("Backdrop");
    WorldSprite(backdrop, "Sky", art.sky, {0.0f, -5.0f}, -100);
    // The sun hangs in the sky and is placed by its pivot, not by its bottom edge like the layers.
    // Order -95 keeps it between the sky and the far layer.
    if (art.sun) {
        GameObject& sun = scene.CreateGameObject("Sun");
        sun.transform().SetParent(&backdrop.transform(), false);
        sun.transform().SetLocalPosition({-5.4f, 1.6f, 0.0f});
        auto& renderer = sun.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = art.sun;
        renderer.sortingOrder = -95;
    }
    const glm::vec2 bottoms[3] = {{0.0f, -3.0f}, {1.5f, -3.6f}, {-2.0f, -4.4f}};
    const char* names[3] = {"FarLayer", "MiddleLayer", "NearLayer"};
    // Orders -90, -80 and -70 from far to near, while the bottoms step down from -3.0 to -4.4, so
    // each nearer layer overlaps the lower part of the one behind it.
    for (int i = 0; i < 3; ++i)
        WorldSprite(backdrop, names[i], art.backdropLayers[static_cast<std::size_t>(i)], bottoms[i], -90 + 10 * i);
}

// One flag drives the fade. Setting it leads from Clear to Cover, which has no exit of its own and
// so stays until the flag is cleared; Uncover then runs and falls back to Clear when its clip
// ends.
std::shared_ptr<const Engine::AnimatorController> FaderController() {
    auto cover = std::make_shared<Engine::AnimationClip>("Cover", kFadeSeconds);
    cover->AddColorKey("", 0.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    cover->AddColorKey("", kFadeSeconds, glm::vec4(1.0f));
    auto uncover = std::make_shared<Engine::AnimationClip>("Uncover", kFadeSeconds);
    uncover->AddColorKey("", 0.0f, glm::vec4(1.0f));
    uncover->AddColorKey("", kFadeSeconds, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddBool(std::string(MenuController::kFadeCenter));
    controller->AddState("Clear", nullptr);
    controller->AddState("Cover", cover);
    controller->AddState("Uncover", uncover);
    const std::string fade(MenuController::kFadeCenter);
    controller->AddTransition("Clear", "Cover").WhenBool(fade, true);
    // Lets a new fade begin while the last one is still uncovering, without waiting for Clear.
    controller->AddTransition("Uncover", "Cover").WhenBool(fade, true);
    controller->AddTransition("Cover", "Uncover").WhenBool(fade, false);
    controller->AddTransition("Uncover", "Clear").WhenClipEnds();
    return controller;
}

// Swells the coin badge for as long as Collected is set: the scale goes from 1 to 1.12 at 0.1 s
// and back to 1 at 0.2 s.
std::shared_ptr<const Engine::AnimatorController> CoinPulse() {
    auto rest = std::make_shared<Engine::AnimationClip>("Rest", 0.0f);
    // The flag can be cleared in the middle of a pulse, so the rest state sets the scale back to
    // 1. Without this key the badge could stay swollen.
    rest->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f));
    auto pulse = std::make_shared<Engine::AnimationClip>("Pulse", 0.2f, true);
    pulse->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f));
    pulse->AddLocalScaleKey("", 0.1f, glm::vec3(1.12f, 1.12f, 1.0f));
    pulse->AddLocalScaleKey("", 0.2f, glm::vec3(1.0f));
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddBool("Collected");
    controller->AddState("Rest", rest);
    controller->AddState("Pulse", pulse);
    controller->AddTransition("Rest", "Pulse").WhenBool("Collected", true);
    controller->AddTransition("Pulse", "Rest").WhenBool("Collected", false);
    return controller;
}

// Builds the heading, the coin badge and two buttons. It also sets the director's informationText,
// so the heading stays empty until that label is given words.
MenuCoinHudController& TopBar(GameObject& canvasRoot, const MenuBuildContext& context, MenuScene& director) {
    const MenuArt& art = context.art;
    GameObject& bar = W::Covering(canvasRoot, "TopBar");
    GameObject& plate = W::Element(bar, "HeadingPlate", {0.5f, 1.0f}, {0.0f, -90.0f}, {560.0f, 118.0f});
    W::Sliced(plate, art.panel, MenuArt::kPanelBorder, W::kPlate);
    GameObject& heading = W::Covering(plate, "Heading");
    director.informationText = &W::Text(heading, "", 54.0f, W::kWhite);

    // The badge is drawn at its own proportions: slicing it taller would stretch its coin.
    GameObject& coins = W::Element(bar, "Coins", {1.0f, 1.0f}, {-40.0f, -40.0f}, {340.0f, 102.0f}, {1.0f, 1.0f});
    W::Picture(coins, art.coinBadge).SetPreserveAspect(false);
    GameObject& value = W::Covering(coins, "CoinValue");
    Engine::RectTransform& valueRect = Engine::RectTransform::Of(value);
    // Keeps the number clear of the coin drawn on the left of the badge: 340 - 110 - 30 leaves 200
    // units for the text.
    valueRect.SetOffsetMin({110.0f, 0.0f});
    valueRect.SetOffsetMax({-30.0f, 2.0f});
    auto& hud = coins.AddComponent<MenuCoinHudController>();
    hud.coinValue = &W::Text(value, "", 54.0f, W::kGold, Engine::TextAnchor::MiddleRight);
    hud._setCoinsChannel = context.channels.setCoins;
    // The animator sits on the badge, so the plate and its number swell together.
    auto& pulse = coins.AddComponent<Engine::Animator>();
    pulse.SetController(CoinPulse());
    hud.coinsAnimator = &pulse;

    // The button callbacks keep this plain pointer after the function returns, so the director
    // must live as long as the buttons. It is a component of the canvas root that holds them.
    MenuScene* scene = &director;
    W::IconButton(bar, "ShopButton", {1.0f, 1.0f}, {-436.0f, -90.0f}, 112.0f, art.shop,
                  [scene] { scene->ShowBuyCoinsPopup(); });
    // Its offset lies 128 units from the shop button's, which leaves a gap of 16 between two
    // buttons 112 wide.
    W::IconButton(bar, "SettingsButton", {1.0f, 1.0f}, {-564.0f, -90.0f}, 112.0f, art.settings,
                  [scene] { scene->ShowSettingsPopup(); });
    return hud;
}

// A dark sheet over the whole canvas, shown and hidden by the animator returned.
Engine::Animator& Fader(GameObject& canvasRoot) {
    GameObject& fader = W::Covering(canvasRoot, "Fader");
    auto& group = fader.AddComponent<Engine::CanvasGroup>();
    // The sheet's own colour is opaque, and the Clear state has no clip that could hide it, so the
    // group has to start at alpha 0 or the menu would open covered.
    group.SetAlpha(0.0f);
    GameObject& cover = W::Covering(fader, "Cover");
    auto& image = cover.AddComponent<Engine::Image>();
    image.SetColor({0.06f, 0.07f, 0.12f, 1.0f});
    auto& animator = fader.AddComponent<Engine::Animator>();
    animator.SetController(FaderController());
    return animator;
}

}  // namespace

// For callers that need only the scene; the handles BuildMenu returns are dropped.
void MenuSceneBuilder::Build(Engine::Scene& scene) { BuildMenu(scene); }

// Runs in dependency order: shared assets, camera and backdrop, the components on the canvas root,
// the screens that need them, and then the bar and the fader. The returned Menu gathers the main
// parts so a caller can reach them without searching the scene.
MenuSceneBuilder::Menu MenuSceneBuilder::BuildMenu(Engine::Scene& scene) {
    Engine::Runtime& runtime = scene.runtime();
    Engine::AssetRegistry& assets = runtime.assets();
    MenuBuildContext context;
    context.channels = GameChannels::CreateIn(assets);
    context.art = MenuArt::Load(assets);
    // Needs the channels and the art, so it follows both. The celebration burst it returns becomes
    // the particle prefab below.
    const MenuPopupTemplates::Templates templates = MenuPopupTemplates::Register(runtime, context.channels, context.art);

    Menu menu;
    GameObject& cameraObject = scene.CreateGameObject("MenuCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(kCameraSize);
    camera.SetBackgroundColor(kSkyColor);
    menu.camera = &camera;
    context.camera = &cameraObject;
    Backdrop(scene, context.art);

    GameObject& canvasRoot = scene.CreateGameObject("Canvas");
    auto& canvas = canvasRoot.AddComponent<Engine::Canvas>();
    // The director comes before the controller, so that it hears the controller's first announcement.
    auto& director = canvasRoot.AddComponent<MenuScene>();
    auto& controller = canvasRoot.AddComponent<MenuController>();
    auto& particles = canvasRoot.AddComponent<ParticleUIController>();
    particles.particlePrefab = templates.celebrationBurst;
    director.canvas = &canvas;
    director._menuScreenChannel = context.channels.menuScreen;
    director._particleUIController = &particles;
    // Quitting posts an SDL quit event, so the application closes through its event loop and not
    // in the middle of a button callback. SDL copies the event into its queue, so the local
    // variable may go out of scope.
    director.quitApplication = [] {
        Engine::Log::Info("MenuScene: the player quits");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    // The same channel as the director's. With two different ones the director would never hear of
    // a change of screen.
    controller._menuScreenChannel = context.channels.menuScreen;
    controller.gameLevelsData = assets.Get<GameLevelsData>(kGameLevelsData);
    controller.spawnData = assets.Get<SpawnData>(SpawnData::kAssetName);
    // A missing asset is logged and the build goes on with a null pointer in the controller, so
    // the menu's objects exist either way.
    if (!controller.gameLevelsData) Engine::Log::Error("MenuScene: no level catalogue in the registry");
    if (!controller.spawnData) Engine::Log::Error("MenuScene: no spawn data in the registry; the carousel is empty");
    // The last three context entries. The screen builders below take the context, so these must be
    // set before the first of them is called.
    context.controller = &controller;
    context.scene = &director;
    context.particles = &particles;

    const EpisodeScreenBuilder::Screen episodes = EpisodeScreenBuilder::Build(canvasRoot, context);
    const LevelScreenBuilder::Screen levels = LevelScreenBuilder::Build(canvasRoot, context);
    const VehicleScreenBuilder::Screen vehicles = VehicleScreenBuilder::Build(canvasRoot, context);
    // The director switches between screens that did not exist when it was created, so its
    // references to them are filled in only now.
    director.episodeSelectionScreen = episodes.screen;
    director._episodeSelectors = episodes.selectors;
    director.levelSelectionScreen = levels.screen;
    director.episodeLabelInLevels = levels.episodeBadge;
    director.vehicleSelectionScreen = vehicles.screen;
    // One emblem per episode, in episode order; the art must hold four.
    director.episodeLabel01 = context.art.emblems[0];
    director.episodeLabel02 = context.art.emblems[1];
    director.episodeLabel03 = context.art.emblems[2];
    director.episodeLabel04 = context.art.emblems[3];

    menu.coins = &TopBar(canvasRoot, context, director);
    // Built last, after the screens and the top bar, so the sheet follows them among the canvas's
    // children and can cover them all.
    controller._menuFaderAnimator = &Fader(canvasRoot);

    menu.canvas = &canvasRoot;
    menu.scene = &director;
    menu.controller = &controller;
    menu.particles = &particles;
    menu.episodes = episodes.selectors;
    menu.levels = levels.levels;
    menu.carousel = vehicles.carousel;
    menu.vehicleSelection = vehicles.selection;
    return menu;
}

}  // namespace Tamberlo
