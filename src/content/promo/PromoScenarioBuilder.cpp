/*
 * Lays out six promo scenarios as separate root objects in one scene, seen by one shared camera.
 * Each scenario function fills its root in the same way: PromoStage lays down the episode's
 * scrolling landscape and places a vehicle, then the function adds its own action as components
 * with fixed timings and trigger positions. Nothing is simulated here; the scrollers, breakables,
 * collectables and animators attached do the moving later. Vehicles stay near a fixed x while the
 * scenery slides left past them, so distances ahead of a vehicle are really times.
 */
#include "content/promo/PromoScenarioBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/art/EpisodePalette.h"
#include "content/art/SpriteLibrary.h"
#include "content/art/TerrainSurface.h"
#include "content/promo/PromoAnimations.h"
#include "content/promo/PromoStage.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/TerrainRenderer.h"
#include "ui/promo/PromoBreakable.h"
#include "ui/promo/PromoCollectable.h"
#include "ui/promo/PromoScroller.h"
#include "ui/promo/PromoVehicleMotion.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using S = PromoStage;

constexpr glm::vec4 kBackground{0.09f, 0.1f, 0.17f, 1.0f};

GameObject& Root(Engine::Scene& scene, const char* name) { return scene.CreateGameObject(name); }

// Returns null when the library has no palette for the episode, so each caller tests it and leaves
// the scenery out.
const EpisodePalette* Episode(const SpriteLibrary& art, GameEpisode episode) { return art.Palette(episode); }

// The orthographic size is half the view height: 7.2 * 0.5 = 3.6, so y runs from -3.6 to 3.6 and
// the road at -2.1 lies 1.5 m above the bottom edge.
void Camera(Engine::Scene& scene) {
    GameObject& object = scene.CreateGameObject("PromoCamera");
    object.SetTag("MainCamera");
    object.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(S::kViewHeight * 0.5f);
    camera.SetBackgroundColor(kBackground);
}

void Logo(GameObject& root, const SpriteLibrary& art) {
    constexpr float kCruise = 1.6f;
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E01)) {
        S::Landscape(root, art, *episode, kCruise);
        S::Roadside(root, art, *episode, kCruise);
    }
    // PromoStage::Vehicle adds the motion component to every vehicle it returns, so only the
    // vehicle itself is tested for null before its bob is changed.
    if (GameObject* vehicle = S::Vehicle(root, art, "pickup", S::kVehicleX + 1.2f, 0, kCruise))
        vehicle->GetComponent<PromoVehicleMotion>()->bobHeight = 0.02f;
    // Order 60 keeps the logo in front of the foreground scenery row, which draws at 40.
    GameObject& logo = S::Art(root, "Logo", art.Get("logo"), {0.0f, 1.1f}, 60);
    logo.AddComponent<Engine::Animator>().SetController(PromoAnimations::Breathe(1.1f));
}

void Yellowstone(GameObject& root, const SpriteLibrary& art) {
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E01)) {
        S::Landscape(root, art, *episode, S::kGroundSpeed);
        S::Roadside(root, art, *episode, S::kGroundSpeed);
    }
    S::Vehicle(root, art, "4x4", S::kVehicleX, 0, S::kGroundSpeed);

    GameObject& coins = S::Child(root, "Coins", {0.0f, 0.0f});
    // The coins hang from one row moving at the road's speed, so they appear fixed to the ground.
    // If the two speeds differed, they would slide along the road.
    auto& scroller = coins.AddComponent<PromoScroller>();
    scroller.speed = S::kGroundSpeed;
    const Engine::Sprite* coin = art.Get("coin");
    // Runs on across the arcs, so the names go from Coin0 to Coin17 without repeating.
    int index = 0;
    // Three arcs of coins, the vehicle's roof line passing through each.
    for (int arc = 0; arc < 3; ++arc) {
        for (int i = 0; i < 6; ++i) {
            // Arcs start 7.5 m apart and are 5 * 0.85 = 4.25 m long: the first covers x 1.5 to
            // 5.75, the second 9.0 to 13.25, leaving a 3.25 m gap.
            const float x = 1.5f + 7.5f * static_cast<float>(arc) + 0.85f * static_cast<float>(i);
            // Half a sine wave over six coins: the end coins sit at -2.1 + 1.25 = -0.85, and the
            // two middle ones, at sin(72°) = 0.95, rise to about 0.1.
            const float y = S::kGroundY + 1.25f + 1.0f * std::sin(glm::pi<float>() * static_cast<float>(i) / 5.0f);
            GameObject& piece = S::Art(coins, "Coin" + std::to_string(index++), coin, {x, y}, 10);
            // A fixed line at x = -0.7, just ahead of the vehicle's own position. The first coin
            // starts at 1.5 and reaches it after 2.2 / 6.5 = 0.34 s.
            piece.AddComponent<PromoCollectable>().collectX = S::kVehicleX + 0.9f;
        }
    }
}

void Arizona(GameObject& root, const SpriteLibrary& art) {
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E02)) {
        S::Landscape(root, art, *episode, S::kGroundSpeed);
        S::Roadside(root, art, *episode, S::kGroundSpeed);
    }
    S::Vehicle(root, art, "monster", S::kVehicleX, 0, S::kGroundSpeed);

    GameObject& obstacles = S::Child(root, "Obstacles", {0.0f, 0.0f});
    auto& scroller = obstacles.AddComponent<PromoScroller>();
    scroller.speed = S::kGroundSpeed;
    // The stack's left face reaches the truck's nose when the damage sound plays.
    const float hitX = S::kVehicleX + 1.5f;
    // Placed by working back from the moment of impact: hitX is -0.1 and the row covers 6.5 * 2 =
    // 13 m in that time, so the stack starts at 12.9. Changing the ground speed or the hit time
    // moves the start with it.
    GameObject& stack = S::Child(obstacles, "CrateStack",
                                 {hitX + S::kGroundSpeed * PromoScenarioBuilder::kArizonaHitSeconds, 0.0f});
    auto& breakable = stack.AddComponent<PromoBreakable>();
    breakable.hitX = hitX;
    // The whole crates get a parent of their own, while the fragments hang from the stack itself,
    // so the whole crates can be switched without touching the pieces.
    GameObject& intact = S::Child(stack, "Intact", {0.0f, 0.0f});
    breakable.intact = &intact;
    // Crate centres in metres, measured from the stack's left end and the road: two side by side
    // and a third resting on both.
    const std::array<glm::vec2, 3> crates{{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.0f, 1.5f}}};
    const Engine::Sprite* crate = art.Get("crate");
    // Pieces fly forward and up from where their crate stood; the row still carries them left at the
    // road's speed, so their own speed adds to it.
    const std::array<glm::vec2, 4> kicks{{{3.0f, 6.5f}, {5.0f, 4.0f}, {2.0f, 8.0f}, {6.0f, 2.5f}}};
    const std::array<float, 4> spins{{320.0f, -410.0f, 250.0f, -290.0f}};
    // One offset per fragment, towards the four quarters of the crate, so the pieces start where
    // they fit together.
    const std::array<glm::vec2, 4> offsets{{{-0.22f, 0.2f}, {0.22f, 0.2f}, {-0.2f, -0.22f}, {0.22f, -0.2f}}};
    for (std::size_t c = 0; c < crates.size(); ++c) {
        // The stack's origin is at height 0 and not on the road, so the road's height is added
        // here: the first crate's centre becomes (0.5, -1.6).
        const glm::vec2 centre = crates[c] + glm::vec2(0.0f, S::kGroundY);
        S::Art(intact, "Crate" + std::to_string(c), crate, centre, 5);
        for (std::size_t f = 0; f < kicks.size(); ++f) {
            // Sprites are numbered from 1 and shared by all the crates; the object's name also
            // takes the crate's index, as in crate_fragment_1_0.
            const std::string name = "crate_fragment_" + std::to_string(f + 1);
            GameObject& piece = S::Art(stack, name + "_" + std::to_string(c), art.Get(name), centre + offsets[f], 6);
            // Adds 0, 0.6 and 1.2 m/s for the three crates, so the top one's pieces fly fastest
            // and the three bursts don't look alike.
            const float lift = 0.6f * static_cast<float>(c);
            // The ground speed in x cancels the row's leftward travel. For the top crate's first
            // piece, x is 6.5 + 3.0 + 1.2 = 10.7, which leaves 4.2 m/s forward on screen, and y is
            // 6.5 + 1.2 = 7.7. Its spin is entry (0 + 2) % 4, so 250.
            breakable.fragments.push_back({&piece.transform(),
                                           {S::kGroundSpeed + kicks[f].x + lift, kicks[f].y + lift},
                                           spins[(f + c) % spins.size()]});
        }
    }
}

void Paris(GameObject& root, const SpriteLibrary& art) {
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E03)) {
        S::Landscape(root, art, *episode, S::kGroundSpeed);
        S::Roadside(root, art, *episode, S::kGroundSpeed);
    }
    GameObject* vehicle = S::Vehicle(root, art, "pickup", S::kVehicleX, 0, S::kGroundSpeed);
    if (!vehicle) return;
    // The pig rides on the child named Body that PromoStage::Vehicle creates, so it follows the
    // body's motion. Renaming that child would silently drop the pig from the scenario.
    Engine::Transform* body = vehicle->transform().Find("Body");
    if (!body) return;
    // Used both to place the sprite and to build the hop clip, so the two must agree on where the
    // pig sits.
    const glm::vec3 rest{-0.78f, 0.62f, 0.0f};
    // Order -3 puts the pig behind the driver at -2 and the chassis at 0, so the body's side hides
    // its lower part.
    S::Art(body->gameObject(), "Pig", art.Get("pig"), {rest.x, rest.y}, -3);
    const auto& hops = PromoScenarioBuilder::kPigHopSeconds;
    body->gameObject().AddComponent<Engine::Animator>().SetController(
        PromoAnimations::Hops("Pig", rest, 0.55f, std::vector<float>(std::begin(hops), std::end(hops))));
}

void Miami(GameObject& root, const SpriteLibrary& art) {
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E04)) {
        S::Landscape(root, art, *episode, S::kGroundSpeed);
        S::Roadside(root, art, *episode, S::kGroundSpeed);
    }
    if (GameObject* runner = S::Vehicle(root, art, "sports", S::kVehicleX + 2.4f, 0, S::kGroundSpeed)) {
        // The runner's surge differs from the police car's in distance and period, so the two
        // don't move in step and the gap keeps changing.
        auto* motion = runner->GetComponent<PromoVehicleMotion>();
        motion->surgeDistance = 0.4f;
        motion->surgePeriod = 3.4f;
    }
    // Starts 5 m behind the runner, at -4.2 against 0.8. Base order -20 puts its parts between -22
    // and -19, all behind the runner's.
    GameObject* police = S::Vehicle(root, art, "police", S::kVehicleX - 2.6f, -20, S::kGroundSpeed);
    if (!police) return;
    auto* motion = police->GetComponent<PromoVehicleMotion>();
    motion->surgeDistance = 0.7f;
    motion->surgePeriod = 2.6f;
    const VehicleArtLayout* layout = art.Vehicle("police");
    Engine::Transform* body = police->transform().Find("Body");
    // A police car with no light bar in its layout still gives chase, only without the flashing
    // lights.
    if (!layout || !layout->lightBar || !body) return;
    GameObject& bar = S::Art(body->gameObject(), "LightBar", art.Get("police_lightbar"), *layout->lightBar, -19);
    // The glows draw at 45, over the foreground row at 40, although the bar itself is at -19.
    S::Art(bar, "GlowRed", art.Get("promo_glow_red"), {-0.2f, 0.1f}, 45, 1.1f);
    S::Art(bar, "GlowBlue", art.Get("promo_glow_blue"), {0.2f, 0.1f}, 45, 1.1f);
    bar.AddComponent<Engine::Animator>().SetController(PromoAnimations::Flash("GlowRed", "GlowBlue", 0.32f));
}

void Cars(GameObject& root, const SpriteLibrary& art) {
    if (const EpisodePalette* episode = Episode(art, GameEpisode::E02)) S::Landscape(root, art, *episode, 0.8f);

    std::vector<const VehicleArtLayout*> shop;
    // Vehicles with a negative index or no preview picture are left out of the line-up.
    for (const VehicleArtLayout& layout : art.vehicles())
        if (layout.index >= 0 && !layout.preview.empty()) shop.push_back(&layout);
    std::sort(shop.begin(), shop.end(), [](auto* a, auto* b) { return a->index < b->index; });

    constexpr int kColumns = 4;
    constexpr float kSpacing = 3.0f;
    constexpr float kScale = 0.64f;
    const float rows[2] = {0.55f, S::kGroundY + 0.66f};
    // The upper deck the first row stands on.
    GameObject& deck = S::Child(root, "Deck", {0.0f, 0.0f});
    auto& shelf = deck.AddComponent<Engine::TerrainRenderer>();
    // The deck's top is the first row's centre less 0.64, at y = -0.09, and runs past both sides
    // of the row.
    shelf.points = {{-9.0f, rows[0] - 0.64f}, {9.0f, rows[0] - 0.64f}};
    shelf.bottomDepth = 0.3f;
    shelf.edgeWidth = 0.12f;
    shelf.fillColor = {0.16f, 0.18f, 0.3f, 0.92f};
    shelf.edgeColor = {1.0f, 0.83f, 0.3f, 1.0f};
    shelf.sortingOrder = -40;

    GameObject& lineup = S::Child(root, "Lineup", {0.0f, 0.0f});
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < shop.size(); ++i) {
        // The row is clamped to 1 so that it stays inside the two entries of rows. Vehicle 5 gets
        // column 1 and row 1, and x = (1 - 1.5) * 3 = -1.5; a full row spans -4.5 to 4.5.
        const int column = static_cast<int>(i) % kColumns;
        const int row = std::min(1, static_cast<int>(i) / kColumns);
        const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kSpacing;
        const std::string name = "V" + std::to_string(i);
        S::Art(lineup, name, art.Get(shop[i]->preview), {x, rows[row]}, 10, kScale);
        // The animator on the line-up finds each picture by this name, so the order of the paths,
        // and with it the order of popping in, is the sorted order.
        paths.push_back(name);
    }
    lineup.AddComponent<Engine::Animator>().SetController(PromoAnimations::PopInTurn(paths, 0.35f, 0.22f));
}

}  // namespace

// Creates each root before filling it and returns plain pointers to objects that belong to the
// scene. No root is switched on or off here, and the camera stands outside them all, so it keeps
// working whichever scenario is showing.
PromoScenarioBuilder::Scenarios PromoScenarioBuilder::Build(Engine::Scene& scene, const SpriteLibrary& art) {
    Camera(scene);
    Scenarios built;
    built.logo = &Root(scene, "Scenario_01_GameLogo");
    Logo(*built.logo, art);
    built.yellowstone = &Root(scene, "Scenario_02_Yellowstone");
    Yellowstone(*built.yellowstone, art);
    built.arizona = &Root(scene, "Scenario_02_Arizona");
    Arizona(*built.arizona, art);
    built.paris = &Root(scene, "Scenario_02_Paris");
    Paris(*built.paris, art);
    built.miami = &Root(scene, "Scenario_02_Miami");
    Miami(*built.miami, art);
    built.cars = &Root(scene, "Scenario_03_Cars");
    Cars(*built.cars, art);
    return built;
}

}  // namespace Tamberlo
