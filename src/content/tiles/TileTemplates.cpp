// Layout of a tile file, assets/data/tiles/E0n.json (every key is checked; unknown keys are reported):
//
// {
//   "episode": "E01",                       the file's episode code, the same as its file name
//   "tiles": [
//     {
//       "name": "E01_L01_Flat01",           episode code, "_L" and the two-digit layer, "_" and a free part
//       "tileWidth": 24,                    metres, > 0 (not used on the sky layer, 05)
//       "startYPosition": 0,                height of the left end above the tile's centre, metres (default 0)
//       "endYPosition": 0,                  height of the right end (default 0)
//       "offsetScreenX": 1,                 metres before the view's edge at which a neighbour grows (default 1)
//       "alwaysShown": false,               never hide this route tile's elements (default false)
//       "runOut": 100,                      metres of flat ground going on past the right end at its height,
//                                           drawn with the ground's look: route tiles only, > 0, at most 1000
//                                           (default none); meant for the tile that ends a route. Its
//                                           collider (the child "RunOut") comes on only once play has ended,
//                                           so the run to the finish meets the same physics world as without
//                                           it, while the vehicle rolling on after the end keeps its ground
//       "ground": {                         the tile's profile; required on route tiles, none on layer 05
//         "points": [[-12, 0], [12, 0]],    left to right from x = -w/2 to x = +w/2; a route profile ends at
//                                           its start and end heights, a scenery profile ends where it starts
//         "look": { ... }                   how it is drawn (below)
//       },
//       "deco": [ element, ... ],           decoration, under "Deco"
//       "fixed": [ element, ... ],          fixed elements, under "Fixed"
//       "sets": [                           optional groups, under "Fixed/SETS/<name>"
//         { "name": "Kicker", "shown": true, "elements": [ element, ... ] }
//       ]
//     }
//   ]
// }
//
// An element has a "type" and may have a "name", a "position" [x, y] in metres in its parent, a "rotation"
// in degrees and a "scale" [x, y]. By type:
//   "shape"        decoration: "art" names a sprite of the sprite library, drawn at "sortingOrder"
//   "ground"       a further profile: "points" (left to right), "look"; solid on route tiles unless
//                  "solid" is false
//   "disc"         a filled circle: "radius" (metres), "color" [r, g, b, a], "sortingOrder"
//   "coinRow"      a row of coins dropped onto the ground: "numOfCoins", "coinSpace", "distance",
//                  "hitDistance" (metres)
//   "coinPattern"  one of several coin arrangements, drawn at random: "patterns", each a list of [x, y]
//   "template"     an instance of the template registered at "path" (the finish line, a zone)
//   "group"        a node holding further "elements"
// A look is { "fill": [r, g, b, a], "edge": [r, g, b, a], "edgeWidth": 0.3, "depth": 20, "sortingOrder": 0 }
// (edge width and depth in metres).
//
// Layout of assets/data/spawn.json:
//
// {
//   "commonPrefabs": [ { "name": "Crate", "path": "Objects/Crate" } ],   templates that tiles place as
//                                                                         custom objects, by resource path
//   "deliveryItems": [ { "name": "Pig", "path": "Vehicles/Pig" } ],      loads of secure-delivery levels
//   "vehicles": [0, 1, 2],                  positions in the vehicle catalogue, in vehicle-index order
//   "episodes": [
//     {
//       "name": "Yellowstone",              a label (default "")
//       "episode": "E01",
//       "tiles": "E01",                     the tile file; another episode's file is reused under this
//                                           episode's code ("E01_L01_Flat01" becomes "E02_L01_Flat01")
//       "layerAnchorValues": { "layer05": [x, y, z], ..., "layer00": [x, y, z] },   default [0, 0, 0]
//       "prefabsLayer00": [ names ], "tileRoutesLayer01": [ names ], "prefabsLayer02": [ names ],
//       "prefabsLayer03": [ names ], "prefabsLayer04": [ names ], "prefabsLayer05": [ names ]
//     }
//   ]
// }
//
// A template path that nothing has registered yet gets an empty stand-in, so that the spawn data can
// point at it now: registering the real template later replaces the stand-in in place.

#include "content/tiles/TileTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/objects/ObjectTemplates.h"
#include "content/tiles/RunOutGround.h"
#include "content/tiles/SkyGradient.h"
#include "core/GameChannels.h"
#include "core/GameEpisode.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/JsonReader.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/GradientRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "level/CoinGroundSpawner.h"
#include "level/CoinPatternSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using Engine::JsonNode;
using Engine::JsonReader;

constexpr float kEndTolerance = 1e-3f;
constexpr std::int32_t kMaxCoinsInRow = 1000;
constexpr float kMaxTileWidth = 1000.0f;  // metres
constexpr int kDiscSegments = 24;
constexpr int kSkyLayer = 5;
constexpr int kRouteLayer = 1;
constexpr const char* kEpisodeCodes[] = {"E01", "E02", "E03", "E04"};

struct Look {
    glm::vec4 fill{0.45f, 0.30f, 0.18f, 1.0f};
    glm::vec4 edge{0.30f, 0.65f, 0.20f, 1.0f};
    float edgeWidth = 0.3f;
    float depth = 20.0f;
    int sortingOrder = 0;
};

enum class ElementType { Shape, Ground, Disc, CoinRow, CoinPattern, Template, Group };

// What an element's build found by name, kept for the next build of the same tile. The sprite stays
// good while the library it came from lives (a library replaced in the registry is a new object and
// the old one is destroyed); a registered template never moves, so only a miss is looked up again.
struct BuildCache {
    const Engine::AssetRegistry* registry = nullptr;
    Engine::Ref<SpriteLibrary> library;
    const Engine::Sprite* sprite = nullptr;
    const Engine::Resources* resources = nullptr;
    const Engine::Prefab* prefab = nullptr;
};

struct Element {
    ElementType type = ElementType::Shape;
    std::string name;
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
    std::string art;
    std::vector<glm::vec2> points;
    Look look;
    bool solid = true;
    float radius = 1.0f;
    glm::vec4 color{1.0f};
    int sortingOrder = 0;
    int numOfCoins = 0;
    float coinSpace = 1.0f;
    float distance = 10.0f;
    float hitDistance = -1.0f;
    std::vector<std::vector<glm::vec2>> patterns;
    std::vector<const Engine::Prefab*> arrangements;
    std::string path;
    std::vector<Element> elements;
    mutable BuildCache cache;
};

struct SetData {
    std::string name;
    bool shown = true;
    std::vector<Element> elements;
};

struct TileData {
    std::string name;
    int layer = 0;
    float width = 0.0f;
    float startY = 0.0f;
    float endY = 0.0f;
    int offsetScreenX = 1;
    bool alwaysShown = false;
    float runOut = 0.0f;  // metres
    bool hasGround = false;
    std::vector<glm::vec2> ground;
    Look look;
    std::vector<Element> deco;
    std::vector<Element> fixed;
    std::vector<SetData> sets;
};

// "E0n_L0m_<free>" with n from 1 to 4 and m from 0 to 5; the layer m, or nothing.
std::optional<int> LayerOfName(std::string_view name) {
    if (name.size() < 9 || name[0] != 'E' || name[1] != '0' || name[2] < '1' || name[2] > '4' ||
        name[3] != '_' || name[4] != 'L' || name[5] != '0' || name[6] < '0' || name[6] > '5' ||
        name[7] != '_')
        return std::nullopt;
    return name[6] - '0';
}

std::string LayerLabel(int layer) {
    return "Layer_0" + std::to_string(layer);
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= kEndTolerance;
}

std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// ---- building ---------------------------------------------------------------------------------

GameObject& Node(GameObject& parent, const std::string& name) {
    GameObject& child = parent.scene().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.SetLayer(parent.layer());
    return child;
}

// A sprite of the sprite library by name; null while the game runs without one.
const Engine::Sprite* FindArt(Engine::Runtime& runtime, const std::string& name) {
    if (name.empty())
        return nullptr;
    const SpriteLibrary* library = SpriteLibrary::Find(runtime.assets());
    return library ? library->Get(name) : nullptr;
}

// The element's sprite, found by name on its first build and again only once its library has gone.
const Engine::Sprite* ArtOf(Engine::Runtime& runtime, const Element& element) {
    BuildCache& cache = element.cache;
    const Engine::AssetRegistry& registry = runtime.assets();
    if (cache.registry == &registry && cache.library)
        return cache.sprite;
    SpriteLibrary* library = element.art.empty() ? nullptr : SpriteLibrary::Find(registry);
    if (!library)
        return nullptr;
    cache.registry = &registry;
    cache.library = library;
    cache.sprite = library->Get(element.art);
    return cache.sprite;
}

// A template at path, kept once found: registering the path again replaces the template in place.
const Engine::Prefab* TemplateOf(Engine::Runtime& runtime, const Element& element, std::string_view path) {
    BuildCache& cache = element.cache;
    const Engine::Resources& resources = runtime.resources();
    if (cache.resources == &resources && cache.prefab)
        return cache.prefab;
    cache.resources = &resources;
    cache.prefab = resources.Load(path);
    return cache.prefab;
}

void AddTerrain(GameObject& object, const std::vector<glm::vec2>& points, const Look& look) {
    auto& terrain = object.AddComponent<Engine::TerrainRenderer>();
    terrain.points = points;
    terrain.fillColor = look.fill;
    terrain.edgeColor = look.edge;
    terrain.edgeWidth = look.edgeWidth;
    terrain.bottomDepth = look.depth;
    terrain.sortingOrder = look.sortingOrder;
}

void AddGround(GameObject& object, const std::vector<glm::vec2>& points, const Look& look, bool solid) {
    if (solid) {
        object.SetTag(TileTemplates::kGroundTag);
        object.SetLayer(Engine::LayerMask::Layer01);
        object.AddComponent<Engine::EdgeCollider2D>().SetPoints(points);
    }
    AddTerrain(object, points, look);
}

// Two half discs: a terrain fill reaches down from its profile, so each half is an arch over its diameter.
void AddDisc(GameObject& object, float radius, glm::vec4 color, int sortingOrder) {
    std::vector<glm::vec2> arch;
    for (int i = 0; i <= kDiscSegments; ++i) {
        const float angle = 3.14159265f * (1.0f - static_cast<float>(i) / kDiscSegments);
        arch.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    Look look;
    look.fill = color;
    look.edgeWidth = 0.0f;
    look.depth = 0.001f;
    look.sortingOrder = sortingOrder;
    AddTerrain(Node(object, "Top"), arch, look);
    GameObject& bottom = Node(object, "Bottom");
    bottom.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    AddTerrain(bottom, arch, look);
}

struct BuildContext {
    bool route = false;
    std::string tileName;
    GameStateChannel* gameState = nullptr;
};

void BuildElements(GameObject& parent, const std::vector<Element>& elements, const BuildContext& context);

void BuildElement(GameObject& parent, const Element& element, const BuildContext& context) {
    GameObject& node = Node(parent, element.name);
    node.transform().SetLocalPosition({element.position, 0.0f});
    node.transform().SetLocalEulerAngles({0.0f, 0.0f, element.rotation});
    node.transform().SetLocalScale({element.scale, 1.0f});
    Engine::Runtime& runtime = node.runtime();
    switch (element.type) {
        case ElementType::Shape:
            if (const Engine::Sprite* art = ArtOf(runtime, element)) {
                auto& renderer = node.AddComponent<Engine::SpriteRenderer>();
                renderer.sprite = art;
                renderer.sortingOrder = element.sortingOrder;
            }
            break;
        case ElementType::Ground:
            AddGround(node, element.points, element.look, context.route && element.solid);
            break;
        case ElementType::Disc:
            AddDisc(node, element.radius, element.color, element.sortingOrder);
            break;
        case ElementType::CoinRow: {
            auto& spawner = node.AddComponent<CoinGroundSpawner>();
            spawner.numOfCoins = element.numOfCoins;
            spawner.coinSpace = element.coinSpace;
            spawner.distance_ = element.distance;
            spawner.hitDistance = element.hitDistance;
            spawner.coinPrefab = TemplateOf(runtime, element, ObjectTemplates::kCoinPath);
            break;
        }
        case ElementType::CoinPattern:
            node.AddComponent<CoinPatternSpawner>().objects = element.arrangements;
            break;
        case ElementType::Template:
            if (const Engine::Prefab* prefab = TemplateOf(runtime, element, element.path)) {
                runtime.Instantiate(*prefab, &node.transform());
            } else {
                Engine::Log::Warning("Tile '" + context.tileName + "' places the template at '" +
                                     element.path + "', which is not registered.");
            }
            break;
        case ElementType::Group:
            break;
    }
    BuildElements(node, element.elements, context);
}

void BuildElements(GameObject& parent, const std::vector<Element>& elements, const BuildContext& context) {
    for (const Element& element : elements) BuildElement(parent, element, context);
}

// The run-out continues the profile at its end height. The ghost vertices join it to the tile's own
// ground from the start; they only shape contacts on the tile's last segment, past the finish line.
void AddRunOut(GameObject& root, GameObject& ground, const TileData& tile, const BuildContext& context) {
    const glm::vec2 end = tile.ground.back();
    const std::vector<glm::vec2> points{end, {end.x + tile.runOut, end.y}};
    GameObject& node = Node(root, TileTemplates::kRunOutNode);
    node.SetTag(TileTemplates::kGroundTag);
    node.SetLayer(Engine::LayerMask::Layer01);
    auto& collider = node.AddComponent<Engine::EdgeCollider2D>();
    collider.SetPoints(points);
    collider.SetAdjacentStart(tile.ground[tile.ground.size() - 2]);
    collider.SetEnabled(false);
    if (auto* own = ground.GetComponent<Engine::EdgeCollider2D>())
        own->SetAdjacentEnd(points.back());
    AddTerrain(node, points, tile.look);
    auto& runOut = node.AddComponent<RunOutGround>();
    runOut.ground = &collider;
    runOut.gameStateChannel = context.gameState;
}

// A sky of opaque flat bands and pictures with a gradient backdrop, drawn over each other, becomes
// one gradient that fills its area once; what the pictures show over their backdrop (clouds, stars)
// is drawn on top of it from the picture without its backdrop. False, with nothing built, for any
// other sky: it is then built as written.
bool BuildSkyGradient(GameObject& deco, const std::vector<Element>& elements) {
    Engine::Runtime& runtime = deco.runtime();
    struct Source {
        const Element* element = nullptr;
        const Engine::Sprite* sprite = nullptr;
        std::string rest;
        SkyGradient::Layer layer;
    };
    std::vector<Source> sources;
    for (const Element& element : elements) {
        if (element.rotation != 0.0f || !(element.scale.x > 0.0f) || !(element.scale.y > 0.0f) ||
            !element.elements.empty())
            return false;
        Source source;
        source.element = &element;
        const glm::vec2 at = element.position, scale = element.scale;
        if (element.type == ElementType::Ground) {
            const std::vector<glm::vec2>& points = element.points;
            const bool flat = std::all_of(points.begin(), points.end(), [&](glm::vec2 p) { return p.y == points.front().y; });
            if (!flat || points.size() < 2 || element.look.edgeWidth > 0.0f || element.look.fill.a < 1.0f)
                return false;
            const float top = at.y + scale.y * points.front().y;
            const float bottom = at.y + scale.y * (points.front().y - std::max(element.look.depth, 0.0f));
            source.layer = {at.x + scale.x * points.front().x, at.x + scale.x * points.back().x,
                            {{top, bottom, element.look.fill, element.look.fill}}};
        } else if (element.type == ElementType::Shape) {
            source.sprite = FindArt(runtime, element.art);
            if (!source.sprite || !source.sprite->valid())
                return false;
            auto backdrop = SkyGradient::ReadBackdrop(source.sprite->svg());
            if (!backdrop)
                return false;
            const glm::vec2 size = source.sprite->size() * scale, pivot = source.sprite->pivot();
            const glm::vec2 low = at - pivot * size;
            source.layer.left = low.x;
            source.layer.right = low.x + size.x;
            for (SkyGradient::Band band : backdrop->bands) {
                band.top = low.y + band.top * size.y;
                band.bottom = low.y + band.bottom * size.y;
                source.layer.bands.push_back(band);
            }
            source.rest = std::move(backdrop->rest);
        } else {
            return false;
        }
        sources.push_back(std::move(source));
    }
    if (sources.empty())
        return false;
    // Drawn by sorting order, ties in the order written.
    const auto order = [](const Source& source) {
        return source.element->type == ElementType::Ground ? source.element->look.sortingOrder
                                                           : source.element->sortingOrder;
    };
    std::stable_sort(sources.begin(), sources.end(),
                     [&](const Source& a, const Source& b) { return order(a) < order(b); });
    // A picture's own drawing stays on top only if no layer drawn after it covered any of it.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i].sprite)
            continue;
        const SkyGradient::Layer& picture = sources[i].layer;
        for (std::size_t j = i + 1; j < sources.size(); ++j) {
            const SkyGradient::Layer& later = sources[j].layer;
            if (later.left >= picture.right || later.right <= picture.left)
                continue;
            for (const SkyGradient::Band& over : later.bands)
                for (const SkyGradient::Band& under : picture.bands)
                    if (over.top > under.bottom && over.bottom < under.top)
                        return false;
        }
    }
    std::vector<SkyGradient::Layer> layers;
    for (const Source& source : sources) layers.push_back(source.layer);
    const auto resolved = SkyGradient::Resolve(layers);
    if (!resolved)
        return false;

    GameObject& sky = Node(deco, "Gradient");
    auto& gradient = sky.AddComponent<Engine::GradientRenderer>();
    gradient.bands = resolved->bands;
    gradient.left = resolved->left;
    gradient.right = resolved->right;
    gradient.sortingOrder = order(sources.front());
    for (const Source& source : sources) {
        if (!source.sprite)
            continue;
        // One picture without its backdrop per sprite for the whole run, wherever the sky is built.
        const std::string name = "SkyGradient/" + source.sprite->name();
        const Engine::Sprite* rest = runtime.assets().Get<Engine::Sprite>(name);
        if (!rest)
            rest = &runtime.assets().Create<Engine::Sprite>(name, name, source.rest, source.sprite->pixelsPerUnit(),
                                                            source.sprite->pivot());
        const Element& element = *source.element;
        GameObject& node = Node(deco, element.name);
        node.transform().SetLocalPosition({element.position, 0.0f});
        node.transform().SetLocalScale({element.scale, 1.0f});
        auto& renderer = node.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = rest;
        renderer.sortingOrder = element.sortingOrder;
    }
    return true;
}

void BuildTile(GameObject& root, const TileData& tile, const BuildContext& context) {
    root.SetLayer(Engine::LayerMask::Layer00 + tile.layer);
    if (tile.layer != kSkyLayer) {
        auto& tiling = root.AddComponent<TilingSystem>();
        tiling.tileWidth = tile.width;
        tiling.startYPosition = tile.startY;
        tiling.endYPosition = tile.endY;
        tiling.offsetScreenX = tile.offsetScreenX;
        tiling.alwaysShown = tile.alwaysShown;
    }
    if (tile.hasGround) {
        GameObject& ground = Node(root, TileTemplates::kGroundNode);
        AddGround(ground, tile.ground, tile.look, context.route);
        if (tile.runOut > 0.0f && context.route)
            AddRunOut(root, ground, tile, context);
    }
    GameObject& deco = Node(root, "Deco");
    if (tile.layer != kSkyLayer || !tile.fixed.empty() || !tile.sets.empty() || !BuildSkyGradient(deco, tile.deco))
        BuildElements(deco, tile.deco, context);
    GameObject& fixed = Node(root, "Fixed");
    BuildElements(fixed, tile.fixed, context);
    GameObject& sets = Node(fixed, "SETS");
    for (const SetData& set : tile.sets) {
        GameObject& node = Node(sets, set.name);
        BuildElements(node, set.elements, context);
        node.SetActive(set.shown);
    }
    Node(root, "Custom");
}

Engine::Prefab MakeArrangement(std::string name, std::vector<glm::vec2> points) {
    return Engine::Prefab(std::move(name), [points = std::move(points)](GameObject& root) {
        Engine::Runtime& runtime = root.runtime();
        const Engine::Prefab* coin = runtime.resources().Load(ObjectTemplates::kCoinPath);
        if (!coin) {
            Engine::Log::Warning(std::string("No coin template at '") + ObjectTemplates::kCoinPath +
                                 "'; the arrangement '" + root.name() + "' stays empty.");
            return;
        }
        for (const glm::vec2& p : points)
            runtime.Instantiate(*coin, &root.transform()).transform().SetLocalPosition({p, 0.0f});
    });
}

// ---- reading ----------------------------------------------------------------------------------

class TileFileReader {
public:
    TileFileReader(JsonReader& reader, std::string code) : reader_(reader), code_(std::move(code)) {}

    // Every tile that reads cleanly; names of tiles with problems go to broken.
    std::vector<std::shared_ptr<TileData>> Read(std::set<std::string>& broken) {
        std::vector<std::shared_ptr<TileData>> tiles;
        const JsonNode root = reader_.Root();
        if (!reader_.ExpectObject(root, "the tile file"))
            return tiles;
        reader_.CheckFields(root, {"episode", "tiles"});
        if (const auto episode = reader_.Require<std::string>(root, "episode"); episode && *episode != code_)
            reader_.ReportField(root, "episode",
                                "field \"episode\" is \"" + *episode + "\" in the file of " + code_);
        const auto list = reader_.RequireArray(root, "tiles");
        if (!list)
            return tiles;
        std::set<std::string> names;
        for (const JsonNode& node : reader_.Elements(*list)) {
            const std::size_t before = reader_.Problems().size();
            auto tile = ReadTile(node);
            if (!tile)
                continue;
            if (!names.insert(tile->name).second)
                reader_.ReportField(node, "name", "tile name \"" + tile->name + "\" is used twice");
            if (reader_.Problems().size() != before) {
                broken.insert(tile->name);
                continue;
            }
            tiles.push_back(std::move(tile));
        }
        return tiles;
    }

private:
    std::shared_ptr<TileData> ReadTile(const JsonNode& node) {
        if (!reader_.ExpectObject(node, "a tile"))
            return nullptr;
        reader_.CheckFields(node, {"name", "tileWidth", "startYPosition", "endYPosition", "offsetScreenX",
                                   "alwaysShown", "runOut", "ground", "deco", "fixed", "sets"});
        const auto name = reader_.Require<std::string>(node, "name");
        if (!name)
            return nullptr;
        auto tile = std::make_shared<TileData>();
        tile->name = *name;
        const std::optional<int> layer = LayerOfName(*name);
        if (!layer || name->substr(0, 3) != code_) {
            reader_.ReportField(node, "name",
                                "tile name \"" + *name + "\" must read " + code_ + "_L0<layer 0-5>_<name>");
            return tile;
        }
        tile->layer = *layer;
        const bool sky = tile->layer == kSkyLayer;
        tile->width = sky ? reader_.Optional<float>(node, "tileWidth", 0.0f)
                          : reader_.Require<float>(node, "tileWidth").value_or(0.0f);
        if (!sky && tile->width <= 0.0f && reader_.Field(node, "tileWidth"))
            reader_.ReportField(node, "tileWidth", "field \"tileWidth\" must be above 0");
        if (!sky && tile->width > kMaxTileWidth)
            reader_.ReportField(node, "tileWidth", "field \"tileWidth\" must not be above " +
                                                       std::to_string(static_cast<int>(kMaxTileWidth)));
        tile->startY = reader_.Optional<float>(node, "startYPosition", 0.0f);
        tile->endY = reader_.Optional<float>(node, "endYPosition", 0.0f);
        tile->offsetScreenX = reader_.Optional<std::int32_t>(node, "offsetScreenX", 1);
        tile->alwaysShown = reader_.Optional<bool>(node, "alwaysShown", false);
        ReadRunOut(node, *tile);
        ReadTileGround(node, *tile);
        tile->deco = ReadElementList(node, "deco");
        tile->fixed = ReadElementList(node, "fixed");
        if (const auto sets = reader_.OptionalArray(node, "sets")) {
            std::set<std::string> setNames;
            for (const JsonNode& setNode : reader_.Elements(*sets)) {
                if (!reader_.ExpectObject(setNode, "a set"))
                    continue;
                reader_.CheckFields(setNode, {"name", "shown", "elements"});
                SetData set;
                set.name = reader_.Require<std::string>(setNode, "name").value_or("");
                if (!set.name.empty() && !setNames.insert(set.name).second)
                    reader_.ReportField(setNode, "name",
                                        "set name \"" + set.name + "\" is used twice in this tile");
                set.shown = reader_.Optional<bool>(setNode, "shown", true);
                set.elements = ReadElementList(setNode, "elements");
                tile->sets.push_back(std::move(set));
            }
        }
        return tile;
    }

    void ReadRunOut(const JsonNode& node, TileData& tile) {
        if (!reader_.Field(node, "runOut"))
            return;
        const auto length = reader_.Require<float>(node, "runOut");
        if (!length)
            return;
        if (tile.layer != kRouteLayer) {
            reader_.ReportField(node, "runOut", "field \"runOut\" is only used on route tiles (layer 01)");
        } else if (*length <= 0.0f) {
            reader_.ReportField(node, "runOut", "field \"runOut\" must be above 0");
        } else if (*length > kMaxTileWidth) {
            reader_.ReportField(node, "runOut", "field \"runOut\" must not be above " +
                                                    std::to_string(static_cast<int>(kMaxTileWidth)));
        } else {
            tile.runOut = *length;
        }
    }

    void ReadTileGround(const JsonNode& node, TileData& tile) {
        const auto ground = reader_.Field(node, "ground");
        const bool route = tile.layer == kRouteLayer;
        if (!ground) {
            if (route)
                reader_.Report(node, "missing field \"ground\": a route tile needs its ground profile");
            return;
        }
        if (tile.layer == kSkyLayer) {
            reader_.ReportField(node, "ground", "field \"ground\" is not used on layer 05");
            return;
        }
        if (!reader_.ExpectObject(*ground, "field \"ground\""))
            return;
        reader_.CheckFields(*ground, {"points", "look"});
        const auto points = ReadPoints(*ground, "points");
        if (!points)
            return;
        tile.look = ReadLook(*ground);
        tile.ground = *points;
        tile.hasGround = true;
        const JsonNode pointsNode = *reader_.Field(*ground, "points");
        const glm::vec2 first = points->front();
        const glm::vec2 last = points->back();
        const float half = tile.width / 2.0f;
        if (!Near(first.x, -half) || !Near(last.x, half))
            reader_.Report(pointsNode, "the ground runs from x = " + Number(first.x) + " to " +
                                           Number(last.x) + " but the tile spans " + Number(-half) + " to " +
                                           Number(half));
        if (route) {
            if (!Near(first.y, tile.startY))
                reader_.Report(pointsNode, "the ground starts at height " + Number(first.y) +
                                               " but startYPosition is " + Number(tile.startY));
            if (!Near(last.y, tile.endY))
                reader_.Report(pointsNode, "the ground ends at height " + Number(last.y) +
                                               " but endYPosition is " + Number(tile.endY));
        } else if (!Near(first.y, last.y)) {
            reader_.Report(pointsNode, "a scenery profile must end at the height it starts (" +
                                           Number(first.y) + ", found " + Number(last.y) + ")");
        }
    }

    // At least two points with x rising strictly.
    std::optional<std::vector<glm::vec2>> ReadPoints(const JsonNode& object, std::string_view key) {
        const auto array = reader_.RequireArray(object, key);
        if (!array)
            return std::nullopt;
        std::vector<glm::vec2> points;
        bool ok = true;
        for (const JsonNode& node : reader_.Elements(*array)) {
            const auto p = reader_.As<glm::vec2>(node, "a point");
            if (!p) {
                ok = false;
                continue;
            }
            if (!points.empty() && p->x <= points.back().x) {
                reader_.Report(node, "points must run left to right: x = " + Number(p->x) + " follows " +
                                         Number(points.back().x));
                ok = false;
            }
            points.push_back(*p);
        }
        if (ok && points.size() < 2) {
            reader_.Report(*array, JsonReader::FieldName(key) + " needs at least two points");
            ok = false;
        }
        if (!ok)
            return std::nullopt;
        return points;
    }

    Look ReadLook(const JsonNode& object) {
        Look look;
        const auto node = reader_.Field(object, "look");
        if (!node || !reader_.ExpectObject(*node, "field \"look\""))
            return look;
        reader_.CheckFields(*node, {"fill", "edge", "edgeWidth", "depth", "sortingOrder"});
        look.fill = reader_.Optional<glm::vec4>(*node, "fill", look.fill);
        look.edge = reader_.Optional<glm::vec4>(*node, "edge", look.edge);
        look.edgeWidth = reader_.Optional<float>(*node, "edgeWidth", look.edgeWidth);
        look.depth = reader_.Optional<float>(*node, "depth", look.depth);
        look.sortingOrder = reader_.Optional<std::int32_t>(*node, "sortingOrder", look.sortingOrder);
        return look;
    }

    std::vector<Element> ReadElementList(const JsonNode& object, std::string_view key) {
        std::vector<Element> elements;
        const auto array = reader_.OptionalArray(object, key);
        if (!array)
            return elements;
        for (const JsonNode& node : reader_.Elements(*array))
            if (auto element = ReadElement(node))
                elements.push_back(std::move(*element));
        return elements;
    }

    std::optional<Element> ReadElement(const JsonNode& node) {
        if (!reader_.ExpectObject(node, "an element"))
            return std::nullopt;
        const auto type = reader_.Require<std::string>(node, "type");
        if (!type)
            return std::nullopt;
        static const std::map<std::string, ElementType, std::less<>> kTypes = {
            {"shape", ElementType::Shape},
            {"ground", ElementType::Ground},
            {"disc", ElementType::Disc},
            {"coinRow", ElementType::CoinRow},
            {"coinPattern", ElementType::CoinPattern},
            {"template", ElementType::Template},
            {"group", ElementType::Group}};
        const auto found = kTypes.find(*type);
        if (found == kTypes.end()) {
            reader_.ReportField(node, "type", "unknown element type \"" + *type + "\"");
            return std::nullopt;
        }
        Element element;
        element.type = found->second;
        element.name = reader_.Optional<std::string>(node, "name", *type);
        element.position = reader_.Optional<glm::vec2>(node, "position", element.position);
        element.rotation = reader_.Optional<float>(node, "rotation", element.rotation);
        element.scale = reader_.Optional<glm::vec2>(node, "scale", element.scale);
        switch (element.type) {
            case ElementType::Shape:
                reader_.CheckFields(node, {"type", "name", "position", "rotation", "scale", "art",
                                           "sortingOrder", "elements"});
                element.art = reader_.Optional<std::string>(node, "art", "");
                element.sortingOrder = reader_.Optional<std::int32_t>(node, "sortingOrder", 0);
                break;
            case ElementType::Ground:
                reader_.CheckFields(node, {"type", "name", "position", "rotation", "scale", "points", "look",
                                           "solid", "elements"});
                if (auto points = ReadPoints(node, "points"))
                    element.points = std::move(*points);
                element.look = ReadLook(node);
                element.solid = reader_.Optional<bool>(node, "solid", true);
                break;
            case ElementType::Disc:
                reader_.CheckFields(node, {"type", "name", "position", "rotation", "scale", "radius", "color",
                                           "sortingOrder", "elements"});
                element.radius = reader_.Require<float>(node, "radius").value_or(1.0f);
                if (element.radius <= 0.0f)
                    reader_.ReportField(node, "radius", "field \"radius\" must be above 0");
                element.color = reader_.Optional<glm::vec4>(node, "color", element.color);
                element.sortingOrder = reader_.Optional<std::int32_t>(node, "sortingOrder", 0);
                break;
            case ElementType::CoinRow:
                reader_.CheckFields(node, {"type", "name", "position", "rotation", "scale", "numOfCoins",
                                           "coinSpace", "distance", "hitDistance", "elements"});
                // A row holds a handful of coins; a huge count would spawn without end.
                element.numOfCoins = reader_.RequireInRange(node, "numOfCoins", 0, kMaxCoinsInRow).value_or(0);
                element.coinSpace = reader_.Optional<float>(node, "coinSpace", element.coinSpace);
                element.distance = reader_.Optional<float>(node, "distance", element.distance);
                if (element.distance <= 0.0f)
                    reader_.ReportField(node, "distance", "field \"distance\" must be above 0");
                element.hitDistance = reader_.Optional<float>(node, "hitDistance", element.hitDistance);
                break;
            case ElementType::CoinPattern:
                reader_.CheckFields(
                    node, {"type", "name", "position", "rotation", "scale", "patterns", "elements"});
                if (const auto patterns = reader_.RequireArray(node, "patterns")) {
                    for (const JsonNode& pattern : reader_.Elements(*patterns)) {
                        std::vector<glm::vec2> coins;
                        if (reader_.ExpectArray(pattern, "a pattern"))
                            for (const JsonNode& p : reader_.Elements(pattern))
                                if (auto point = reader_.As<glm::vec2>(p, "a coin position"))
                                    coins.push_back(*point);
                        if (coins.empty())
                            reader_.Report(pattern, "a pattern needs at least one coin");
                        element.patterns.push_back(std::move(coins));
                    }
                    if (element.patterns.empty())
                        reader_.Report(*patterns, "field \"patterns\" needs at least one pattern");
                }
                break;
            case ElementType::Template:
                reader_.CheckFields(node,
                                    {"type", "name", "position", "rotation", "scale", "path", "elements"});
                element.path = reader_.Require<std::string>(node, "path").value_or("");
                break;
            case ElementType::Group:
                reader_.CheckFields(node, {"type", "name", "position", "rotation", "scale", "elements"});
                break;
        }
        element.elements = ReadElementList(node, "elements");
        return element;
    }

    JsonReader& reader_;
    std::string code_;
};

// The tiles of one file, read once however many episodes use it.
struct TileFile {
    std::vector<std::shared_ptr<TileData>> tiles;
    std::set<std::string> broken;
};

// One episode's view of a tile file: its tiles registered under the episode's code.
struct EpisodeTiles {
    std::map<std::string, std::pair<const Engine::Prefab*, int>, std::less<>> byName;  // template, layer
    std::set<std::string> broken;
};

class SpawnReader {
public:
    SpawnReader(Engine::Runtime& runtime, SpawnData& spawnData, const std::vector<VehicleData*>& vehicles,
                std::filesystem::path assetDir, GameStateChannel* gameState)
        : runtime_(runtime),
          spawnData_(spawnData),
          vehicles_(vehicles),
          assetDir_(std::move(assetDir)),
          gameState_(gameState) {}

    std::vector<std::string> Read() {
        spawnData_.commonPrefabs.clear();
        spawnData_.deliveryItems.clear();
        spawnData_.vehicles.clear();
        spawnData_.episodeSpawnDataList.clear();

        const Engine::JsonDocument document = Engine::JsonDocument::Load(TileTemplates::SpawnFile(assetDir_));
        if (!document.IsValid())
            return document.Problems();
        JsonReader reader(document);
        const JsonNode root = reader.Root();
        if (reader.ExpectObject(root, "the spawn data")) {
            reader.CheckFields(root, {"commonPrefabs", "deliveryItems", "vehicles", "episodes"});
            spawnData_.commonPrefabs = ReadTemplates(reader, root, "commonPrefabs");
            spawnData_.deliveryItems = ReadTemplates(reader, root, "deliveryItems");
            if (spawnData_.deliveryItems.empty() && reader.Field(root, "deliveryItems"))
                reader.ReportField(root, "deliveryItems", "field \"deliveryItems\" needs at least one load");
            ReadVehicles(reader, root);
            ReadEpisodes(reader, root);
        }
        std::vector<std::string> problems = std::move(fileProblems_);
        for (std::string& p : reader.TakeProblems()) problems.push_back(std::move(p));
        return problems;
    }

private:
    std::vector<const Engine::Prefab*> ReadTemplates(JsonReader& reader, const JsonNode& root,
                                                     std::string_view key) {
        std::vector<const Engine::Prefab*> templates;
        const auto array = reader.RequireArray(root, key);
        if (!array)
            return templates;
        for (const JsonNode& node : reader.Elements(*array)) {
            if (!reader.ExpectObject(node, "a template"))
                continue;
            reader.CheckFields(node, {"name", "path"});
            const auto name = reader.Require<std::string>(node, "name");
            const auto path = reader.Require<std::string>(node, "path");
            if (!name || !path)
                continue;
            if (const Engine::Prefab* existing = runtime_.resources().Load(*path)) {
                if (existing->name() != *name)
                    reader.ReportField(node, "name",
                                       "the template at \"" + *path + "\" is named \"" + existing->name() +
                                           "\", not \"" + *name + "\"");
                templates.push_back(existing);
                continue;
            }
            templates.push_back(&runtime_.resources().Register(
                *path, Engine::Prefab(*name, [name = *name, path = *path](GameObject&) {
                    Engine::Log::Warning("Template '" + name + "' is not registered at '" + path +
                                         "'; an empty object stands in for it.");
                })));
        }
        return templates;
    }

    void ReadVehicles(JsonReader& reader, const JsonNode& root) {
        const auto array = reader.RequireArray(root, "vehicles");
        if (!array)
            return;
        for (const JsonNode& node : reader.Elements(*array)) {
            const auto index = reader.As<std::int32_t>(node, "a vehicle index");
            if (!index)
                continue;
            if (*index < 0 || *index >= static_cast<int>(vehicles_.size())) {
                reader.Report(node, "vehicle index " + std::to_string(*index) +
                                        " is not in the vehicle catalogue (" +
                                        std::to_string(vehicles_.size()) + " vehicles)");
                continue;
            }
            spawnData_.vehicles.push_back(vehicles_[static_cast<std::size_t>(*index)]);
        }
    }

    void ReadEpisodes(JsonReader& reader, const JsonNode& root) {
        const auto array = reader.RequireArray(root, "episodes");
        if (!array)
            return;
        std::set<GameEpisode> seen;
        for (const JsonNode& node : reader.Elements(*array)) {
            if (!reader.ExpectObject(node, "an episode"))
                continue;
            reader.CheckFields(
                node, {"name", "episode", "tiles", "layerAnchorValues", "prefabsLayer00", "tileRoutesLayer01",
                       "prefabsLayer02", "prefabsLayer03", "prefabsLayer04", "prefabsLayer05"});
            const auto episode =
                reader.RequireEnum<GameEpisode>(node, "episode", "GameEpisode", ParseGameEpisode, 4);
            const auto tiles = reader.Require<std::string>(node, "tiles");
            if (!episode)
                continue;
            if (!seen.insert(*episode).second)
                reader.ReportField(
                    node, "episode",
                    "episode " + ToString(*episode) + " has a record already; only the first one is used");
            EpisodeSpawnData record;
            record.episode = *episode;
            record.name = reader.Optional<std::string>(node, "name", "");
            ReadAnchors(reader, node, record.layerAnchorValuesData);
            const EpisodeTiles* available =
                tiles ? TilesOf(reader, node, *tiles, ToString(*episode)) : nullptr;
            const char* keys[] = {"prefabsLayer00", "tileRoutesLayer01", "prefabsLayer02",
                                  "prefabsLayer03", "prefabsLayer04",    "prefabsLayer05"};
            EpisodeSpawnData::PrefabList* lists[] = {&record.prefabsLayer00, &record.tileRoutesLayer01,
                                                     &record.prefabsLayer02, &record.prefabsLayer03,
                                                     &record.prefabsLayer04, &record.prefabsLayer05};
            std::set<std::string> namingBroken;
            for (int layer = 0; layer < 6; ++layer)
                *lists[layer] = ReadNames(reader, node, keys[layer], layer, available, namingBroken);
            CheckRecord(reader, node, record, namingBroken);
            spawnData_.episodeSpawnDataList.push_back(std::move(record));
        }
        for (GameEpisode episode : {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04})
            if (!seen.count(episode))
                reader.ReportField(root, "episodes", "no record for episode " + ToString(episode));
    }

    static void ReadAnchors(JsonReader& reader, const JsonNode& node, GameLayerAnchorValuesData& values) {
        const auto anchors = reader.Field(node, "layerAnchorValues");
        if (!anchors || !reader.ExpectObject(*anchors, "field \"layerAnchorValues\""))
            return;
        reader.CheckFields(*anchors, {"layer05", "layer04", "layer03", "layer02", "layer01", "layer00"});
        values.layer05 = reader.Optional<glm::vec3>(*anchors, "layer05", values.layer05);
        values.layer04 = reader.Optional<glm::vec3>(*anchors, "layer04", values.layer04);
        values.layer03 = reader.Optional<glm::vec3>(*anchors, "layer03", values.layer03);
        values.layer02 = reader.Optional<glm::vec3>(*anchors, "layer02", values.layer02);
        values.layer01 = reader.Optional<glm::vec3>(*anchors, "layer01", values.layer01);
        values.layer00 = reader.Optional<glm::vec3>(*anchors, "layer00", values.layer00);
    }

    // The templates named by a list; a list naming a tile that had problems of its own goes into
    // namingBroken, so that what follows from the missing tile is not reported again.
    EpisodeSpawnData::PrefabList ReadNames(JsonReader& reader, const JsonNode& node, const char* key,
                                           int layer, const EpisodeTiles* available,
                                           std::set<std::string>& namingBroken) {
        EpisodeSpawnData::PrefabList list;
        const auto array = reader.RequireArray(node, key);
        if (!array)
            return list;
        for (const JsonNode& item : reader.Elements(*array)) {
            const auto name = reader.As<std::string>(item, "a tile name");
            if (!name || !available)
                continue;
            const auto found = available->byName.find(*name);
            if (found == available->byName.end()) {
                if (available->broken.count(*name)) {
                    namingBroken.insert(key);
                } else {
                    reader.Report(item, "unknown tile \"" + *name + "\"");
                }
                continue;
            }
            if (found->second.second != layer) {
                reader.Report(item, "tile \"" + *name + "\" is of " + LayerLabel(found->second.second) +
                                        ", not " + LayerLabel(layer));
                continue;
            }
            list.push_back(found->second.first);
        }
        return list;
    }

    // The lists that the spawner draws from at random must hold something, and the sky its sun and sky.
    static void CheckRecord(JsonReader& reader, const JsonNode& node, const EpisodeSpawnData& record,
                            const std::set<std::string>& namingBroken) {
        const std::pair<const char*, const EpisodeSpawnData::PrefabList*> drawn[] = {
            {"prefabsLayer00", &record.prefabsLayer00},
            {"tileRoutesLayer01", &record.tileRoutesLayer01},
            {"prefabsLayer02", &record.prefabsLayer02},
            {"prefabsLayer03", &record.prefabsLayer03}};
        for (const auto& [key, list] : drawn)
            if (list->empty() && reader.Field(node, key) && !namingBroken.count(key))
                reader.ReportField(node, key, JsonReader::FieldName(key) + " needs at least one tile");
        const std::string code = ToString(record.episode);
        for (const std::string& name : {code + "_L05_Sun", code + "_L05_Sky"})
            if (!EpisodeSpawnData::FindByName(record.prefabsLayer05, name) &&
                reader.Field(node, "prefabsLayer05") && !namingBroken.count("prefabsLayer05"))
                reader.ReportField(node, "prefabsLayer05", "field \"prefabsLayer05\" lacks \"" + name + "\"");
    }

    const EpisodeTiles* TilesOf(JsonReader& reader, const JsonNode& node, const std::string& fileCode,
                                const std::string& episodeCode) {
        bool known = false;
        for (const char* code : kEpisodeCodes) known = known || fileCode == code;
        if (!known) {
            reader.ReportField(
                node, "tiles",
                "field \"tiles\" must name a tile file E01 to E04, found \"" + fileCode + "\"");
            return nullptr;
        }
        const TileFile& file = FileOf(fileCode);
        const std::string key = fileCode + "/" + episodeCode;
        auto found = episodes_.find(key);
        if (found != episodes_.end())
            return &found->second;
        EpisodeTiles& tiles = episodes_[key];
        for (const std::string& name : file.broken) tiles.broken.insert(episodeCode + name.substr(3));
        for (const auto& data : file.tiles) {
            const std::string name = episodeCode + data->name.substr(3);
            BuildContext context;
            context.route = data->layer == kRouteLayer;
            context.tileName = name;
            context.gameState = gameState_;
            const Engine::Prefab& prefab = runtime_.resources().Register(
                TileTemplates::PrefabPath(name),
                Engine::Prefab(name, [data, context](GameObject& root) { BuildTile(root, *data, context); }));
            tiles.byName[name] = {&prefab, data->layer};
        }
        return &tiles;
    }

    const TileFile& FileOf(const std::string& code) {
        auto found = files_.find(code);
        if (found != files_.end())
            return *found->second;
        auto file = std::make_unique<TileFile>();
        const Engine::JsonDocument document =
            Engine::JsonDocument::Load(TileTemplates::TileFile(assetDir_, code));
        if (!document.IsValid()) {
            for (const std::string& p : document.Problems()) fileProblems_.push_back(p);
        } else {
            JsonReader reader(document);
            file->tiles = TileFileReader(reader, code).Read(file->broken);
            RegisterArrangements(code, file->tiles);
            for (std::string& p : reader.TakeProblems()) fileProblems_.push_back(std::move(p));
        }
        return *files_.emplace(code, std::move(file)).first->second;
    }

    // Each coin arrangement becomes a template of its own, shared by every episode that uses the file.
    void RegisterArrangements(const std::string& code, std::vector<std::shared_ptr<TileData>>& tiles) {
        for (auto& tile : tiles) {
            int counter = 0;
            auto visit = [&](auto& self, std::vector<Element>& elements) -> void {
                for (Element& element : elements) {
                    if (element.type == ElementType::CoinPattern) {
                        for (std::size_t i = 0; i < element.patterns.size(); ++i) {
                            const std::string name = element.name + "_" + std::to_string(i);
                            const std::string path = "Tiles/" + code + "/" + tile->name.substr(4) +
                                                     "/Patterns/" + std::to_string(counter++);
                            element.arrangements.push_back(&runtime_.resources().Register(
                                path, MakeArrangement(name, element.patterns[i])));
                        }
                    }
                    self(self, element.elements);
                }
            };
            visit(visit, tile->deco);
            visit(visit, tile->fixed);
            for (SetData& set : tile->sets) visit(visit, set.elements);
        }
    }

    Engine::Runtime& runtime_;
    SpawnData& spawnData_;
    const std::vector<VehicleData*>& vehicles_;
    std::filesystem::path assetDir_;
    GameStateChannel* gameState_ = nullptr;
    std::map<std::string, std::unique_ptr<TileFile>> files_;
    std::map<std::string, EpisodeTiles> episodes_;
    std::vector<std::string> fileProblems_;
};

}  // namespace

std::string TileTemplates::PrefabPath(std::string_view tileName) {
    return "Tiles/" + std::string(tileName);
}

std::filesystem::path TileTemplates::SpawnFile(const std::filesystem::path& assetDir) {
    return assetDir / "data" / "spawn.json";
}

std::filesystem::path TileTemplates::TileFile(const std::filesystem::path& assetDir,
                                              std::string_view episodeCode) {
    return assetDir / "data" / "tiles" / (std::string(episodeCode) + ".json");
}

void TileTemplates::Register(Engine::Runtime& runtime, const GameChannels& channels, SpawnData& spawnData,
                             const std::vector<VehicleData*>& vehicles) {
    for (const std::string& problem :
         Load(runtime, channels, spawnData, vehicles, LevelCatalogueLoader::DefaultAssetDir()))
        Engine::Log::Error(problem);
}

std::vector<std::string> TileTemplates::Load(Engine::Runtime& runtime, const GameChannels& channels,
                                             SpawnData& spawnData, const std::vector<VehicleData*>& vehicles,
                                             const std::filesystem::path& assetDir) {
    // Tiles draw their decoration from the sprite library; the art loader reports its own problems.
    SpriteLibrary::Install(runtime.assets());
    return SpawnReader(runtime, spawnData, vehicles, assetDir, channels.gameState).Read();
}

}  // namespace Tamberlo
