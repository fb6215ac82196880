// Layout of an episode file, assets/data/levels/E0n.json (every key is checked; unknown keys are reported):
//
// {
//   "episode": "E01",                        the file's episode, by name ("E01".."E04")
//   "levels": [                              the episode's levels, in any order
//     {
//       "levelNum": 1,                       1 to 20, the lookup key (required)
//       "rawLevelNum": 1,                    kept with the level, read by nothing (default: levelNum)
//       "vehicleStartPosition": [x, y, z],   local start position of the vehicle, world units (required)
//       "zoomInValue": 1.2,                  most zoom-in of the speed-based camera zoom (default 1.2, > 0)
//       "zoomOutValue": 1.5,                 most zoom-out (default 1.5, > 0)
//       "tasks": [                           up to three, in display order (required, may be empty)
//         {
//           "taskType": "TASK_COLLECT_COINS",   a LevelTaskType name (or number) (required)
//           "minimalValueToAchieve": 20,        seconds for TASK_TIME_LIMIT, a count otherwise (default 0)
//           "starOneThreshold": 20,             progress for 1, 2 and 3 stars, counting tasks (default 0)
//           "starTwoThreshold": 30,
//           "starThreeThreshold": 40,
//           "collectItemType": "NONE"           an EpisodeItemType name, a cup on cup tasks (default NONE)
//         }
//       ],
//       "tileChain": [                       the route tiles in order (required)
//         {
//           "tileOrder": 0,                  position in the route, from 0 (required)
//           "tileName": "E01_L01_Flat01",    a route tile template of the episode (required)
//           "startYPosition": 0,             authored end heights, world units, read by nothing (default 0)
//           "endYPosition": 0,
//           "sets": [ { "name": "Ramp", "shown": true } ],   optional element groups (default none)
//           "customObjects": [                                extra objects on the tile (default none)
//             {
//               "prefabName": "Crate",                   a common template (required)
//               "customLocalPosition": [x, y, z],        default [0, 0, 0]
//               "customLocalScale": [x, y, z],           default [1, 1, 1]
//               "customLocalRotation": [x, y, z, w]      quaternion, default [0, 0, 0, 1]
//             }
//           ]
//         }
//       ]
//     }
//   ]
// }
//
// Task types and cups are written by name: designers read "TASK_COLLECT_COINS" more easily than 2.
// Whole-catalogue rules (every level present once, ordered thresholds, one cup of each tier, tile order)
// are the content validator's; this loader reports what makes a single value unreadable.

#include "content/LevelCatalogueLoader.h"

#include <limits>

#include "core/EpisodeItemType.h"
#include "core/LevelTaskType.h"
#include "engine/data/JsonReader.h"

#ifndef TAMBERLO_ASSET_DIR
#define TAMBERLO_ASSET_DIR "assets"
#endif

namespace Tamberlo {

namespace {

using Engine::JsonNode;
using Engine::JsonReader;

constexpr int kLevelsPerEpisode = 20;
constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};

float PositiveOptional(JsonReader& reader, const JsonNode& object, std::string_view key, float defaultValue) {
    const float value = reader.Optional<float>(object, key, defaultValue);
    if (value > 0.0f)
        return value;
    reader.ReportField(object, key, JsonReader::FieldName(key) + " must be greater than 0");
    return defaultValue;
}

std::optional<LevelTask> ReadTask(JsonReader& reader, const JsonNode& node) {
    if (!reader.ExpectObject(node, "a task"))
        return std::nullopt;
    reader.CheckFields(node, {"taskType", "minimalValueToAchieve", "starOneThreshold", "starTwoThreshold",
                              "starThreeThreshold", "collectItemType"});
    LevelTask task;
    const auto type = reader.RequireEnum<LevelTaskType>(node, "taskType", "LevelTaskType",
                                                        &ParseLevelTaskType, kLevelTaskTypeCount);
    task.minimalValueToAchieve = reader.Optional<float>(node, "minimalValueToAchieve", 0.0f);
    task.starOneThreshold = reader.Optional<float>(node, "starOneThreshold", 0.0f);
    task.starTwoThreshold = reader.Optional<float>(node, "starTwoThreshold", 0.0f);
    task.starThreeThreshold = reader.Optional<float>(node, "starThreeThreshold", 0.0f);
    task.collectItemType = reader.OptionalEnum<EpisodeItemType>(node, "collectItemType", "EpisodeItemType",
                                                                &ParseEpisodeItemType, kEpisodeItemTypeCount,
                                                                EpisodeItemType::NONE);
    if (!type)
        return std::nullopt;
    task.taskType = *type;
    return task;
}

std::optional<CustomObjectData> ReadCustomObject(JsonReader& reader, const JsonNode& node) {
    if (!reader.ExpectObject(node, "a custom object"))
        return std::nullopt;
    reader.CheckFields(node,
                       {"prefabName", "customLocalPosition", "customLocalScale", "customLocalRotation"});
    CustomObjectData object;
    const auto name = reader.Require<std::string>(node, "prefabName");
    object.customLocalPosition = reader.Optional<glm::vec3>(node, "customLocalPosition", glm::vec3(0.0f));
    object.customLocalScale = reader.Optional<glm::vec3>(node, "customLocalScale", glm::vec3(1.0f));
    const glm::vec4 rotation =
        reader.Optional<glm::vec4>(node, "customLocalRotation", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    object.customLocalRotation = glm::quat(rotation.w, rotation.x, rotation.y, rotation.z);
    if (!name)
        return std::nullopt;
    object.prefabName = *name;
    return object;
}

void ReadSets(JsonReader& reader, const JsonNode& tile, GameTileData& data) {
    const auto sets = reader.OptionalArray(tile, "sets");
    if (!sets)
        return;
    for (const JsonNode& node : reader.Elements(*sets)) {
        if (!reader.ExpectObject(node, "a set"))
            continue;
        reader.CheckFields(node, {"name", "shown"});
        const auto name = reader.Require<std::string>(node, "name");
        const auto shown = reader.Require<bool>(node, "shown");
        if (!name || !shown)
            continue;
        data.sets.push_back(*name);
        data.setValues.push_back(*shown);
    }
}

std::optional<GameTileData> ReadTile(JsonReader& reader, const JsonNode& node) {
    if (!reader.ExpectObject(node, "a tile"))
        return std::nullopt;
    reader.CheckFields(node,
                       {"tileOrder", "tileName", "startYPosition", "endYPosition", "sets", "customObjects"});
    GameTileData tile;
    const auto order = reader.RequireInRange(node, "tileOrder", 0, std::numeric_limits<std::int32_t>::max());
    const auto name = reader.Require<std::string>(node, "tileName");
    if (name && name->empty())
        reader.ReportField(node, "tileName", "field \"tileName\" must not be empty");
    tile.startYPosition = reader.Optional<float>(node, "startYPosition", 0.0f);
    tile.endYPosition = reader.Optional<float>(node, "endYPosition", 0.0f);
    ReadSets(reader, node, tile);
    if (const auto objects = reader.OptionalArray(node, "customObjects")) {
        for (const JsonNode& element : reader.Elements(*objects)) {
            if (auto object = ReadCustomObject(reader, element))
                tile.customObjects.push_back(std::move(*object));
        }
    }
    if (!order || !name || name->empty())
        return std::nullopt;
    tile.tileOrder = *order;
    tile.tileName = *name;
    return tile;
}

std::unique_ptr<GameLevelData> ReadLevel(JsonReader& reader, const JsonNode& node, GameEpisode episode) {
    if (!reader.ExpectObject(node, "a level"))
        return nullptr;
    reader.CheckFields(node, {"levelNum", "rawLevelNum", "vehicleStartPosition", "zoomInValue",
                              "zoomOutValue", "tasks", "tileChain"});
    auto level = std::make_unique<GameLevelData>();
    level->episode = episode;
    const auto levelNum = reader.RequireInRange(node, "levelNum", 1, kLevelsPerEpisode);
    level->rawLevelNum = reader.Optional<std::int32_t>(node, "rawLevelNum", levelNum.value_or(0));
    if (const auto start = reader.Require<glm::vec3>(node, "vehicleStartPosition"))
        level->vehicleStartPosition = *start;
    level->zoomInValue = PositiveOptional(reader, node, "zoomInValue", 1.2f);
    level->zoomOutValue = PositiveOptional(reader, node, "zoomOutValue", 1.5f);
    if (const auto tasks = reader.RequireArray(node, "tasks")) {
        for (const JsonNode& element : reader.Elements(*tasks)) {
            if (auto task = ReadTask(reader, element))
                level->levelTasks.levelTasks.push_back(*task);
        }
    }
    if (const auto tiles = reader.RequireArray(node, "tileChain")) {
        for (const JsonNode& element : reader.Elements(*tiles)) {
            if (auto tile = ReadTile(reader, element))
                level->tileChainList.push_back(std::move(*tile));
        }
    }
    if (!levelNum)
        return nullptr;
    level->levelNum = *levelNum;
    return level;
}

}  // namespace

std::filesystem::path LevelCatalogueLoader::DefaultAssetDir() {
    return std::filesystem::path(TAMBERLO_ASSET_DIR);
}

std::filesystem::path LevelCatalogueLoader::EpisodeFile(const std::filesystem::path& assetDir,
                                                        GameEpisode episode) {
    return assetDir / "data" / "levels" / (ToString(episode) + ".json");
}

LevelCatalogueLoader::Result LevelCatalogueLoader::Load(const std::filesystem::path& assetDir) {
    Result result;
    result.data = std::make_unique<GameLevelsData>();
    for (GameEpisode episode : kEpisodes) {
        const Engine::JsonDocument document = Engine::JsonDocument::Load(EpisodeFile(assetDir, episode));
        LoadEpisode(document, episode, *result.data, result.problems);
    }
    return result;
}

void LevelCatalogueLoader::LoadEpisode(const Engine::JsonDocument& document, GameEpisode episode,
                                       GameLevelsData& data, std::vector<std::string>& problems) {
    problems.insert(problems.end(), document.Problems().begin(), document.Problems().end());
    GameLevelsData::LevelList* list = data.GetListByEpisode(episode);
    if (!document.IsValid() || list == nullptr)
        return;

    JsonReader reader(document);
    const JsonNode root = reader.Root();
    if (reader.ExpectObject(root, "an episode file")) {
        reader.CheckFields(root, {"episode", "levels"});
        const auto named = reader.RequireEnum<GameEpisode>(root, "episode", "GameEpisode", &ParseGameEpisode,
                                                           kGameEpisodeCount);
        if (named && *named != episode) {
            reader.ReportField(root, "episode",
                               "field \"episode\" says " + ToString(*named) + ", but this is the file of " +
                                   ToString(episode));
        }
        if (const auto levels = reader.RequireArray(root, "levels")) {
            for (const JsonNode& element : reader.Elements(*levels)) {
                if (auto level = ReadLevel(reader, element, episode))
                    list->push_back(std::move(level));
            }
        }
    }
    std::vector<std::string> found = reader.TakeProblems();
    problems.insert(problems.end(), found.begin(), found.end());
}

}  // namespace Tamberlo
