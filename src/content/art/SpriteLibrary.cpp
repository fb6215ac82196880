// Layout of the sprite manifest, assets/sprites/sprites.json (every key is checked; unknown keys are
// reported). Lengths are metres, colours "#rrggbb" or "#rrggbbaa".
//
// {
//   "sprites": [                                   required
//     {
//       "name": "coin",                            unique name the game asks for (required)
//       "file": "coin.svg",                        SVG file inside the manifest's folder (required)
//       "pixelsPerUnit": 100,                      SVG pixels per metre, > 0 ...
//       "size": [0.7, 0.7],                        ... or the size in metres instead (exactly one of them)
//       "pivot": [0.5, 0.5],                       0..1 on both axes, (0, 0) bottom-left (default centre)
//       "border": [48, 48, 48, 48]                 nine-slice border in SVG pixels: left, bottom, right, top
//     }
//   ],
//   "driver": { "head": "driver_head", "eyes": "driver_eyes", "eyesOffset": [0.07, -0.02] },
//   "vehicles": [                                  layouts of the separate vehicle sprites
//     {
//       "id": "pickup",                            unique (required)
//       "index": 0,                                shop index, unique, >= 0 (absent: not a shop vehicle)
//       "body": "vehicle_pickup_body",             sprites (required, preview optional)
//       "wheel": "vehicle_pickup_wheel",
//       "preview": "vehicle_pickup_preview",
//       "bodySize": [2.88, 1.06],                  the body sprite's size, checked against the art
//       "backWheel": [-0.85, -0.45],               wheel centres from the body's pivot
//       "frontWheel": [0.85, -0.45],
//       "wheelRadius": 0.38,                       the wheel sprite must be twice this across
//       "driver": [0.22, 0.42],                    centre of the driver's head from the body's pivot
//       "lightBar": [0, 0.62]                      optional: foot of a roof light bar
//     }
//   ],
//   "episodes": [
//     {
//       "episode": "E01", "name": "YELLOWSTONE",
//       "sky": "e01_sky", "sun": "e01_sun",        sprites (required)
//       "layers": [ { "layer": 4, "sprite": "e01_layer04" } ],     scene layer 0..31 (required)
//       "decorations": [ "e01_pine" ],             optional
//       "skyColors": [ "#5bb8ee", "#e3f5fb" ],     gradient stops, top to bottom, at least two (required)
//       "palette": [ "#5bb8ee" ],                  at least one colour (required)
//       "terrain": { "grass": { "fill": "#7dbb4e", "edge": "#4d8a2e" }, "road": ..., "sand": ...,
//                    "cobbles": ... }              all four surfaces (required)
//     }
//   ]
// }
//
// Every listed sprite is created, even when its file cannot be read (it then draws as the engine's
// placeholder), so that the game still runs and the problem list says what to fix. Which episodes and
// vehicles must exist is the content's rule, checked by its tests, not this loader's.

#include "content/art/SpriteLibrary.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/JsonReader.h"

#ifndef TAMBERLO_ASSET_DIR
// Fallback for a build that does not define the folder. It is a relative path, so it then depends
// on the working directory of the process.
#define TAMBERLO_ASSET_DIR "assets"
#endif

namespace Tamberlo {

namespace {

using Engine::JsonDocument;
using Engine::JsonNode;
using Engine::JsonReader;

// Hand-written art is measured in whole SVG pixels, a centimetre at 100 pixels per metre, so sizes
// stated in metres are compared to the art within just over a centimetre.
constexpr float kSizeTolerance = 0.011f;
// Highest value accepted for a layer's "layer" key; the range check in ReadLayers includes it.
constexpr std::int32_t kLastSceneLayer = 31;
// Highest accepted shop index, itself included. Nothing is sized by it, since VehicleAt searches
// the list instead of indexing an array.
constexpr std::int32_t kLastShopIndex = 1000;

std::string Number(float value) {
    std::ostringstream text;
    text << std::setprecision(4) << value;
    return text.str();
}

std::string Pair(glm::vec2 value) {
    return "[" + Number(value.x) + ", " + Number(value.y) + "]";
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Both axes must agree on their own; a good match on one does not make up for the other. Widths of
// 2.88 and 2.87 pass, 2.88 and 2.86 do not.
bool Near(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) <= kSizeTolerance && std::abs(a.y - b.y) <= kSizeTolerance;
}

// Reads the file in binary mode, so line endings arrive unchanged. A file that cannot be opened
// gives nullopt, while an empty file gives an empty string and so counts as readable; Load then
// finds out whether the text is an SVG.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// A file name that stays inside the sprite folder: relative, and never stepping up out of it.
bool InsideFolder(const std::string& file) {
    const std::filesystem::path path(file);
    // The root name is tested as well because a Windows path such as "C:coin.svg" is not absolute
    // and still names a drive.
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    // Whole path components are compared, so "coin..svg" passes. A path such as "a/../coin.svg" is
    // refused even though it would end up inside the folder again.
    for (const auto& part : path) {
        if (part == "..")
            return false;
    }
    return true;
}

// Turns "#rrggbb" or "#rrggbbaa" into channels from 0 to 1, with digits in either case. The length
// check comes first: it guarantees that text[0] exists and that the digits after the '#' form
// whole pairs.
std::optional<glm::vec4> ParseColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Starting from 1 in every channel makes a colour without the "aa" pair opaque.
    glm::vec4 color{1.0f};
    // Here i steps over the digit pairs and c over the channels. For "#7dbb4e" the first pair
    // gives 7 * 16 + 13 = 125, so red is 125 / 255, about 0.49.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = text[k];
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        color[static_cast<glm::length_t>(c)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

// The caller passes the wording for the field as what, so single colours and list elements share
// this check and still get messages that name their own place.
std::optional<glm::vec4> ColorAt(JsonReader& reader, const JsonNode& node, std::string_view what) {
    const auto text = reader.As<std::string>(node, what);
    if (!text)
        return std::nullopt;
    const auto color = ParseColor(*text);
    if (!color)
        reader.Report(node, std::string(what) + " must be a colour \"#rrggbb\" or \"#rrggbbaa\", found " +
                                Quoted(*text));
    return color;
}

// Looks the field up itself instead of asking for a string, because ColorAt needs the value's node
// to report a malformed colour at the value.
std::optional<glm::vec4> RequireColor(JsonReader& reader, const JsonNode& object, std::string_view key) {
    const auto field = reader.Field(object, key);
    if (!field) {
        reader.ReportField(object, key, "missing " + JsonReader::FieldName(key));
        return std::nullopt;
    }
    return ColorAt(reader, *field, JsonReader::FieldName(key));
}

// Reads a list of colours and leaves out the elements that are not colours. The result can
// therefore be shorter than the list in the file, and also shorter than minimum.
std::vector<glm::vec4> ColorList(JsonReader& reader, const JsonNode& object, std::string_view key,
                                 std::size_t minimum) {
    std::vector<glm::vec4> colors;
    const auto array = reader.RequireArray(object, key);
    if (!array)
        return colors;
    const auto elements = reader.Elements(*array);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (auto color =
                ColorAt(reader, elements[i], JsonReader::FieldName(key) + " element " + std::to_string(i)))
            colors.push_back(*color);
    }
    // The minimum is compared with the elements written, not with those understood. With a minimum
    // of 2, one good and one misspelt colour give only the message about the misspelt one.
    if (elements.size() < minimum)
        reader.Report(*array, JsonReader::FieldName(key) + " needs at least " + std::to_string(minimum) +
                                  (minimum == 1 ? " colour" : " colours"));
    return colors;
}

// What one sprite element said, kept with its node so later checks can point at its fields.
struct SpriteRead {
    SpriteEntry entry;
    // Set only when the manifest gives "size". The scale then stays at its default until Load has
    // the art and can work it out from the pixel width.
    std::optional<glm::vec2> size;
    JsonNode node;
    // Tells art that could not be read, which ReadSprite has already reported, from text that was
    // read but is no SVG, which Load reports.
    bool fileReadable = false;
    std::string svg;
};

// Reads every field before it decides whether the sprite is usable, so that one run reports as
// many mistakes as possible. Only a missing or empty name or a missing file drops the sprite; with
// other mistakes it is returned with defaults in place of the bad values.
std::optional<SpriteRead> ReadSprite(JsonReader& reader, const JsonNode& node,
                                     const std::filesystem::path& dir) {
    if (!reader.ExpectObject(node, "a sprite"))
        return std::nullopt;
    reader.CheckFields(node, {"name", "file", "pixelsPerUnit", "size", "pivot", "border"});
    SpriteRead read;
    read.node = node;
    const auto name = reader.Require<std::string>(node, "name");
    if (name && name->empty())
        reader.ReportField(node, "name", "field \"name\" must not be empty");
    const auto file = reader.Require<std::string>(node, "file");

    // Presence is tested apart from the value, so a "size" of the wrong type still counts as given
    // and is not also reported as missing.
    const bool hasScale = reader.Field(node, "pixelsPerUnit").has_value();
    const bool hasSize = reader.Field(node, "size").has_value();
    // With both keys given neither is used, and the sprite keeps the default scale.
    if (hasScale && hasSize) {
        reader.ReportField(node, "size", "give field \"pixelsPerUnit\" or field \"size\", not both");
    } else if (!hasScale && !hasSize) {
        reader.Report(node, "missing field \"pixelsPerUnit\" (or field \"size\" in metres)");
    } else if (hasScale) {
        if (const auto scale = reader.Require<float>(node, "pixelsPerUnit")) {
            if (*scale > 0.0f)
                read.entry.pixelsPerUnit = *scale;
            else
                reader.ReportField(node, "pixelsPerUnit", "field \"pixelsPerUnit\" must be greater than 0");
        }
    } else if (const auto size = reader.Require<glm::vec2>(node, "size")) {
        // Load divides the pixel width by this width, so zero must not get through.
        if (size->x > 0.0f && size->y > 0.0f)
            read.size = *size;
        else
            reader.ReportField(node, "size",
                               "field \"size\" must be greater than 0 on both axes, found " + Pair(*size));
    }

    // A pivot outside the range is reported and the entry keeps its default, the centre.
    const glm::vec2 pivot = reader.Optional<glm::vec2>(node, "pivot", glm::vec2(0.5f));
    if (pivot.x >= 0.0f && pivot.x <= 1.0f && pivot.y >= 0.0f && pivot.y <= 1.0f)
        read.entry.pivot = pivot;
    else
        reader.ReportField(node, "pivot",
                           "field \"pivot\" must lie within 0 to 1 on both axes, found " + Pair(pivot));

    // The presence test keeps the key optional: without it, Require would treat an absent border
    // as an error.
    if (reader.Field(node, "border")) {
        if (const auto border = reader.Require<glm::vec4>(node, "border")) {
            if (border->x >= 0.0f && border->y >= 0.0f && border->z >= 0.0f && border->w >= 0.0f)
                read.entry.border = *border;
            else
                reader.ReportField(node, "border", "field \"border\" must not be negative");
        }
    }

    // An empty file name is let through here on purpose of the next check, which refuses an empty
    // path and reports it at the field.
    if (!name || name->empty() || !file)
        return std::nullopt;
    read.entry.name = *name;
    // From here on the sprite is returned even when its file is unusable, with svg left empty. Its
    // name then still resolves, so one bad file does not also cause a message at every place that
    // uses the sprite.
    if (!InsideFolder(*file)) {
        reader.ReportField(
            node, "file", "field \"file\" must name a file inside the sprite folder, found " + Quoted(*file));
        return read;
    }
    read.entry.file = dir / *file;
    // With the error code, a failing file system query does not throw; it makes the test false and
    // is reported like a missing file. A folder of that name fails the test too.
    std::error_code error;
    if (!std::filesystem::is_regular_file(read.entry.file, error)) {
        reader.ReportField(node, "file", "sprite file " + Quoted(*file) + " does not exist");
        return read;
    }
    if (auto text = ReadText(read.entry.file)) {
        read.svg = std::move(*text);
        read.fileReadable = true;
    } else {
        reader.ReportField(node, "file", "sprite file " + Quoted(*file) + " cannot be read");
    }
    return read;
}

using SpriteLookup = std::function<const Engine::Sprite*(std::string_view)>;

// Sprite names are checked where they are written, so a typo is reported at its own place.
std::string SpriteName(JsonReader& reader, const JsonNode& object, std::string_view key, bool required,
                       const SpriteLookup& find) {
    // An optional key that is absent gives an empty name without a message. Callers see the same
    // empty name after a reported mistake, so empty simply means that there is no sprite to use.
    if (!required && !reader.Field(object, key))
        return {};
    const auto name = reader.Require<std::string>(object, key);
    if (!name)
        return {};
    if (!find(*name)) {
        reader.ReportField(object, key, JsonReader::FieldName(key) + " names no sprite: " + Quoted(*name));
        return {};
    }
    return *name;
}

// Sizes are compared only with art that could be read; unreadable art is reported with its sprite.
const Engine::Sprite* Measurable(const SpriteLookup& find, const std::string& name) {
    // An empty name stands for a sprite that was not given or not found, so it is not looked up.
    const Engine::Sprite* sprite = name.empty() ? nullptr : find(name);
    return sprite && sprite->valid() ? sprite : nullptr;
}

// Does not fail as a whole: a head or eyes name that does not resolve is reported and left empty,
// and the rest is kept.
DriverArt ReadDriver(JsonReader& reader, const JsonNode& node, const SpriteLookup& find) {
    reader.CheckFields(node, {"head", "eyes", "eyesOffset"});
    DriverArt driver;
    driver.head = SpriteName(reader, node, "head", true, find);
    driver.eyes = SpriteName(reader, node, "eyes", true, find);
    driver.eyesOffset = reader.Optional<glm::vec2>(node, "eyesOffset", glm::vec2(0.0f));
    return driver;
}

// Drops the vehicle when its id or one of its required measurements is missing, or when the wheel
// radius is not positive. A sprite name that does not resolve only leaves that name empty, and a
// size that disagrees with the art is only reported.
std::optional<VehicleArtLayout> ReadVehicle(JsonReader& reader, const JsonNode& node,
                                            const SpriteLookup& find) {
    if (!reader.ExpectObject(node, "a vehicle"))
        return std::nullopt;
    reader.CheckFields(node, {"id", "index", "body", "wheel", "preview", "bodySize", "backWheel",
                              "frontWheel", "wheelRadius", "driver", "lightBar"});
    VehicleArtLayout layout;
    const auto id = reader.Require<std::string>(node, "id");
    // An index that is absent or out of range leaves the layout's default in place; the vehicle
    // itself is still read.
    if (reader.Field(node, "index")) {
        if (const auto index = reader.RequireInRange(node, "index", 0, kLastShopIndex))
            layout.index = *index;
    }
    layout.body = SpriteName(reader, node, "body", true, find);
    layout.wheel = SpriteName(reader, node, "wheel", true, find);
    layout.preview = SpriteName(reader, node, "preview", false, find);
    const auto bodySize = reader.Require<glm::vec2>(node, "bodySize");
    const auto back = reader.Require<glm::vec2>(node, "backWheel");
    const auto front = reader.Require<glm::vec2>(node, "frontWheel");
    const auto radius = reader.Require<float>(node, "wheelRadius");
    const auto driver = reader.Require<glm::vec2>(node, "driver");
    if (reader.Field(node, "lightBar"))
        layout.lightBar = reader.Require<glm::vec2>(node, "lightBar");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // The required fields have all been read by now, so leaving early hides none of their
    // problems.
    if (radius && !(*radius > 0.0f)) {
        reader.ReportField(node, "wheelRadius", "field \"wheelRadius\" must be greater than 0");
        return std::nullopt;
    }
    if (!id || !bodySize || !back || !front || !radius || !driver)
        return std::nullopt;
    // The sprite's size is known only when its art loaded, so the comparison is skipped otherwise.
    // On a mismatch the layout keeps the value from the manifest.
    if (const Engine::Sprite* body = Measurable(find, layout.body); body && !Near(body->size(), *bodySize)) {
        reader.ReportField(node, "bodySize",
                           "field \"bodySize\" is " + Pair(*bodySize) + " m but sprite " +
                               Quoted(layout.body) + " is " + Pair(body->size()) + " m");
    }
    // The tolerance applies to the diameter on both axes. A radius of 0.38 asks for 0.76 by 0.76
    // m: a sprite 0.75 m across passes, one of 0.74 m is reported.
    if (const Engine::Sprite* wheel = Measurable(find, layout.wheel);
        wheel && !Near(wheel->size(), glm::vec2(2.0f * *radius))) {
        reader.ReportField(node, "wheelRadius",
                           "field \"wheelRadius\" is " + Number(*radius) + " m but sprite " +
                               Quoted(layout.wheel) + " is " + Pair(wheel->size()) + " m across");
    }
    layout.id = *id;
    layout.bodySize = *bodySize;
    layout.backWheel = *back;
    layout.frontWheel = *front;
    layout.wheelRadius = *radius;
    layout.driver = *driver;
    return layout;
}

std::vector<ParallaxLayerArt> ReadLayers(JsonReader& reader, const JsonNode& episode,
                                         const SpriteLookup& find) {
    std::vector<ParallaxLayerArt> layers;
    const auto array = reader.RequireArray(episode, "layers");
    if (!array)
        return layers;
    // Both fields are read before the entry is judged, so a bad layer number does not hide a bad
    // sprite name. Entries that pass keep the order of the file.
    for (const JsonNode& element : reader.Elements(*array)) {
        if (!reader.ExpectObject(element, "a layer"))
            continue;
        reader.CheckFields(element, {"layer", "sprite"});
        const auto layer = reader.RequireInRange(element, "layer", 0, kLastSceneLayer);
        std::string sprite = SpriteName(reader, element, "sprite", true, find);
        if (layer && !sprite.empty())
            layers.push_back(ParallaxLayerArt{*layer, std::move(sprite)});
    }
    return layers;
}

std::vector<std::string> ReadDecorations(JsonReader& reader, const JsonNode& episode,
                                         const SpriteLookup& find) {
    std::vector<std::string> decorations;
    const auto array = reader.OptionalArray(episode, "decorations");
    if (!array)
        return decorations;
    const auto elements = reader.Elements(*array);
    // Counted by index because the elements are plain strings without a key; the message needs the
    // position to tell them apart.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string what = "field \"decorations\" element " + std::to_string(i);
        const auto name = reader.As<std::string>(elements[i], what);
        if (!name)
            continue;
        if (find(*name))
            decorations.push_back(*name);
        else
            reader.Report(elements[i], what + " names no sprite: " + Quoted(*name));
    }
    return decorations;
}

// False when a surface is missing or unreadable: the engine needs all four paints of an episode.
bool ReadTerrain(JsonReader& reader, const JsonNode& episode, EpisodePalette& palette) {
    const auto terrain = reader.RequireObject(episode, "terrain");
    if (!terrain)
        return false;
    // These keys must match what TerrainSurfaceKey returns for the surfaces, or a surface would be
    // both required and reported as unknown.
    reader.CheckFields(*terrain, {"grass", "road", "sand", "cobbles"});
    bool complete = true;
    // The loop counter serves as surface and as array index, so the TerrainSurface values must run
    // from 0 without gaps.
    for (std::int32_t s = 0; s < kTerrainSurfaceCount; ++s) {
        const auto paints = reader.RequireObject(*terrain, TerrainSurfaceKey(static_cast<TerrainSurface>(s)));
        if (!paints) {
            // Goes on after a failure so that the remaining surfaces are checked in the same run.
            complete = false;
            continue;
        }
        reader.CheckFields(*paints, {"fill", "edge"});
        const auto fill = RequireColor(reader, *paints, "fill");
        const auto edge = RequireColor(reader, *paints, "edge");
        if (fill && edge)
            palette.terrain[static_cast<std::size_t>(s)] = TerrainColors{*fill, *edge};
        else
            complete = false;
    }
    return complete;
}

// An episode is kept only if its identity, its name and all terrain paints could be read. Sky,
// sun, layers, decorations and colour lists may come out empty or short after a reported problem,
// so users of a palette must cope with that.
std::optional<EpisodePalette> ReadEpisode(JsonReader& reader, const JsonNode& node,
                                          const SpriteLookup& find) {
    if (!reader.ExpectObject(node, "an episode"))
        return std::nullopt;
    reader.CheckFields(
        node, {"episode", "name", "sky", "sun", "layers", "decorations", "skyColors", "palette", "terrain"});
    EpisodePalette palette;
    std::optional<GameEpisode> episode;
    if (const auto text = reader.Require<std::string>(node, "episode")) {
        episode = ParseGameEpisode(*text);
        // UNDEFINED is refused even if it parses, because it is the value of a palette that
        // belongs to no episode.
        if (!episode || *episode == GameEpisode::UNDEFINED) {
            reader.ReportField(node, "episode", "field \"episode\" names no episode: " + Quoted(*text));
            episode.reset();
        }
    }
    const auto name = reader.Require<std::string>(node, "name");
    palette.sky = SpriteName(reader, node, "sky", true, find);
    palette.sun = SpriteName(reader, node, "sun", true, find);
    palette.layers = ReadLayers(reader, node, find);
    palette.decorations = ReadDecorations(reader, node, find);
    palette.skyColors = ColorList(reader, node, "skyColors", 2);
    palette.colors = ColorList(reader, node, "palette", 1);
    // Paints are written straight into the local palette. If some are missing the whole palette is
    // discarded below, so no half-filled terrain array leaves this function.
    const bool terrain = ReadTerrain(reader, node, palette);
    if (!episode || !name || !terrain)
        return std::nullopt;
    palette.episode = *episode;
    palette.name = *name;
    return palette;
}

}  // namespace

std::filesystem::path SpriteLibrary::DefaultManifestFile() {
    return std::filesystem::path(TAMBERLO_ASSET_DIR) / "sprites" / "sprites.json";
}

// Works in two stages: first the sprites of the main manifest and its includes, then the driver,
// vehicles and episodes, which refer to sprites by name. Moving the second stage up would report
// valid names as unknown. The returned library is never null; if the manifest cannot be parsed it
// is empty and the problems say why.
SpriteLibrary::LoadResult SpriteLibrary::Load(const std::filesystem::path& manifestFile) {
    LoadResult result;
    result.library = std::make_unique<SpriteLibrary>();
    SpriteLibrary& library = *result.library;

    const JsonDocument document = JsonDocument::Load(manifestFile);
    if (!document.IsValid()) {
        result.problems = document.Problems();
        return result;
    }
    JsonReader reader(document);
    const JsonNode root = reader.Root();
    if (!reader.ExpectObject(root, "the sprite manifest")) {
        result.problems = reader.TakeProblems();
        return result;
    }
    reader.CheckFields(root, {"sprites", "include", "driver", "vehicles", "episodes"});

    // Shared by the main manifest and the included ones. The reader is a parameter, hiding the
    // outer one, because problems must be reported through the reader of the document that holds
    // the node; dir is the folder that the art is resolved against.
    const auto readSprites = [&library](JsonReader& reader, const JsonNode& root, const std::filesystem::path& dir) {
    if (const auto sprites = reader.RequireArray(root, "sprites")) {
        for (const JsonNode& element : reader.Elements(*sprites)) {
            auto read = ReadSprite(reader, element, dir);
            if (!read)
                continue;
            // All manifests fill the same map, so names must be unique across them too. The first
            // sprite of a name stays; since the main manifest is read first, it wins over an
            // include.
            if (library.records_.count(read->entry.name) != 0) {
                reader.ReportField(read->node, "name",
                                   "sprite name " + Quoted(read->entry.name) + " is listed twice");
                continue;
            }
            auto sprite = std::make_unique<Engine::Sprite>(read->entry.name, read->svg,
                                                           read->entry.pixelsPerUnit, read->entry.pivot);
            // Art that could not be read has its message already; this one is for a file that was
            // read but holds no usable SVG.
            if (read->fileReadable && !sprite->valid()) {
                reader.ReportField(
                    read->node, "file",
                    "sprite file " + Quoted(read->entry.file.filename().string()) + " is not a readable SVG");
            }
            if (sprite->valid() && read->size) {
                // The scale comes from the width alone: art 70 pixels wide with a size of [0.7,
                // 0.7] gives 70 / 0.7 = 100 pixels per metre. Sprite and entry both receive it, so
                // that they agree.
                const float scale = sprite->pixelSize().x / read->size->x;
                sprite->SetPixelsPerUnit(scale);
                read->entry.pixelsPerUnit = scale;
                // The width fits by the way the scale was computed, so this really tests the
                // height. Art of 70 x 70 pixels with a size of [0.7, 0.6] comes out 0.7 m high and
                // is reported.
                if (!Near(sprite->size(), *read->size))
                    reader.ReportField(read->node, "size",
                                       "field \"size\" is " + Pair(*read->size) +
                                           " m but the art's proportions give " + Pair(sprite->size()) +
                                           " m");
            }
            // Left plus right must fit the width, and bottom plus top the height. Borders of 48 on
            // each side need at least 96 pixels per axis; exactly 96 is accepted. A border that is
            // too large is reported but stays in the entry.
            if (sprite->valid() && read->entry.border) {
                const glm::vec4 b = *read->entry.border;
                const glm::vec2 pixels = sprite->pixelSize();
                if (b.x + b.z > pixels.x || b.y + b.w > pixels.y)
                    reader.ReportField(read->node, "border",
                                       "field \"border\" is larger than the sprite (" + Number(pixels.x) +
                                           " x " + Number(pixels.y) + " px)");
            }
            library.order_.push_back(read->entry.name);
            // A separate copy for the key, because the entry is moved in the same call and the
            // order in which arguments are evaluated is not fixed.
            std::string name = read->entry.name;
            library.records_.emplace(std::move(name), Record{std::move(read->entry), std::move(sprite)});
        }
    }
    };

    readSprites(reader, root, manifestFile.parent_path());
    // Further manifests, each a file with a "sprites" list whose art lies beside it: one per area of
    // the game, so that each can grow on its own.
    std::vector<std::string> includedProblems;
    // Each include has its own document and reader, and its problems are collected apart. They are
    // added after those of the main manifest at the end, which keeps the messages of one file
    // together.
    if (const auto includes = reader.OptionalArray(root, "include")) {
        for (const JsonNode& node : reader.Elements(*includes)) {
            const auto relative = reader.As<std::string>(node, "an included manifest");
            if (!relative)
                continue;
            const std::filesystem::path file = manifestFile.parent_path() / *relative;
            const JsonDocument included = JsonDocument::Load(file);
            // A broken include costs only its own sprites; the loop goes on with the next one.
            if (!included.IsValid()) {
                const auto& problems = included.Problems();
                includedProblems.insert(includedProblems.end(), problems.begin(), problems.end());
                continue;
            }
            JsonReader includedReader(included);
            const JsonNode includedRoot = includedReader.Root();
            if (includedReader.ExpectObject(includedRoot, "an included sprite manifest")) {
                // Only "sprites" is known here: an include cannot bring its own driver, vehicles,
                // episodes or further includes.
                includedReader.CheckFields(includedRoot, {"sprites"});
                // File names count from the include's own folder. For an include
                // "police/list.json", the file "car.svg" is looked for in "police" below the main
                // manifest's folder.
                readSprites(includedReader, includedRoot, file.parent_path());
            }
            auto problems = includedReader.TakeProblems();
            includedProblems.insert(includedProblems.end(), problems.begin(), problems.end());
        }
    }

    // Searches the records directly instead of calling Get, which would log a warning for an
    // unknown name. Here the caller reports it with its place in the manifest.
    const SpriteLookup find = [&library](std::string_view name) -> const Engine::Sprite* {
        const auto it = library.records_.find(name);
        return it == library.records_.end() ? nullptr : it->second.sprite.get();
    };

    // The driver is optional. Without the key, the library keeps its default driver and nothing is
    // reported.
    if (const auto driver = reader.Field(root, "driver");
        driver && reader.ExpectObject(*driver, "field \"driver\"")) {
        library.driver_ = ReadDriver(reader, *driver, find);
    }

    if (const auto vehicles = reader.OptionalArray(root, "vehicles")) {
        for (const JsonNode& node : reader.Elements(*vehicles)) {
            auto layout = ReadVehicle(reader, node, find);
            if (!layout)
                continue;
            // The first vehicle with an id is kept and later ones are dropped, since Vehicle could
            // not tell them apart. The returned pointer is only tested, not stored: adding to the
            // vector may move its elements.
            if (library.Vehicle(layout->id)) {
                reader.ReportField(node, "id", "vehicle id " + Quoted(layout->id) + " is listed twice");
                continue;
            }
            // A repeated index costs the later vehicle only its place in the shop. It gets -1,
            // which VehicleAt does not find, and can still be reached by its id.
            if (library.VehicleAt(layout->index)) {
                reader.ReportField(node, "index",
                                   "vehicle index " + std::to_string(layout->index) + " is listed twice");
                layout->index = -1;
            }
            library.vehicles_.push_back(std::move(*layout));
        }
    }

    if (const auto episodes = reader.OptionalArray(root, "episodes")) {
        for (const JsonNode& node : reader.Elements(*episodes)) {
            auto palette = ReadEpisode(reader, node, find);
            if (!palette)
                continue;
            // One palette per episode: the first is kept, and a repeated one is reported and
            // dropped whole instead of being merged.
            if (library.Palette(palette->episode)) {
                reader.ReportField(node, "episode",
                                   "episode " + ToString(palette->episode) + " is listed twice");
                continue;
            }
            library.palettes_.push_back(std::move(*palette));
        }
    }

    result.problems = reader.TakeProblems();
    result.problems.insert(result.problems.end(), includedProblems.begin(), includedProblems.end());
    return result;
}

// A library that is already registered is kept; the manifest is then not read and the result is an
// empty list. Otherwise the new library is registered even if there were problems, so that lookups
// work with whatever did load.
std::vector<std::string> SpriteLibrary::Install(Engine::AssetRegistry& registry,
                                                const std::filesystem::path& manifestFile) {
    if (Find(registry))
        return {};
    LoadResult result = Load(manifestFile);
    registry.Add<SpriteLibrary>(kAssetName, std::move(result.library));
    // The move is spelled out because returning a member of a local would otherwise copy it.
    return std::move(result.problems);
}

SpriteLibrary* SpriteLibrary::Find(const Engine::AssetRegistry& registry) {
    return registry.Get<SpriteLibrary>(kAssetName);
}

// Returns null for an unknown name, so callers must check. The sprite belongs to the library, and
// the pointer must not be used after the library is gone.
const Engine::Sprite* SpriteLibrary::Get(std::string_view name) const {
    const auto it = records_.find(name);
    if (it != records_.end())
        return it->second.sprite.get();
    // The insertion succeeds only the first time a name is missing, so a lookup repeated every
    // frame logs one warning and not a stream of them.
    if (warned_.insert(std::string(name)).second)
        Engine::Log::Warning("No sprite named " + Quoted(name) + " in the sprite library");
    return nullptr;
}

// Unlike Get, an unknown name gives null without a warning, which suits callers that only want to
// know whether a sprite is listed.
const SpriteEntry* SpriteLibrary::Entry(std::string_view name) const {
    const auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second.entry;
}

// Load also uses this search to detect repeated ids, so it must work on a list that is still being
// filled.
const VehicleArtLayout* SpriteLibrary::Vehicle(std::string_view id) const {
    for (const VehicleArtLayout& layout : vehicles_) {
        if (layout.id == id)
            return &layout;
    }
    return nullptr;
}

const VehicleArtLayout* SpriteLibrary::VehicleAt(std::int32_t index) const {
    // Negative means no place in the shop, and several vehicles may have that value. Without this
    // guard, asking for -1 would return whichever of them comes first.
    if (index < 0)
        return nullptr;
    for (const VehicleArtLayout& layout : vehicles_) {
        if (layout.index == index)
            return &layout;
    }
    return nullptr;
}

// Gives null for an episode whose palette was absent from the manifest or was dropped while
// loading, so the caller needs to handle that case.
const EpisodePalette* SpriteLibrary::Palette(GameEpisode episode) const {
    for (const EpisodePalette& palette : palettes_) {
        if (palette.episode == episode)
            return &palette;
    }
    return nullptr;
}

}  // namespace Tamberlo
