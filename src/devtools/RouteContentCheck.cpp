/*
 * Checks the shipped game data for faults that show up only when several files are compared, such
 * as a task asking for more coins than its route holds. The game's own loaders first fill a
 * private runtime, and their complaints are collected. The spawn and tile files are then reduced
 * to facts per tile: heights, width, coins, jumps and templates. Each level's tile chain is walked
 * to add these facts up, and the totals are held against the level's tasks. A total is used only
 * when every tile of the chain was found; otherwise those comparisons are left out.
 */
#include "devtools/RouteContentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/objects/ObjectTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/EpisodeItemType.h"
#include "core/GameChannels.h"
#include "core/GameEpisode.h"
#include "core/LevelTaskType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonDocument.h"
#include "level/SpawnData.h"
#include "objects/damage/DamageableObjectController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};
// Largest difference at which two heights or rises still count as equal, since decimal values in
// the files rarely subtract exactly.
constexpr float kHeightTolerance = 1e-3f;
constexpr double kPi = 3.14159265358979323846;

// Looks up a field without throwing. A value that is not an object is treated like a missing
// field, so callers can probe data of any shape. The pointer leads into the document and is valid
// only as long as that lives.
const json* Member(const json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A field of another type counts as missing.
std::optional<std::string> StringMember(const json& object, const char* key) {
    const json* value = Member(object, key);
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// Takes whole and fractional numbers alike; anything else counts as missing.
std::optional<double> NumberMember(const json& object, const char* key) {
    const json* value = Member(object, key);
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// Accepts exactly two numbers, as used for points and scales.
std::optional<std::pair<double, double>> PairOf(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    return std::make_pair(value[0].get<double>(), value[1].get<double>());
}

// Writes whole values without a fraction, so 12.0 reads "12" in a message; others use the JSON
// form, such as "0.5". The limit of 1e9 keeps the cast to a whole number in range.
std::string Number(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e9)
        return std::to_string(static_cast<long long>(value));
    std::string text = json(value).dump();
    return text;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// What a part of a tile (its fixed body, or one set) places on the route.
struct Contents {
    // Coins that are sure to be there: for a coin pattern the smallest choice is counted.
    int coins = 0;
    int jumps = 0;
    std::map<std::string, int> templates;  // resource path -> how many

    // Sums the counts path by path, so a template used by several tiles keeps its full number.
    void Add(const Contents& other) {
        coins += other.coins;
        jumps += other.jumps;
        for (const auto& [path, count] : other.templates) templates[path] += count;
    }
};

// What the level check needs to know of one tile. The sets are kept apart from the fixed contents
// because each level entry can show or hide them by name.
struct TileFacts {
    double startY = 0.0;
    double endY = 0.0;
    double width = 0.0;
    bool runOut = false;  // flat ground goes on past the tile's right end
    Contents fixed;
    std::map<std::string, std::pair<bool, Contents>> sets;  // name -> (shown by default, contents)
};

// A profile has a lip where the ground turns down by kLipDegrees or more and falls away after it.
bool HasLip(const json& points, double scaleX, double scaleY) {
    if (!points.is_array())
        return false;
    // Scales the points first, as uneven scaling changes the angles. Entries that are not number
    // pairs are dropped, and their neighbours are then joined directly.
    std::vector<std::pair<double, double>> p;
    for (const json& point : points)
        if (const auto xy = PairOf(point))
            p.emplace_back(xy->first * scaleX, xy->second * scaleY);
    // Tests each inner point against the segments on both sides. Writing i + 1 < size, rather than
    // subtracting from the unsigned size, keeps the loop from running on an empty list.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const double in = std::atan2(p[i].second - p[i - 1].second, p[i].first - p[i - 1].first);
        const double out = std::atan2(p[i + 1].second - p[i].second, p[i + 1].first - p[i].first);
        // Positive where the ground bends downwards. For the points (0,0), (1,1), (2,0.5) the
        // slope goes from 45 to about -26.6 degrees, a turn of about 71.6.
        const double turn = (in - out) * 180.0 / kPi;
        // The second condition leaves out a climb that merely flattens: going from 60 to 10
        // degrees turns by 50, but the ground still rises.
        if (turn >= RouteContentCheck::kLipDegrees && out < 0.0)
            return true;
    }
    return false;
}

// Reads one tile file once; reports the sprites its shapes name that the manifest lacks.
class TileFileFacts {
public:
    // Keeps references to the document and the problem list, so both must outlive the object. A
    // null sprite set turns the sprite check off.
    TileFileFacts(const Engine::JsonDocument& document, const std::set<std::string>* sprites,
                  std::function<bool(const std::string&)> registered, std::vector<std::string>& problems)
        : document_(document), sprites_(sprites), registered_(std::move(registered)), problems_(problems) {}

    // Facts by the part of the tile name after the episode code ("_L01_Flat01").
    std::map<std::string, TileFacts> Read() {
        // Reads every tile in the file, used by a level or not, so a bad sprite or template
        // reference is found even in a tile no route contains.
        std::map<std::string, TileFacts> facts;
        const json* tiles = Member(document_.Root(), "tiles");
        if (tiles == nullptr || !tiles->is_array())
            return facts;
        for (std::size_t i = 0; i < tiles->size(); ++i) {
            const json& tile = (*tiles)[i];
            const Pointer path = Pointer("/tiles") / i;
            const auto name = StringMember(tile, "name");
            // The first three characters are the episode code; a name needs at least one more to
            // leave a usable key.
            if (!name || name->size() < 4)
                continue;
            TileFacts data;
            data.startY = NumberMember(tile, "startYPosition").value_or(0.0);
            data.endY = NumberMember(tile, "endYPosition").value_or(0.0);
            // A negative width would shorten the distance used for the time limit check, so it
            // counts as 0.
            data.width = std::max(0.0, NumberMember(tile, "tileWidth").value_or(0.0));
            data.runOut = NumberMember(tile, "runOut").value_or(0.0) > 0.0;
            // True when the part right after the three-character code is "_L01_", as in
            // "E01_L01_Flat01". Jumps are counted for these tiles only; coins and templates are
            // collected for all.
            const bool route = name->find("_L01_") == 3;
            // The tile's own ground is one profile and gives at most one jump, however many lips
            // it has. Further ground pieces are counted in ReadElements.
            if (const json* ground = Member(tile, "ground"); route && ground != nullptr) {
                if (const json* points = Member(*ground, "points"); points && HasLip(*points, 1.0, 1.0))
                    ++data.fixed.jumps;
            }
            ReadElements(tile, "deco", path, route, 1.0, 1.0, data.fixed);
            ReadElements(tile, "fixed", path, route, 1.0, 1.0, data.fixed);
            if (const json* sets = Member(tile, "sets"); sets != nullptr && sets->is_array()) {
                for (std::size_t s = 0; s < sets->size(); ++s) {
                    const json& set = (*sets)[s];
                    const auto setName = StringMember(set, "name");
                    if (!setName)
                        continue;
                    const json* shown = Member(set, "shown");
                    Contents contents;
                    ReadElements(set, "elements", path / "sets" / s, route, 1.0, 1.0, contents);
                    // A set without a true or false "shown" field counts as shown.
                    data.sets[*setName] = {shown == nullptr || !shown->is_boolean() || shown->get<bool>(),
                                           contents};
                }
            }
            // Drops the episode code from the key, so "E01_L01_Flat01" is stored as "_L01_Flat01"
            // and CheckLevel can find it under another episode's code. If two names share the same
            // ending, the later tile replaces the earlier.
            facts[name->substr(3)] = std::move(data);
        }
        return facts;
    }

private:
    // Walks a list of elements and everything nested in them, adding to the contents passed in.
    // The path grows along with the recursion, so that a problem names the exact place in the
    // file.
    void ReadElements(const json& owner, const char* key, const Pointer& ownerPath, bool route, double scaleX,
                      double scaleY, Contents& contents) {
        const json* elements = Member(owner, key);
        if (elements == nullptr || !elements->is_array())
            return;
        for (std::size_t i = 0; i < elements->size(); ++i) {
            const json& element = (*elements)[i];
            const Pointer path = ownerPath / key / i;
            const auto type = StringMember(element, "type");
            // An element without a type is passed over together with its children.
            if (!type)
                continue;
            // Scales multiply on the way down: a parent of (2, 1) and a child of (1, 0.5) give (2,
            // 0.5). They matter only for the slopes in HasLip; counts do not depend on them.
            double sx = scaleX;
            double sy = scaleY;
            if (const json* scale = Member(element, "scale"))
                if (const auto s = PairOf(*scale)) {
                    sx *= s->first;
                    sy *= s->second;
                }
            if (*type == "shape") {
                const auto art = StringMember(element, "art");
                // A shape with no art or an empty name refers to no sprite and is not reported.
                if (art && !art->empty() && sprites_ != nullptr && !sprites_->contains(*art))
                    problems_.push_back(
                        document_.Describe(path / "art", "sprite " + Quoted(*art) + " is not in the sprite manifest"));
            } else if (*type == "ground") {
                const json* solid = Member(element, "solid");
                // Ground is solid unless the field says false, and only solid ground can count as
                // a jump.
                const bool isSolid = solid == nullptr || !solid->is_boolean() || solid->get<bool>();
                if (route && isSolid)
                    if (const json* points = Member(element, "points"); points && HasLip(*points, sx, sy))
                        ++contents.jumps;
            } else if (*type == "coinRow") {
                // Limits the count to between 0 and a quarter of the largest int before the cast,
                // so a negative or huge number in the file cannot give a wrapped value.
                if (const json* count = Member(element, "numOfCoins"); count && count->is_number_integer())
                    contents.coins += static_cast<int>(std::max<std::int64_t>(
                        0, std::min<std::int64_t>(count->get<std::int64_t>(), INT32_MAX / 4)));
            } else if (*type == "coinPattern") {
                const json* patterns = Member(element, "patterns");
                if (patterns != nullptr && patterns->is_array() && !patterns->empty()) {
                    // Counts the smallest pattern, because only that many coins are there
                    // whichever pattern is used: sizes 5, 3 and 8 count as 3. A pattern that is
                    // not a list counts as 0.
                    std::size_t fewest = SIZE_MAX;
                    for (const json& pattern : *patterns)
                        fewest = std::min(fewest, pattern.is_array() ? pattern.size() : std::size_t{0});
                    contents.coins += static_cast<int>(std::min<std::size_t>(fewest, INT32_MAX / 4));
                }
            } else if (*type == "template") {
                if (const auto templatePath = StringMember(element, "path")) {
                    // Counted even when no such template is registered; that fault is reported
                    // separately just below.
                    ++contents.templates[*templatePath];
                    if (!registered_(*templatePath))
                        problems_.push_back(document_.Describe(
                            path / "path", "no template is registered at " + Quoted(*templatePath)));
                }
            }
            // Done for every type, as any element may carry children. They inherit the scale
            // worked out above.
            ReadElements(element, "elements", path, route, sx, sy, contents);
        }
    }

    const Engine::JsonDocument& document_;
    const std::set<std::string>* sprites_;
    std::function<bool(const std::string&)> registered_;
    std::vector<std::string>& problems_;
};

// What the spawn data says about one episode: the code of the tile file it uses, which several
// episodes can share, and the names allowed on its route.
struct EpisodeRecord {
    std::string tileFile;
    std::set<std::string> routes;
};

// Recognises the three cups by their template path; any other path gives nothing.
std::optional<EpisodeItemType> CupOfPath(const std::string& path) {
    if (path == ObjectTemplates::kCupBronzePath)
        return EpisodeItemType::CUP_BRONZE;
    if (path == ObjectTemplates::kCupSilverPath)
        return EpisodeItemType::CUP_SILVER;
    if (path == ObjectTemplates::kCupGoldPath)
        return EpisodeItemType::CUP_GOLD;
    return std::nullopt;
}

// A task type may be given by name or by number. The number is checked against the enumeration's
// size before the cast, so CheckTasks sees nothing for an unknown value and skips the task.
std::optional<LevelTaskType> TaskTypeOf(const json& task) {
    const json* value = Member(task, "taskType");
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return ParseLevelTaskType(value->get<std::string>());
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= 0 && number < kLevelTaskTypeCount)
            return static_cast<LevelTaskType>(number);
    }
    return std::nullopt;
}

// Keeps two cases apart: a missing field means NONE, while a value that cannot be read gives
// nothing. CheckTasks skips the cup comparison in both.
std::optional<EpisodeItemType> CupOfTask(const json& task) {
    const json* value = Member(task, "collectItemType");
    if (value == nullptr)
        return EpisodeItemType::NONE;
    if (value->is_string())
        return ParseEpisodeItemType(value->get<std::string>());
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= 0 && number < kEpisodeItemTypeCount)
            return static_cast<EpisodeItemType>(number);
    }
    return std::nullopt;
}

// Does one complete check. LoadWorld must run first, since it fills the tables, flags and top
// speed that the later checks read.
class Checker {
public:
    Checker(const std::filesystem::path& assetDir, std::vector<std::string>& problems)
        : assetDir_(assetDir), problems_(problems) {}

    void Run() {
        LoadWorld();
        // Reference problems are gathered while loading but added here, so they follow all the
        // loaders' own messages.
        Append(std::move(references_));
        CheckVehicles();
        for (GameEpisode episode : kEpisodes) {
            // Each level file is opened again as plain JSON, because problems are reported with
            // their position in the document. A file that is not valid is skipped.
            const Engine::JsonDocument document =
                Engine::JsonDocument::Load(LevelCatalogueLoader::EpisodeFile(assetDir_, episode));
            if (document.IsValid())
                CheckEpisode(document, episode);
        }
    }

private:
    // The game's loaders fill a runtime of their own, so that what they accept is what is checked.
    void LoadWorld() {
        auto& assets = runtime_.assets();
        const GameChannels channels = GameChannels::CreateIn(assets);
        Append(SpriteLibrary::Install(assets, assetDir_ / "sprites" / "sprites.json"));
        // Without a library the pointer stays null and the sprite and art layout checks are left
        // out, instead of every sprite being reported as missing.
        if (const SpriteLibrary* library = SpriteLibrary::Find(assets)) {
            sprites_.insert(library->Names().begin(), library->Names().end());
            library_ = library;
        }
        GameContent::RegisterObjectTemplates(runtime_, channels);
        auto vehicles = VehicleCatalogLoader::Load(assets, VehicleCatalogLoader::CatalogFile(assetDir_));
        // Has to be read before the next line moves the problems away. Checks that depend on a
        // full vehicle list look at this flag.
        vehiclesRead_ = vehicles.problems.empty();
        Append(std::move(vehicles.problems));
        VehicleTemplates::Register(runtime_, channels, vehicles.vehicles);
        for (const VehicleData* vehicle : vehicles.vehicles)
            if (const VehicleBodyData* body = vehicle ? VehicleCatalogLoader::FindBody(assets, *vehicle) : nullptr) {
                // Treats the motor speed as degrees per second and turns it into the speed of the
                // wheel's rim. With 1800 degrees per second and a radius of 0.5 m that is 31.4
                // rad/s, or 15.7 m/s. Taking the larger wheel keeps the estimate high, so the time
                // limit check does not accuse a limit that could be met.
                const double radius = std::max(body->backWheel.radius, body->frontWheel.radius);
                topSpeed_ = std::max(topSpeed_, static_cast<double>(vehicle->maxFrontSpeed) * kPi / 180.0 * radius);
            }
        // Only templates registered before the tiles count: the tile loader puts an empty stand-in at any
        // path the spawn data names that nothing else has registered.
        ReadSpawn();
        ReadTileFiles();
        // The object lives in the runtime's assets; the pointer is kept for HasTransportable,
        // which reads what the tile loader puts into it.
        spawnData_ = &assets.Create<SpawnData>(SpawnData::kAssetName);
        const std::vector<std::string> tileProblems =
            TileTemplates::Load(runtime_, channels, *spawnData_, vehicles.vehicles, assetDir_);
        spawnRead_ = tileProblems.empty();
        Append(tileProblems);
    }

    void Append(std::vector<std::string> found) {
        for (std::string& problem : found) problems_.push_back(std::move(problem));
    }

    // Reads the spawn file as plain JSON to learn the common template names and each episode's
    // tiles. Entries without the needed text fields are passed over here.
    void ReadSpawn() {
        spawnDocument_ = Engine::JsonDocument::Load(TileTemplates::SpawnFile(assetDir_));
        if (!spawnDocument_.IsValid())
            return;
        const json& root = spawnDocument_.Root();
        for (const char* key : {"commonPrefabs", "deliveryItems"}) {
            const json* list = Member(root, key);
            if (list == nullptr || !list->is_array())
                continue;
            for (std::size_t i = 0; i < list->size(); ++i) {
                const auto name = StringMember((*list)[i], "name");
                const auto path = StringMember((*list)[i], "path");
                if (!name || !path)
                    continue;
                // Compares as string_view because comparing two char pointers would compare
                // addresses. When a name occurs twice, emplace keeps the first path.
                if (std::string_view(key) == "commonPrefabs")
                    commonPrefabs_.emplace(*name, *path);
                // Both lists are checked for registered templates, though only the common ones are
                // remembered by name. The pointer built here reads like "/commonPrefabs/3/path".
                if (!Registered(*path))
                    references_.push_back(spawnDocument_.Describe(Pointer() / std::string(key) / i / "path",
                                                                  "no template is registered at " + Quoted(*path)));
            }
        }
        if (const json* episodes = Member(root, "episodes"); episodes && episodes->is_array())
            for (const json& record : *episodes) {
                const auto code = StringMember(record, "episode");
                const auto tiles = StringMember(record, "tiles");
                // The first record of an episode code wins; later ones with the same code are
                // ignored.
                if (!code || !tiles || records_.contains(*code))
                    continue;
                EpisodeRecord episode;
                episode.tileFile = *tiles;
                if (const json* routes = Member(record, "tileRoutesLayer01"); routes && routes->is_array())
                    for (const json& name : *routes)
                        if (name.is_string())
                            episode.routes.insert(name.get<std::string>());
                records_.emplace(*code, std::move(episode));
            }
        // Set only after a valid read, so that CheckCustomObjects does not call every name unknown
        // when the spawn file could not be read.
        spawnKnown_ = true;
    }

    void ReadTileFiles() {
        // Collects the codes in a set first, so a tile file shared by several episodes is read
        // once and its problems are listed once.
        std::set<std::string> codes;
        for (const auto& [episode, record] : records_) codes.insert(record.tileFile);
        for (const std::string& code : codes) {
            const Engine::JsonDocument document = Engine::JsonDocument::Load(TileTemplates::TileFile(assetDir_, code));
            // No entry is made for such a file, and levels that depend on it then count as
            // incomplete.
            if (!document.IsValid())
                continue;
            tiles_[code] = TileFileFacts(document, library_ ? &sprites_ : nullptr,
                                         [this](const std::string& path) { return Registered(path); }, references_)
                               .Read();
        }
    }

    // Goes through the catalogue as plain JSON to give each problem its place. The values here are
    // compared with the limits in RouteContentCheck, and a missing number is not reported.
    void CheckVehicles() {
        const Engine::JsonDocument document = Engine::JsonDocument::Load(VehicleCatalogLoader::CatalogFile(assetDir_));
        if (!document.IsValid())
            return;
        const json* vehicles = Member(document.Root(), "vehicles");
        if (vehicles == nullptr || !vehicles->is_array())
            return;
        for (std::size_t i = 0; i < vehicles->size(); ++i) {
            const json& vehicle = (*vehicles)[i];
            const Pointer path = Pointer("/vehicles") / i;
            // Both ends of the range are allowed.
            if (const auto speed = NumberMember(vehicle, "maxFrontSpeed");
                speed && (*speed < RouteContentCheck::kMinFrontSpeed || *speed > RouteContentCheck::kMaxFrontSpeed))
                problems_.push_back(document.Describe(
                    path / "maxFrontSpeed", "field \"maxFrontSpeed\" " + Number(*speed) + " is outside " +
                                                Number(RouteContentCheck::kMinFrontSpeed) + " to " +
                                                Number(RouteContentCheck::kMaxFrontSpeed) +
                                                ", the range the speed rating is made for"));
            if (const auto price = NumberMember(vehicle, "vehiclePrice"); price && *price > RouteContentCheck::kMaxPrice)
                problems_.push_back(document.Describe(
                    path / "vehiclePrice", "field \"vehiclePrice\" " + Number(*price) + " is above " +
                                               Number(RouteContentCheck::kMaxPrice) + " coins"));
            // The position in the list is the index used for the art layout. The test waits for a
            // catalogue read without problems and for a sprite library to ask.
            if (library_ != nullptr && vehiclesRead_ && library_->VehicleAt(static_cast<std::int32_t>(i)) == nullptr)
                problems_.push_back(document.Describe(
                    path, "vehicle " + std::to_string(i) + " has no art layout of that index in the sprite manifest"));
        }
    }

    // A template counts as registered when the runtime's resources return something for its path.
    bool Registered(const std::string& path) { return runtime_.resources().Load(path) != nullptr; }

    // Finds out by building the object and searching it for a DamageableObjectController, so the
    // answer follows the template itself rather than a list of names. The copy is destroyed at
    // once, and the result is remembered because the same paths recur in many levels. An
    // unregistered path gives false.
    bool IsBreakable(const std::string& path) {
        const auto known = breakable_.find(path);
        if (known != breakable_.end())
            return known->second;
        bool result = false;
        if (const Engine::Prefab* prefab = runtime_.resources().Load(path)) {
            Engine::GameObject& object = runtime_.Instantiate(*prefab);
            result = object.GetComponentInChildren<DamageableObjectController>(true) != nullptr;
            runtime_.DestroyImmediate(object);
        }
        breakable_.emplace(path, result);
        return result;
    }

    void Report(const Engine::JsonDocument& document, const Pointer& at, const std::string& message) {
        problems_.push_back(document.Describe(at, message));
    }

    void CheckEpisode(const Engine::JsonDocument& document, GameEpisode episode) {
        const json* levels = Member(document.Root(), "levels");
        if (levels == nullptr || !levels->is_array())
            return;
        const std::string code = ToString(episode);
        const auto record = records_.find(code);
        // Null when the spawn data has no record of this episode; the tile table is null as well
        // when its file was not read. Levels are still walked in both cases, with fewer checks.
        const EpisodeRecord* spawn = record == records_.end() ? nullptr : &record->second;
        const std::map<std::string, TileFacts>* tiles = nullptr;
        if (spawn != nullptr)
            if (const auto file = tiles_.find(spawn->tileFile); file != tiles_.end())
                tiles = &file->second;
        for (std::size_t i = 0; i < levels->size(); ++i)
            CheckLevel(document, (*levels)[i], Pointer("/levels") / i, code, spawn, tiles);
    }

    // Walks the tiles from start to finish, adding up what the route holds and checking the joints
    // on the way. The totals go to CheckTasks at the end, together with the word on whether they
    // cover the whole route.
    void CheckLevel(const Engine::JsonDocument& document, const json& level, const Pointer& levelPath,
                    const std::string& code, const EpisodeRecord* spawn,
                    const std::map<std::string, TileFacts>* tiles) {
        const json* chain = Member(level, "tileChain");
        if (chain == nullptr || !chain->is_array())
            return;
        Contents route;
        // Length of all tiles but the first and last. Widths of 40, 60, 80 and 50 give 60 + 80 =
        // 140.
        double between = 0.0;
        // Stays true only while each tile of the chain is found. A single unknown tile could hold
        // the missing coins or cups, so the totals must not be used against the tasks after that.
        bool complete = spawn != nullptr && tiles != nullptr;
        std::optional<double> previousEnd;
        for (std::size_t i = 0; i < chain->size(); ++i) {
            const json& entry = (*chain)[i];
            const Pointer path = levelPath / "tileChain" / i;
            const auto name = StringMember(entry, "tileName");
            const TileFacts* facts = nullptr;
            if (name && spawn != nullptr) {
                // A tile outside the episode's route list is reported and not looked up, so it
                // also makes the route incomplete.
                if (!spawn->routes.contains(*name)) {
                    Report(document, path / "tileName",
                           "tile " + Quoted(*name) + " is not a route tile of " + code +
                               " (tileRoutesLayer01 in spawn.json)");
                } else if (tiles != nullptr && name->size() >= 4) {
                    // Searches by the name without its episode code, which is how TileFileFacts
                    // stored it.
                    if (const auto found = tiles->find(name->substr(3)); found != tiles->end())
                        facts = &found->second;
                }
            }
            if (facts == nullptr) {
                complete = false;
                // Forgets the last height, so the tile after an unknown one is not compared with a
                // tile that is not its neighbour.
                previousEnd.reset();
                // The names of the objects placed by this entry can be checked even though the
                // tile itself is unknown.
                CheckCustomObjects(document, entry, path, route);
                continue;
            }
            CheckHeights(document, entry, path, *name, *facts, previousEnd);
            if (facts->runOut && i + 1 < chain->size())
                Report(document, path / "tileName",
                       "tile " + Quoted(*name) +
                           " runs on past its end (runOut) but is not the last tile of the route");
            if (i > 0 && i + 1 < chain->size())
                between += facts->width;
            route.Add(facts->fixed);
            // Starts from the tile's own defaults and lets the level entry override them by name.
            // The sets are added only once all overrides are in, so each shown set counts once
            // even if the entry lists it twice.
            std::map<std::string, bool> shown;
            for (const auto& [setName, set] : facts->sets) shown[setName] = set.first;
            if (const json* sets = Member(entry, "sets"); sets && sets->is_array())
                for (std::size_t s = 0; s < sets->size(); ++s) {
                    const auto setName = StringMember((*sets)[s], "name");
                    const json* value = Member((*sets)[s], "shown");
                    if (!setName)
                        continue;
                    if (!facts->sets.contains(*setName)) {
                        Report(document, path / "sets" / s / "name",
                               "tile " + Quoted(*name) + " has no set " + Quoted(*setName));
                        continue;
                    }
                    // An entry that names a set without a true or false value leaves its default
                    // in place.
                    if (value && value->is_boolean())
                        shown[*setName] = value->get<bool>();
                }
            for (const auto& [setName, set] : facts->sets)
                if (shown[setName])
                    route.Add(set.second);
            CheckCustomObjects(document, entry, path, route);
        }
        CheckTasks(document, level, levelPath, route, between, complete);
    }

    // Makes two tests: the entry must start at the height where the one before ended, and it must
    // rise as much as the tile does. A tile drawn from 0 to 3 fits an entry from 2 to 5, because
    // only the difference counts. Missing heights are taken as 0.
    void CheckHeights(const Engine::JsonDocument& document, const json& entry, const Pointer& path,
                      const std::string& name, const TileFacts& facts, std::optional<double>& previousEnd) {
        const auto start = NumberMember(entry, "startYPosition");
        const auto end = NumberMember(entry, "endYPosition");
        const double startY = start.value_or(0.0);
        const double endY = end.value_or(0.0);
        // Points at the field when it exists and otherwise at the whole entry, so the message
        // never names a place that is not in the file.
        const Pointer startAt = start ? path / "startYPosition" : path;
        if (previousEnd && std::fabs(startY - *previousEnd) > kHeightTolerance)
            Report(document, startAt,
                   "startYPosition " + Number(startY) + " does not meet the endYPosition " +
                       Number(*previousEnd) + " of the tile before");
        const double rise = endY - startY;
        const double tileRise = facts.endY - facts.startY;
        if (std::fabs(rise - tileRise) > kHeightTolerance)
            Report(document, end ? path / "endYPosition" : path,
                   "this entry rises " + Number(rise) + " but tile " + Quoted(name) + " rises " +
                       Number(tileRise));
        // Takes over the entry's own end even after a mismatch, so one wrong height is not
        // reported again at every later tile.
        previousEnd = endY;
    }

    // Adds the objects a level places on a tile by itself. Their short names are turned into
    // template paths first, so they are counted together with the tile's own templates.
    void CheckCustomObjects(const Engine::JsonDocument& document, const json& entry, const Pointer& path,
                            Contents& route) {
        const json* objects = Member(entry, "customObjects");
        if (objects == nullptr || !objects->is_array())
            return;
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const auto name = StringMember((*objects)[i], "prefabName");
            if (!name)
                continue;
            const auto found = commonPrefabs_.find(*name);
            if (found == commonPrefabs_.end()) {
                // An unknown name is reported only if the spawn file was read; otherwise the table
                // is empty and says nothing about the name.
                if (spawnKnown_)
                    Report(document, path / "customObjects" / i / "prefabName",
                           "no common template is named " + Quoted(*name) + " (commonPrefabs in spawn.json)");
                continue;
            }
            ++route.templates[found->second];
        }
    }

    // Reports each star threshold of a task that asks for more than the route holds.
    void CheckThresholds(const Engine::JsonDocument& document, const json& task, const Pointer& path, double holds,
                         const std::string& because) {
        // Each threshold is judged by itself, and a missing one is skipped. Asking for exactly
        // what the route holds is allowed.
        for (const char* field : {"starOneThreshold", "starTwoThreshold", "starThreeThreshold"}) {
            const auto value = NumberMember(task, field);
            if (value && *value > holds)
                Report(document, path / field,
                       "field " + Quoted(field) + " asks for " + Number(*value) + " but " + because);
        }
    }

    // A time limit shorter than the fastest vehicle needs at its top speed for the tiles between the start
    // and the finish tile (a distance every run must cover) cannot be met.
    void CheckTimeLimit(const Engine::JsonDocument& document, const Pointer& at, const std::string& what,
                        std::optional<double> limit, double between) {
        // Without a limit, a known top speed or a distance there is nothing to compare; this also
        // keeps the division below from using zero.
        if (!limit || topSpeed_ <= 0.0 || between <= 0.0)
            return;
        // For example, 300 m at 15 m/s take 20 s: a limit of 18 is reported, one of 20 is
        // accepted.
        const double fastest = between / topSpeed_;
        if (*limit >= fastest)
            return;
        char text[160];
        std::snprintf(text, sizeof text,
                      "%s of %s s but the %.0f m between the start and finish tiles take at least "
                      "%.1f s at the top speed of the fastest vehicle (%.1f m/s)",
                      what.c_str(), Number(*limit).c_str(), between, fastest, topSpeed_);
        Report(document, at, text);
    }

    // Compares what each task asks for with what the route holds, then looks the other way for
    // cups that no task wants. Tests against totals need a complete route; the delivery test
    // depends on the vehicles instead.
    void CheckTasks(const Engine::JsonDocument& document, const json& level, const Pointer& levelPath,
                    const Contents& route, double between, bool complete) {
        const json* tasks = Member(level, "tasks");
        if (tasks == nullptr || !tasks->is_array())
            return;
        int breakables = 0;
        std::set<EpisodeItemType> cups;
        // Cups matter only by kind, so they go into a set, while breakable objects are counted
        // with their number. A template can be one or the other, not both.
        for (const auto& [path, count] : route.templates) {
            if (const auto cup = CupOfPath(path))
                cups.insert(*cup);
            else if (IsBreakable(path))
                breakables += count;
        }
        std::set<EpisodeItemType> asked;
        for (std::size_t i = 0; i < tasks->size(); ++i) {
            const json& task = (*tasks)[i];
            const Pointer path = levelPath / "tasks" / i;
            const auto type = TaskTypeOf(task);
            // A task whose type cannot be read is passed over here.
            if (!type)
                continue;
            const auto target = NumberMember(task, "minimalValueToAchieve");
            // Falls back to the task itself when it has no target field to point at.
            const Pointer targetAt = target ? path / "minimalValueToAchieve" : path;
            switch (*type) {
                case LevelTaskType::TASK_COLLECT_EPISODE_ITEM: {
                    const auto cup = CupOfTask(task);
                    if (!cup || *cup == EpisodeItemType::NONE)
                        break;
                    // Noted even for an incomplete route, and before the comparison, so that the
                    // last loop knows all cups the tasks name.
                    asked.insert(*cup);
                    if (complete && !cups.contains(*cup))
                        Report(document, Member(task, "collectItemType") ? path / "collectItemType" : path,
                               "the route holds no " + ToString(*cup));
                    break;
                }
                case LevelTaskType::TASK_DESTROY:
                    // The thresholds are looked at only when the target itself can be met. A
                    // target that is too high would usually bring the same message for each star.
                    if (complete && target && *target > breakables)
                        Report(document, targetAt,
                               "a destroy target of " + Number(*target) + " but the route holds " +
                                   std::to_string(breakables) + " breakable objects");
                    else if (complete)
                        CheckThresholds(document, task, path, breakables,
                                        "the route holds " + std::to_string(breakables) + " breakable objects");
                    break;
                case LevelTaskType::TASK_COLLECT_COINS:
                    if (complete && target && *target > route.coins)
                        Report(document, targetAt,
                               "a coin target of " + Number(*target) + " but the route holds " +
                                   std::to_string(route.coins) + " coins");
                    else if (complete)
                        CheckThresholds(document, task, path, route.coins,
                                        "the route holds " + std::to_string(route.coins) + " coins");
                    break;
                case LevelTaskType::TASK_EVO_BACKFLIP:
                case LevelTaskType::TASK_EVO_FRONTFLIP: {
                    // An upper limit, not a forecast: every counted jump is credited with the most
                    // flips the check allows. A route without jumps allows none.
                    const int flips = RouteContentCheck::kFlipsPerJump * route.jumps;
                    if (complete && target && *target > flips)
                        Report(document, targetAt,
                               "a flip target of " + Number(*target) + " but the route has " +
                                   std::to_string(route.jumps) + " jumps (at most " +
                                   std::to_string(RouteContentCheck::kFlipsPerJump) + " flips a jump)");
                    else if (complete)
                        CheckThresholds(document, task, path, flips,
                                        "the route allows " + std::to_string(flips) + " (" +
                                            std::to_string(route.jumps) + " jumps, at most " +
                                            std::to_string(RouteContentCheck::kFlipsPerJump) + " flips a jump)");
                    break;
                }
                case LevelTaskType::TASK_TIME_LIMIT:
                    if (!complete)
                        break;
                    CheckTimeLimit(document, targetAt, "a time limit", target, between);
                    // The star times are limits too, so each gets the same test as the target,
                    // whatever the target's own result was.
                    for (const char* field : {"starOneThreshold", "starTwoThreshold", "starThreeThreshold"})
                        if (const auto seconds = NumberMember(task, field))
                            CheckTimeLimit(document, path / field, "a " + std::string(field), seconds, between);
                    break;
                case LevelTaskType::TASK_SECURE_DELIVERY:
                    // Needs both the vehicles and the spawn data read without problems, because a
                    // list cut short by a loading fault could lack the very vehicle that is
                    // transportable.
                    if (vehiclesRead_ && spawnRead_ && !HasTransportable())
                        Report(document, path / "taskType",
                               "a secure delivery, but no vehicle of the spawn data is transportable");
                    break;
                default:
                    break;
            }
        }
        if (!complete)
            return;
        // A cup is reported only on a complete route and once per kind, however many copies the
        // route holds.
        for (EpisodeItemType cup : cups)
            if (!asked.contains(cup))
                Report(document, levelPath / "tasks",
                       "the route holds a " + ToString(cup) + " but no task asks for it");
    }

    // A delivery needs both something to deliver and a vehicle marked transportable. Null entries
    // in the vehicle list are passed over.
    bool HasTransportable() const {
        if (spawnData_->deliveryItems.empty())
            return false;
        for (const VehicleData* vehicle : spawnData_->vehicles)
            if (vehicle != nullptr && vehicle->isTransportable)
                return true;
        return false;
    }

    std::filesystem::path assetDir_;
    std::vector<std::string>& problems_;
    // Belongs to this check alone, so loading and building templates does not touch a running
    // game.
    Engine::Runtime runtime_;
    SpawnData* spawnData_ = nullptr;
    const SpriteLibrary* library_ = nullptr;
    std::set<std::string> sprites_;
    double topSpeed_ = 0.0;  // fastest vehicle's wheel-rim speed at its motor's top speed, m/s
    // These three flags tell an empty result from one that could not be read, and hold back
    // messages that would only repeat a loading fault.
    bool vehiclesRead_ = false;
    bool spawnRead_ = false;
    bool spawnKnown_ = false;
    Engine::JsonDocument spawnDocument_;
    // Short name to template path, from the "commonPrefabs" list.
    std::map<std::string, std::string> commonPrefabs_;
    std::map<std::string, EpisodeRecord> records_;
    // First by tile file code, then by tile name without its episode code.
    std::map<std::string, std::map<std::string, TileFacts>> tiles_;
    // Answers of IsBreakable by template path, kept for the whole check.
    std::map<std::string, bool> breakable_;
    std::vector<std::string> references_;
};

}  // namespace

// Adds to the list without clearing it. The checker and its runtime are temporary and are gone
// when the call returns; only the messages remain.
void RouteContentCheck::Run(const std::filesystem::path& assetDir, std::vector<std::string>& problems) {
    Checker(assetDir, problems).Run();
}

}  // namespace Tamberlo
