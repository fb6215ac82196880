/*
 * Assembles the promo's scenery and vehicles from library sprites as trees of child objects.
 * Everything is built on Child, which parents and places an object, and on Art, which adds a
 * sprite renderer to it. Movement comes from components attached along the way: each scenery row
 * gets a scroller with a repeat period, and each vehicle a motion component that knows its wheels
 * and body. Draw order is fixed by numbers spread over these functions, from the sky at -100 to
 * the foreground row at 40, so a new piece has to fit between them.
 */
#include "content/promo/PromoStage.h"

#include <array>

#include "content/art/EpisodePalette.h"
#include "content/art/SpriteLibrary.h"
#include "content/art/TerrainSurface.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "ui/promo/PromoScroller.h"
#include "ui/promo/PromoVehicleMotion.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;

// Scenery tiles repeat every 20 m; two side by side cover the widest screen while the row slides by
// one tile.
constexpr float kTileWidth = 20.0f;
// Decorations repeat over a longer stretch than the tiles, so the two patterns don't restart
// together.
constexpr float kRoadsidePeriod = 24.0f;

// Where one scenery layer of an episode goes and how fast it moves; matched to the artwork by
// layer number.
struct LayerPlace {
    std::int32_t layer;
    float speedShare;  ///< of the road's speed: far rows crawl, the foreground outruns the road
    float bottom;      ///< metres
    int order;
};

// The far rows start 0.3 to 0.4 m below the road's surface, and the road draws over them, which
// hides their lower edges. The foreground starts at -3.6 - 0.15 = -3.75, just under the view's
// bottom edge. Layer 1 has no entry.
constexpr std::array<LayerPlace, 4> kLayerPlaces{{
    {4, 0.06f, PromoStage::kGroundY - 0.4f, -90},
    {3, 0.16f, PromoStage::kGroundY - 0.4f, -80},
    {2, 0.35f, PromoStage::kGroundY - 0.3f, -70},
    {0, 1.35f, -PromoStage::kViewHeight * 0.5f - 0.15f, 40},
}};

// Null for a layer without an entry; Landscape then skips that layer's art.
const LayerPlace* PlaceOf(std::int32_t layer) {
    for (const LayerPlace& place : kLayerPlaces)
        if (place.layer == layer) return &place;
    return nullptr;
}

}  // namespace

GameObject& PromoStage::Child(GameObject& parent, const std::string& name, glm::vec2 position) {
    GameObject& object = parent.scene().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    // Set after parenting, so that the position is measured from the parent.
    object.transform().SetLocalPosition({position, 0.0f});
    return object;
}

GameObject& PromoStage::Art(GameObject& parent, const std::string& name, const Engine::Sprite* sprite,
                            glm::vec2 position, int order, float scale) {
    GameObject& object = Child(parent, name, position);
    object.transform().SetLocalScale({scale, scale, 1.0f});
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = order;
    return object;
}

GameObject& PromoStage::Standing(GameObject& parent, const std::string& name, const Engine::Sprite* sprite,
                                 glm::vec2 foot, int order, float scale) {
    glm::vec2 position = foot;
    // Art places the pivot, so the foot is shifted by the pivot's distance from the middle of the
    // bottom edge, scaled like the sprite. A centred pivot on a 2 by 3 m sprite at scale 0.85
    // moves it up 0.5 * 3 * 0.85 = 1.275 m and not sideways.
    if (sprite) position += glm::vec2(sprite->pivot().x - 0.5f, sprite->pivot().y) * sprite->size() * scale;
    return Art(parent, name, sprite, position, order, scale);
}

void PromoStage::Landscape(GameObject& parent, const SpriteLibrary& art, const EpisodePalette& episode, float speed) {
    Art(parent, "Sky", art.Get(episode.sky), {0.0f, 0.4f}, -100);
    Art(parent, "Sun", art.Get(episode.sun), {-3.9f, 2.1f}, -95);
    for (const ParallaxLayerArt& layer : episode.layers) {
        const LayerPlace* place = PlaceOf(layer.layer);
        if (!place) continue;
        const std::string code = "0" + std::to_string(layer.layer);
        GameObject& row = Child(parent, "Row_L" + code, {0.0f, 0.0f});
        auto& scroller = row.AddComponent<PromoScroller>();
        // At a road speed of 6.5, layer 3 moves at 6.5 * 0.16 = 1.04 m/s and takes about 19 s to
        // slide by one tile.
        scroller.speed = speed * place->speedShare;
        scroller.period = kTileWidth;
        const Engine::Sprite* tile = art.Get(layer.sprite);
        for (int i = 0; i < 2; ++i) {
            // The tiles start at -10 and 10. After sliding 20 m the second stands where the first
            // began, so the row can jump back unnoticed.
            const float left = -kTileWidth * 0.5f + kTileWidth * static_cast<float>(i);
            Art(row, "Tile" + std::to_string(i), tile, {left, place->bottom}, place->order);
        }
    }

    GameObject& road = Child(parent, "Road", {0.0f, 0.0f});
    auto& ground = road.AddComponent<Engine::TerrainRenderer>();
    // The road itself stays still: it is a flat, evenly coloured strip wider than the view, so
    // only the scenery has to move.
    ground.points = {{-16.0f, kGroundY}, {16.0f, kGroundY}};
    ground.bottomDepth = 6.0f;
    ground.edgeWidth = 0.22f;
    const TerrainColors& paint = episode.Terrain(TerrainSurface::Road);
    ground.fillColor = paint.fill;
    ground.edgeColor = paint.edge;
    // Over the far rows, which end at -70, and under the roadside at -45 and the vehicles.
    ground.sortingOrder = -50;
}

GameObject& PromoStage::Roadside(GameObject& parent, const SpriteLibrary& art, const EpisodePalette& episode,
                                 float speed) {
    GameObject& row = Child(parent, "Roadside", {0.0f, 0.0f});
    auto& scroller = row.AddComponent<PromoScroller>();
    scroller.speed = speed;
    scroller.period = kRoadsidePeriod;
    const auto count = episode.decorations.size();
    // Leaves before the division below, which has no meaning for zero decorations; the caller
    // still gets a valid, empty row.
    if (count == 0) return row;
    const float spacing = kRoadsidePeriod / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Engine::Sprite* sprite = art.Get(episode.decorations[i]);
        // Each decoration stands in the middle of its share of the period. Four of them are 6 m
        // apart at -9, -3, 3 and 9, and their copies stand 24 m further on to fill the view as the
        // row slides.
        const float x = -kRoadsidePeriod * 0.5f + spacing * (static_cast<float>(i) + 0.5f);
        for (int copy = 0; copy < 2; ++copy) {
            Standing(row, episode.decorations[i] + "_" + std::to_string(copy), sprite,
                     {x + kRoadsidePeriod * static_cast<float>(copy), kGroundY + 0.05f}, -45, 0.85f);
        }
    }
    return row;
}

GameObject* PromoStage::Vehicle(GameObject& parent, const SpriteLibrary& art, std::string_view id, float x, int order,
                                float speed) {
    const VehicleArtLayout* layout = art.Vehicle(id);
    if (!layout) return nullptr;
    // Lifts the vehicle until the back wheel touches the road. With a radius of 0.4 and the wheel
    // at -0.3, y is -2.1 + 0.4 + 0.3 = -1.4, so the wheel's centre is at -1.7 and its rim at -2.1.
    const float y = kGroundY + layout->wheelRadius - layout->backWheel.y;
    GameObject& vehicle = Child(parent, "Vehicle_" + layout->id, {x, y});
    // Holds the chassis and driver but not the wheels, so the body can bob while the wheels stay
    // on the road. Scenario code looks it up by this name.
    GameObject& body = Child(vehicle, "Body", {0.0f, 0.0f});
    Art(body, "Chassis", art.Get(layout->body), {0.0f, 0.0f}, order);
    const DriverArt& driver = art.driver();
    // The driver sits behind the chassis and the wheels in front of it, so one vehicle takes the
    // orders from order - 2 to order + 1. Two vehicles that overlap need base orders at least 4
    // apart.
    GameObject& head = Art(body, "Driver", art.Get(driver.head), layout->driver, order - 2);
    Art(head, "Eyes", art.Get(driver.eyes), driver.eyesOffset, order - 1);
    GameObject& back = Art(vehicle, "BackWheel", art.Get(layout->wheel), layout->backWheel, order + 1);
    GameObject& front = Art(vehicle, "FrontWheel", art.Get(layout->wheel), layout->frontWheel, order + 1);

    // Attached to every vehicle returned, and callers fetch it without a null check.
    auto& motion = vehicle.AddComponent<PromoVehicleMotion>();
    motion.wheels = {&back.transform(), &front.transform()};
    motion.body = &body.transform();
    motion.groundSpeed = speed;
    motion.wheelRadius = layout->wheelRadius;
    return &vehicle;
}

}  // namespace Tamberlo
