/*
 * Builds level objects in code and stores each as a named prefab in the runtime's resources.
 * Register picks the art, prepares an animator and a layout, and wraps them in a lambda; when that
 * lambda runs, a Build function fills in the root object it is given. Coins, nitro and cups share
 * one builder and differ only in layout data, while the finish line and the fail zone end the game
 * through the same channel. Sprites live in the asset registry and prefabs hold plain pointers to
 * them. The sparkle must be registered before the coin, and the coin before the flip reward,
 * because each later one keeps a pointer to the earlier.
 */
#include "content/objects/ObjectTemplates.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameChannels.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CollectableController.h"
#include "objects/EndGameOnCollisionController.h"
#include "objects/FlipCoinRewardController.h"
#include "objects/ItemColliderController.h"
#include "objects/WinFireworksController.h"
#include "content/TemplateParts.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using AnimatorControllerPtr = std::shared_ptr<const Engine::AnimatorController>;

// Objects draw in front of the route's terrain and scenery of the same layer.
constexpr int kObjectSortingOrder = 20;

// Art used until the sprite folder holds the object's own file: plain flat shapes, so a level is
// playable and readable without it.
constexpr const char* kCoinSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<circle cx="32" cy="32" r="29" fill="#f7c325" stroke="#b5800e" stroke-width="4"/>)"
    R"(<circle cx="32" cy="32" r="18" fill="none" stroke="#ffe585" stroke-width="4"/></svg>)";
// ObjectArt scales by width alone, so the proportions of the picture decide the height in the
// world: 48 by 80 pixels at 0.6 m wide gives 80 pixels per metre and a bottle 1 m tall.
constexpr const char* kNitroSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="80" viewBox="0 0 48 80">)"
    R"(<rect x="17" y="3" width="14" height="12" rx="3" fill="#e53935" stroke="#8e1b19" stroke-width="3"/>)"
    R"(<rect x="6" y="15" width="36" height="62" rx="10" fill="#1e88e5" stroke="#0d4a8a" stroke-width="3"/>)"
    R"(<path d="M17 30 L31 30 L24 46 L32 46 L18 66 L22 50 L15 50 Z" fill="#ffffff"/></svg>)";
// The upper-case FILL and EDGE are placeholders that CupSvg replaces with colours. They must stay
// upper case, since the search is case-sensitive and would otherwise hit the fill attributes
// themselves.
constexpr const char* kCupSvgFormat =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="72" height="88" viewBox="0 0 72 88">)"
    R"(<path d="M14 8 H58 V30 C58 46 48 54 36 56 C24 54 14 46 14 30 Z" fill="FILL" stroke="EDGE" stroke-width="3"/>)"
    R"(<path d="M14 14 H4 C4 30 10 36 16 38 M58 14 H68 C68 30 62 36 56 38" fill="none" stroke="EDGE" stroke-width="4"/>)"
    R"(<rect x="31" y="56" width="10" height="14" fill="FILL" stroke="EDGE" stroke-width="3"/>)"
    R"(<rect x="18" y="70" width="36" height="12" rx="3" fill="FILL" stroke="EDGE" stroke-width="3"/></svg>)";
// At the 1.2 m width that Register asks for, 120 by 400 pixels come to 100 pixels per metre, so
// this flag stands 4 m tall.
constexpr const char* kFinishSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="400" viewBox="0 0 120 400">)"
    R"(<rect x="4" y="10" width="10" height="388" fill="#eeeeee" stroke="#555555" stroke-width="3"/>)"
    R"(<rect x="106" y="10" width="10" height="388" fill="#eeeeee" stroke="#555555" stroke-width="3"/>)"
    R"(<rect x="14" y="14" width="92" height="60" fill="#ffffff" stroke="#222222" stroke-width="3"/>)"
    R"(<path d="M14 14 h23 v20 h-23 Z M60 14 h23 v20 h-23 Z M37 34 h23 v20 h-23 Z M83 34 h23 v20 h-23 Z )"
    R"(M14 54 h23 v20 h-23 Z M60 54 h23 v20 h-23 Z" fill="#222222"/></svg>)";

// Makes the drawing for one cup grade by putting two colours into the shared template, so the
// three cups cannot drift apart in shape.
std::string CupSvg(const std::string& fill, const std::string& edge) {
    std::string svg = kCupSvgFormat;
    // The search resumes after the inserted text, not at its start, so a value that contained its
    // own key could not loop forever. FILL is finished before EDGE begins, so a fill colour must
    // not contain the word EDGE.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"FILL", fill}, {"EDGE", edge}})
        for (std::size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + value.size()))
            svg.replace(at, key.size(), value);
    return svg;
}

// The art for an object, widthMetres wide: a sprite already in the registry under "Sprites/<file>",
// else the file from the sprite folder, else the built-in fallback. Loaded sprites are kept in the
// registry under names of their own, so that nothing else replaces them under the renderers' feet.
const Engine::Sprite* ObjectArt(Engine::Runtime& runtime, const std::string& file, const std::string& fallbackSvg,
                                float widthMetres) {
    auto& assets = runtime.assets();
    // A shared sprite is returned as it is: its scale is left alone, because other users may draw
    // it too, and widthMetres has no effect on it.
    if (auto* shared = assets.Get<Engine::Sprite>("Sprites/" + file)) return shared;
    const std::string ownName = "ObjectSprites/" + file;
    // Found when Register runs a second time. Reusing the sprite keeps the pointers held by
    // existing layouts and renderers valid, where adding it anew would replace it.
    if (auto* own = assets.Get<Engine::Sprite>(ownName)) return own;
    const std::filesystem::path path = std::filesystem::path(TAMBERLO_ASSET_DIR) / "sprites" / file;
    // With an error code the check does not throw on a missing or unreadable folder; it returns
    // false and the built-in drawing is used.
    std::error_code error;
    std::unique_ptr<Engine::Sprite> sprite = std::filesystem::is_regular_file(path, error)
                                                 ? Engine::Sprite::FromFile(path.string())
                                                 : std::make_unique<Engine::Sprite>(ownName, fallbackSvg);
    // Sets the scale that makes the sprite widthMetres wide: a coin 64 pixels wide for 0.7 m gets
    // about 91.4 pixels per metre. A sprite with no width keeps its default scale, as a scale of
    // zero would be meaningless.
    if (sprite->pixelSize().x > 0.0f) sprite->SetPixelsPerUnit(sprite->pixelSize().x / widthMetres);
    return &assets.Add(ownName, std::move(sprite));
}

GameObject& Child(GameObject& parent, const std::string& name, glm::vec2 localPosition) {
    return TemplateParts::Child(parent, name, localPosition, false);
}

void AddArt(GameObject& object, const Engine::Sprite* sprite) {
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = kObjectSortingOrder;
}

// Gives "Body/Art", the path from the root, which carries the Animator, down to the drawing. The
// clips find their target by this path, so it has to match the hierarchy BuildCollectable creates.
std::string ArtPath() { return std::string(ObjectTemplates::kBodyName) + "/" + ObjectTemplates::kArtName; }

// Idle until the bool parameter turns true, then the collected state.
AnimatorControllerPtr CollectAnimator(const std::string& parameter, std::shared_ptr<Engine::AnimationClip> clip) {
    // There is a transition into the collected state but none back, so clearing the parameter
    // later does not return the item to Idle. Idle has no clip and leaves the art as it was built.
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddBool(parameter);
    controller->AddState("Idle", nullptr);
    controller->AddState(ObjectTemplates::kCollectedState, std::move(clip));
    controller->AddTransition("Idle", ObjectTemplates::kCollectedState).WhenBool(parameter, true);
    return controller;
}

AnimatorControllerPtr CoinAnimator() {
    // The clip lasts exactly as long as the coin's flight, with its last key at the end, so a
    // change to that constant stretches the shrinking part. The constant has to stay above 0.15 s
    // to keep the keys in order.
    auto clip = std::make_shared<Engine::AnimationClip>("CoinCollected", CollectableController::kCoinFlightSeconds);
    clip->AddLocalScaleKey(ArtPath(), 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey(ArtPath(), 0.15f, glm::vec3(1.4f))
        .AddLocalScaleKey(ArtPath(), CollectableController::kCoinFlightSeconds, glm::vec3(0.6f));
    return CollectAnimator(CollectableController::kCollectedParameter.data(), std::move(clip));
}

// Swells to one and a half times its size in 0.3 s, then shrinks to nothing by 0.6 s. The art is
// switched off at that same moment, so the clip's length and its last two keys must change
// together.
AnimatorControllerPtr NitroAnimator() {
    auto clip = std::make_shared<Engine::AnimationClip>("NitroCollected", 0.6f);
    clip->AddLocalScaleKey(ArtPath(), 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey(ArtPath(), 0.3f, glm::vec3(1.5f))
        .AddLocalScaleKey(ArtPath(), 0.6f, glm::vec3(0.0f))
        .AddActiveKey(ArtPath(), 0.6f, false);
    return CollectAnimator(CollectableController::kCollectedParameter.data(), std::move(clip));
}

// For the first second the cup rises 1.5 m and grows, then it shrinks away in the remaining 0.8 s.
// It waits for a different parameter than coins and nitro do, so the two kinds of collection are
// told apart.
AnimatorControllerPtr CupAnimator() {
    auto clip = std::make_shared<Engine::AnimationClip>("CupCollected", 1.8f);
    clip->AddLocalPositionKey(ArtPath(), 0.0f, glm::vec3(0.0f))
        .AddLocalPositionKey(ArtPath(), 1.0f, glm::vec3(0.0f, 1.5f, 0.0f))
        .AddLocalScaleKey(ArtPath(), 0.0f, glm::vec3(1.0f))
        .AddLocalScaleKey(ArtPath(), 1.0f, glm::vec3(1.6f))
        .AddLocalScaleKey(ArtPath(), 1.8f, glm::vec3(0.0f))
        .AddActiveKey(ArtPath(), 1.8f, false);
    return CollectAnimator(CollectableController::kCupCollectedParameter.data(), std::move(clip));
}

// What sets one collectable apart from another. The prefab lambdas keep a copy, so the layout
// itself may be a local, but the sprite and particle pointers are borrowed and must outlive the
// prefab. The defaults matter: nitro and cups keep "Untagged", and coins and nitro keep the cup
// grade NONE.
struct CollectableLayout {
    CollectableType type = CollectableType::COIN;
    EpisodeItemType cup = EpisodeItemType::NONE;
    const char* tag = "Untagged";
    float radius = ObjectTemplates::kCoinRadius;
    const Engine::Sprite* art = nullptr;
    AnimatorControllerPtr animator;
    const Engine::Prefab* particles = nullptr;
};

// Root: the collect logic and its animator. Body: a kinematic trigger that the vehicle passes
// through, with the touch detector. Art: the drawing, which the animator moves.
void BuildCollectable(GameObject& root, const CollectableLayout& layout, const GameChannels& channels) {
    root.SetLayer(Engine::LayerMask::Layer01);
    GameObject& body = Child(root, ObjectTemplates::kBodyName, {0.0f, 0.0f});
    // The tag goes on the body and not on the root, because the body carries the collider and is
    // the object a contact reports.
    body.SetTag(layout.tag);
    auto& rigidbody = body.AddComponent<Engine::Rigidbody2D>();
    rigidbody.SetBodyType(Engine::RigidbodyType2D::Kinematic);
    auto& trigger = body.AddComponent<Engine::CircleCollider2D>();
    trigger.SetRadius(layout.radius);
    trigger.SetIsTrigger(true);
    body.AddComponent<ItemColliderController>();
    GameObject& art = Child(body, ObjectTemplates::kArtName, {0.0f, 0.0f});
    AddArt(art, layout.art);

    auto& collectable = root.AddComponent<CollectableController>();
    // Coins, nitro and cups report on the same channel, so the type and cup grade set below are
    // what distinguish them.
    collectable._channel = channels.itemCollect;
    collectable.collectableObject = &body;
    collectable._type = layout.type;
    collectable._episodeItemType = layout.cup;
    collectable._particlePrefab = layout.particles;
    // The animator sits on the root because the clip paths start there. A layout without one
    // leaves the controller's animator field at its default.
    if (layout.animator) {
        auto& animator = root.AddComponent<Engine::Animator>();
        animator.SetController(layout.animator);
        collectable._collectibleAnimator = &animator;
    }
}

// With no steady rate, the single burst at time zero is the whole effect: 16 particles at once,
// the longest-lived gone after 0.5 s. The sorting order of 21 puts them in front of the objects at
// 20.
void BuildCoinSparkle(GameObject& root) {
    auto& particles = root.AddComponent<Engine::ParticleSystem>();
    particles.looping = false;
    particles.duration = 0.4f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 16}};
    particles.startLifetime = {0.25f, 0.5f};
    particles.startSpeed = {1.5f, 3.5f};
    particles.startSize = {0.06f, 0.14f};
    particles.startColor = {{1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}};
    particles.spreadAngle = 360.0f;
    particles.sortingOrder = kObjectSortingOrder + 1;
}

// Offsets in metres from the placement point. The array takes its size from kFireworkCount, so
// raising that count without adding entries here leaves the extra fireworks at zero, on the
// placement point itself.
constexpr std::array<glm::vec2, ObjectTemplates::kFireworkCount> kFireworkPositions{
    {{-6.0f, 8.0f}, {-3.0f, 10.5f}, {0.0f, 9.0f}, {3.0f, 11.0f}, {6.0f, 8.5f}}};
constexpr std::array<Engine::ColorRange, 3> kFireworkColors{{
    {{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}},
    {{0.3f, 0.7f, 1.0f, 1.0f}, {0.85f, 0.95f, 1.0f, 1.0f}},
    {{0.5f, 1.0f, 0.4f, 1.0f}, {1.0f, 1.0f, 0.5f, 1.0f}},
}};

void BuildFirework(GameObject& firework, int index) {
    auto& particles = firework.AddComponent<Engine::ParticleSystem>();
    particles.looping = false;
    particles.duration = 1.5f;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, 60}};
    particles.startLifetime = {0.8f, 1.4f};
    particles.startSpeed = {3.0f, 7.0f};
    particles.startSize = {0.1f, 0.25f};
    // The index wraps around the three colour ranges, so fireworks 0 to 4 use ranges 0, 1, 2, 0, 1
    // and a higher count needs no new colours.
    particles.startColor = kFireworkColors[static_cast<std::size_t>(index) % kFireworkColors.size()];
    particles.spreadAngle = 360.0f;
    particles.gravityModifier = 0.4f;
    particles.sortingOrder = kObjectSortingOrder + 1;
    // Left inactive so that it does not go off as soon as the finish line appears. BuildFinish
    // hands the object to the fireworks controller.
    firework.SetActive(false);
}

// The line the vehicle crosses: a tall trigger through the object's position, reaching well below
// it so that ground lower than the placement point is still covered, the flag art standing on the
// placement point, and the fireworks above it.
void BuildFinish(GameObject& root, const GameChannels& channels, const Engine::Sprite* flag) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& zone = root.AddComponent<Engine::BoxCollider2D>();
    // Centred 10 m up and 40 m tall, the trigger spans from 10 m below the placement point to 30 m
    // above it, so a vehicle in the air still crosses it.
    zone.SetSize({2.0f, 40.0f});
    zone.SetOffset({0.0f, 10.0f});
    zone.SetIsTrigger(true);
    auto& end = root.AddComponent<EndGameOnCollisionController>();
    end.status = GameEndedStatus::PASSED;
    end.gameEndedChannel = channels.gameEnded;

    // Raised by half its height to bring its foot to the placement point; the built-in flag, 4 m
    // tall, gets a local y of 2.
    GameObject& art = Child(root, "Flag", {0.0f, flag ? flag->size().y / 2.0f : 0.0f});
    AddArt(art, flag);

    auto& fireworks = root.AddComponent<WinFireworksController>();
    // The same channel as the end trigger above. Fail zones use it too, with the status FAILED, so
    // a message on it does not by itself mean a win.
    fireworks._gameEndedChannel = channels.gameEnded;
    for (int i = 0; i < ObjectTemplates::kFireworkCount; ++i) {
        GameObject& firework =
            Child(root, "Firework_" + std::to_string(i), kFireworkPositions[static_cast<std::size_t>(i)]);
        BuildFirework(firework, i);
        fireworks.fireworkObjects.emplace_back(&firework);
    }
}

// A wide trigger centred on the object: a level places it under water or at the bottom of a pit.
void BuildFailZone(GameObject& root, const GameChannels& channels) {
    root.SetLayer(Engine::LayerMask::Layer01);
    auto& zone = root.AddComponent<Engine::BoxCollider2D>();
    // With no offset the trigger reaches 5 m to either side and 2 m up and down. To have its top
    // edge level with a water surface, it is placed 2 m below that surface.
    zone.SetSize({10.0f, 4.0f});
    zone.SetIsTrigger(true);
    auto& end = root.AddComponent<EndGameOnCollisionController>();
    end.status = GameEndedStatus::FAILED;
    end.gameEndedChannel = channels.gameEnded;
}

}  // namespace

void ObjectTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels) {
    auto& resources = runtime.resources();
    const Engine::Prefab* sparkle = &resources.Register(kCoinSparklePath, Engine::Prefab("CoinSparkle", BuildCoinSparkle));

    CollectableLayout coin;
    coin.type = CollectableType::COIN;
    coin.tag = kCoinTag;
    // Twice the trigger radius, 0.7 m, so the drawing and the touch area keep the same width if
    // the radius changes.
    coin.art = ObjectArt(runtime, "coin.svg", kCoinSvg, 2.0f * kCoinRadius);
    coin.animator = CoinAnimator();
    coin.particles = sparkle;
    // The lambda copies both the layout and the channels struct, so neither has to outlive this
    // call. The returned address is kept for the flip reward below.
    const Engine::Prefab* coinPrefab = &resources.Register(
        kCoinPath, Engine::Prefab("Coin", [coin, channels](GameObject& root) { BuildCollectable(root, coin, channels); }));

    CollectableLayout nitro;
    nitro.type = CollectableType::NITRO_ITEM;
    // The trigger is 1 m across, wider than the 0.6 m drawing, so a vehicle collects the bottle
    // slightly before touching its sides.
    nitro.radius = 0.5f;
    nitro.art = ObjectArt(runtime, "nitro.svg", kNitroSvg, 0.6f);
    nitro.animator = NitroAnimator();
    resources.Register(kNitroPath, Engine::Prefab("Nitro", [nitro, channels](GameObject& root) {
                           BuildCollectable(root, nitro, channels);
                       }));

    struct CupGrade {
        const char* path;
        const char* name;
        const char* file;
        EpisodeItemType grade;
        const char* fill;
        const char* edge;
    };
    // One controller serves the three cups. It is held as const and only describes states, while
    // each spawned cup gets an Animator of its own.
    const AnimatorControllerPtr cupAnimator = CupAnimator();
    for (const CupGrade& grade : {CupGrade{kCupBronzePath, "CupBronze", "cup_bronze.svg", EpisodeItemType::CUP_BRONZE,
                                           "#d08a45", "#7f4f1f"},
                                  CupGrade{kCupSilverPath, "CupSilver", "cup_silver.svg", EpisodeItemType::CUP_SILVER,
                                           "#d5dae1", "#6f7884"},
                                  CupGrade{kCupGoldPath, "CupGold", "cup_gold.svg", EpisodeItemType::CUP_GOLD,
                                           "#f6c623", "#a37800"}}) {
        // A fresh layout for each grade, so nothing carries over from the cup before it.
        CollectableLayout cup;
        cup.type = CollectableType::EPISODE_ITEM;
        cup.cup = grade.grade;
        cup.radius = 0.6f;
        cup.art = ObjectArt(runtime, grade.file, CupSvg(grade.fill, grade.edge), 0.9f);
        cup.animator = cupAnimator;
        resources.Register(grade.path, Engine::Prefab(grade.name, [cup, channels](GameObject& root) {
                               BuildCollectable(root, cup, channels);
                           }));
    }

    const Engine::Sprite* flag = ObjectArt(runtime, "finish_line.svg", kFinishSvg, 1.2f);
    resources.Register(kFinishPath, Engine::Prefab("Finish", [channels, flag](GameObject& root) {
                           BuildFinish(root, channels, flag);
                       }));
    resources.Register(kFailZonePath, Engine::Prefab("FailZone", [channels](GameObject& root) {
                           BuildFailZone(root, channels);
                       }));
    // Captures the coin prefab's address, not a copy. That stays correct when Register runs again,
    // because templates are replaced in place.
    resources.Register(kFlipCoinRewardPath, Engine::Prefab("FlipCoinReward", [coinPrefab](GameObject& root) {
                           root.AddComponent<FlipCoinRewardController>().coinPrefab = coinPrefab;
                       }));
}

}  // namespace Tamberlo
