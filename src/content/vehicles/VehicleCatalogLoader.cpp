/*
 * Reads a parsed vehicle list, checks it, and turns it into registry assets in two stages. The
 * first stage walks the whole document into private staging containers and gathers problems
 * instead of stopping at the first one. The second stage starts only when there are no problems
 * and none of the names it needs are taken; it then registers materials, bodies and tuning
 * records. Materials have to be read before vehicles, because each vehicle refers to its wheel
 * material by name. Asset names are built by the same small helpers when they are checked, when
 * they are registered and when a body is looked up later.
 */
#include "content/vehicles/VehicleCatalogLoader.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "content/vehicles/VehicleBodyData.h"
#include "engine/data/JsonReader.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "vehicle/VehicleData.h"

// Layout of vehicles.json:
//
// {
//   "materials": { "<name>": { "friction": 1.0, "bounciness": 0.0 }, ... },
//   "vehicles": [                      // in vehicle-index order
//     {
//       "vehicleName": "Pickup", "maxFrontSpeed": 1700, ... every tuning field of VehicleData
//       except the two templates; "wheelsMaterial" names an entry of "materials",
//       "trackPosition" is [x, y, z], "centerOfMass" is [x, y],
//       "body": {
//         "chassis": { "mass": 2.0, "parts": [ [[x, y], ...], ... ] },   // convex outlines
//         "backWheel":  { "position": [x, y], "anchor": [x, y], "radius": 0.38, "mass": 0.4 },
//         "frontWheel": { ... },
//         "driverPosition": [x, y], "exhaustPosition": [x, y],
//         "loadBed": { "position": [x, y], "boxSize": 0.45, "slide": 0.28 },   // optional: an open bed
//         "art": { "chassis": "a.svg", "wheel": "b.svg", "driver": "c.svg", "pixelsPerUnit": 100 }
//       }
//     }, ...
//   ]
// }
//
// Lengths are metres, masses kilograms, speeds degrees per second, forces newtons, torques newton metres.

namespace Tamberlo {

namespace {

using Engine::JsonNode;
using Engine::JsonReader;

constexpr int kMinRating = 1;
constexpr int kMaxRating = 5;

// Positive turns 0 away, NonNegative lets it through.
enum class Bound { Positive, NonNegative };

// Reads a required number and checks its sign; reports and returns nothing when it is not acceptable.
std::optional<float> RequireNumber(JsonReader& reader, const JsonNode& object, std::string_view key,
                                   Bound bound) {
    const std::optional<float> value = reader.Require<float>(object, key);
    // No message is added here: the sign check needs a number, and without one there is nothing to
    // compare.
    if (!value)
        return std::nullopt;
    // Both tests are written as what must hold, so a NaN fails either of them and is rejected.
    const bool ok = bound == Bound::Positive ? *value > 0.0f : *value >= 0.0f;
    if (ok)
        return value;
    std::ostringstream message;
    // For a Positive field holding -2 the message ends "must be above 0, found -2".
    message << JsonReader::FieldName(key)
            << (bound == Bound::Positive ? " must be above 0" : " must not be negative") << ", found "
            << *value;
    reader.ReportField(object, key, message.str());
    return std::nullopt;
}

// Twice the signed area of a closed outline; positive when it runs anticlockwise.
float SignedArea2(const std::vector<glm::vec2>& points) {
    // Sums the cross product of each edge's end points. The unit square (0,0), (1,0), (1,1), (0,1)
    // gives 0 + 1 + 1 + 0 = 2, twice its area of 1; listed the other way round it gives -2.
    float sum = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        // The modulo joins the last point back to the first, so the outline need not repeat its
        // starting point.
        const glm::vec2 b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Compares the turn at each corner with the winding of the whole outline, so clockwise and
// anticlockwise outlines are both accepted. Points on a straight line make a turn of 0 and pass,
// which is why ReadOutline rules out outlines without area before calling this.
bool IsConvex(const std::vector<glm::vec2>& points) {
    const float orientation = SignedArea2(points) > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i];
        const glm::vec2 b = points[(i + 1) % points.size()];
        const glm::vec2 c = points[(i + 2) % points.size()];
        const glm::vec2 ab = b - a;
        const glm::vec2 bc = c - b;
        // In the clockwise square (0,0), (0,1), (1,1), (1,0) the first turn is 0*0 - 1*1 = -1;
        // times the orientation of -1 it becomes 1, so the corner is accepted.
        if ((ab.x * bc.y - ab.y * bc.x) * orientation < 0.0f)
            return false;
    }
    return true;
}

// Holds the state of a single read. materials_ and entries_ are the staging area, and the registry
// is not changed before Publish. Publish moves the entries out, so an object serves for one call
// of Read.
class CatalogReader {
public:
    CatalogReader(Engine::AssetRegistry& registry, const Engine::JsonDocument& document)
        : registry_(registry), reader_(document) {}

    VehicleCatalogLoader::Result Read() {
        VehicleCatalogLoader::Result result;
        const JsonNode root = reader_.Root();
        if (reader_.ExpectObject(root, "the catalogue")) {
            reader_.CheckFields(root, {"materials", "vehicles"});
            // Must come before ReadVehicles, which looks up every wheelsMaterial in the materials_
            // filled here.
            ReadMaterials(root);
            ReadVehicles(root);
        }
        result.problems = reader_.TakeProblems();
        // A single problem anywhere keeps the whole catalogue out of the registry and leaves
        // result.vehicles empty. The read methods rely on this: they may leave half-filled entries
        // behind as long as they have reported why.
        if (!result.problems.empty())
            return result;
        // Checked before the first registration, so a name clash cannot leave the registry with
        // only part of the catalogue.
        if (auto taken = TakenName()) {
            result.problems.push_back(reader_.Document().SourceName() +
                                      ": the asset registry already holds \"" + *taken +
                                      "\"; the catalogue is loaded once per registry");
            return result;
        }
        Publish(result);
        return result;
    }

private:
    // A vehicle waiting to be published. data stays null when the list element was not an object.
    // The material is kept by name because its asset does not exist until Publish creates it.
    struct Entry {
        std::unique_ptr<VehicleData> data;
        std::unique_ptr<VehicleBodyData> body;
        std::string materialName;
    };

    // Fills materials_ with the entries that pass. A rejected material is left out, so a vehicle
    // naming it is reported as well, for an unknown material.
    void ReadMaterials(const JsonNode& root) {
        const auto materials = reader_.RequireObject(root, "materials");
        if (!materials)
            return;
        for (auto it = (*materials)->begin(); it != (*materials)->end(); ++it) {
            // The node is put together by hand while iterating over the members, with the key
            // added to the path so that a problem can be traced to this material.
            const JsonNode node{&it.value(), materials->path / it.key()};
            if (!reader_.ExpectObject(node, "material \"" + it.key() + "\""))
                continue;
            reader_.CheckFields(node, {"friction", "bounciness"});
            const auto friction = RequireNumber(reader_, node, "friction", Bound::NonNegative);
            const auto bounciness = RequireNumber(reader_, node, "bounciness", Bound::NonNegative);
            // The limit itself is allowed: 1.0 passes, 1.2 is reported.
            if (bounciness && *bounciness > 1.0f) {
                reader_.ReportField(node, "bounciness", "field \"bounciness\" must not be above 1");
                continue;
            }
            // Friction goes first and bounciness second; Publish unpacks the pair in that order.
            if (friction && bounciness)
                materials_.emplace(it.key(), std::make_pair(*friction, *bounciness));
        }
    }

    void ReadVehicles(const JsonNode& root) {
        const auto vehicles = reader_.RequireArray(root, "vehicles");
        if (!vehicles)
            return;
        const std::vector<JsonNode> elements = reader_.Elements(*vehicles);
        if (elements.empty())
            reader_.Report(*vehicles, "field \"vehicles\" must hold at least one vehicle");
        // Names must be unique because a body's asset name is made from the vehicle name, so two
        // vehicles sharing one would claim the same registry entry.
        std::set<std::string> names;
        for (const JsonNode& node : elements) {
            Entry entry = ReadVehicle(node);
            if (!entry.data)
                continue;
            // A duplicate is still added to entries_; the reported problem is what stops it from
            // being published.
            if (!names.insert(entry.data->vehicleName).second)
                reader_.ReportField(node, "vehicleName",
                                    "vehicle name \"" + entry.data->vehicleName + "\" is used twice");
            entries_.push_back(std::move(entry));
        }
    }

    // Carries on after a bad field so that one load can report several mistakes. A field that
    // fails keeps the default from VehicleData, so a returned record is usable only if no problem
    // was reported.
    Entry ReadVehicle(const JsonNode& node) {
        Entry entry;
        if (!reader_.ExpectObject(node, "a vehicle"))
            return entry;
        // These are the accepted names, and the reads below decide which are required. A new
        // tuning field needs its name here as well as a read below.
        reader_.CheckFields(node, {"vehicleName",
                                   "maxFrontSpeed",
                                   "maxBackSpeed",
                                   "boostForce",
                                   "boostTankDecrementSpeed",
                                   "maxMotorForce",
                                   "acceleration",
                                   "wheelsMaterial",
                                   "wheelsFrictionPoints",
                                   "dampingRatio",
                                   "frequency",
                                   "suspensionPoints",
                                   "centerOfMass",
                                   "rotationSpeed",
                                   "upSideDownRotationMultiplier",
                                   "checkIfFlyThreshold",
                                   "centerOfMassLerpSpeed",
                                   "isTransportable",
                                   "trackPosition",
                                   "criticalDamageForce",
                                   "vehiclePrice",
                                   "body"});
        auto data = std::make_unique<VehicleData>();
        if (auto name = reader_.Require<std::string>(node, "vehicleName")) {
            if (name->empty())
                reader_.ReportField(node, "vehicleName", "field \"vehicleName\" must not be empty");
            data->vehicleName = *name;
        }
        // Writes to the target only when the value is accepted; otherwise the record's default
        // stays.
        auto number = [&](std::string_view key, Bound bound, float& into) {
            if (auto value = RequireNumber(reader_, node, key, bound))
                into = *value;
        };
        number("maxFrontSpeed", Bound::Positive, data->maxFrontSpeed);
        number("maxBackSpeed", Bound::Positive, data->maxBackSpeed);
        number("boostForce", Bound::NonNegative, data->boostForce);
        number("boostTankDecrementSpeed", Bound::Positive, data->boostTankDecrementSpeed);
        number("maxMotorForce", Bound::Positive, data->maxMotorForce);
        number("acceleration", Bound::Positive, data->acceleration);
        number("dampingRatio", Bound::NonNegative, data->dampingRatio);
        number("frequency", Bound::NonNegative, data->frequency);
        number("rotationSpeed", Bound::NonNegative, data->rotationSpeed);
        number("upSideDownRotationMultiplier", Bound::NonNegative, data->upSideDownRotationMultiplier);
        number("checkIfFlyThreshold", Bound::NonNegative, data->checkIfFlyThreshold);
        number("centerOfMassLerpSpeed", Bound::NonNegative, data->centerOfMassLerpSpeed);
        number("criticalDamageForce", Bound::Positive, data->criticalDamageForce);
        if (auto v = reader_.RequireInRange(node, "wheelsFrictionPoints", kMinRating, kMaxRating))
            data->wheelsFrictionPoints = *v;
        if (auto v = reader_.RequireInRange(node, "suspensionPoints", kMinRating, kMaxRating))
            data->suspensionPoints = *v;
        // A price of 0 is allowed, and the upper limit is the largest value a 32-bit signed
        // integer can hold.
        if (auto v =
                reader_.RequireInRange(node, "vehiclePrice", 0, std::numeric_limits<std::int32_t>::max()))
            data->vehiclePrice = *v;
        if (auto v = reader_.Require<glm::vec2>(node, "centerOfMass"))
            data->centerOfMass = *v;
        if (auto v = reader_.Require<glm::vec3>(node, "trackPosition"))
            data->trackPosition = *v;
        if (auto v = reader_.Require<bool>(node, "isTransportable"))
            data->isTransportable = *v;
        // An unknown name is stored all the same. That does no harm, because the problem reported
        // with it keeps Publish, which looks the name up again, from running.
        if (auto material = reader_.Require<std::string>(node, "wheelsMaterial")) {
            if (materials_.count(*material) == 0)
                reader_.ReportField(node, "wheelsMaterial", "unknown wheels material \"" + *material + "\"");
            entry.materialName = *material;
        }
        if (auto body = reader_.RequireObject(node, "body"))
            entry.body = ReadBody(*body);
        // Handed over last; a non-null data tells ReadVehicles that the element was an object, not
        // that its fields were good.
        entry.data = std::move(data);
        return entry;
    }

    // Returns a body even when some of its fields were rejected. Those keep their defaults, and
    // the reported problems keep the body from being registered.
    std::unique_ptr<VehicleBodyData> ReadBody(const JsonNode& node) {
        auto body = std::make_unique<VehicleBodyData>();
        // loadBed is listed although it is optional, so being listed does not make a field
        // required.
        reader_.CheckFields(
            node, {"chassis", "backWheel", "frontWheel", "driverPosition", "exhaustPosition", "loadBed", "art"});
        if (auto chassis = reader_.RequireObject(node, "chassis")) {
            reader_.CheckFields(*chassis, {"mass", "parts"});
            if (auto mass = RequireNumber(reader_, *chassis, "mass", Bound::Positive))
                body->chassisMass = *mass;
            if (auto parts = reader_.RequireArray(*chassis, "parts")) {
                const std::vector<JsonNode> elements = reader_.Elements(*parts);
                if (elements.empty())
                    reader_.Report(*parts, "field \"parts\" must hold at least one outline");
                // Each part is checked on its own, so one bad outline does not hide mistakes in
                // the next. Accepted outlines keep their order.
                for (const JsonNode& part : elements)
                    if (auto outline = ReadOutline(part))
                        body->chassisParts.push_back(std::move(*outline));
            }
        }
        const auto back = ReadWheel(node, "backWheel");
        const auto front = ReadWheel(node, "frontWheel");
        if (back)
            body->backWheel = *back;
        if (front)
            body->frontWheel = *front;
        // Compared only when both wheels were read, to avoid a second message caused by the first
        // mistake. Equal x values are refused too: 0.5 and 0.5 fails, -0.9 and 0.9 passes.
        if (back && front && !(front->position.x > back->position.x))
            reader_.ReportField(node, "frontWheel",
                                "the front wheel must sit to the right of the back wheel");
        if (auto v = reader_.Require<glm::vec2>(node, "driverPosition"))
            body->driverPosition = *v;
        if (auto v = reader_.Require<glm::vec2>(node, "exhaustPosition"))
            body->exhaustPosition = *v;
        // Looks for the field first, because leaving it out is valid and means no bed. Once it is
        // there, ReadLoadBed demands all of its fields.
        if (reader_.Field(node, "loadBed"))
            body->loadBed = ReadLoadBed(node);
        // Only the file names are stored here. Whether the files exist is found out when the
        // templates look for their art.
        if (auto art = reader_.RequireObject(node, "art")) {
            reader_.CheckFields(*art, {"chassis", "wheel", "driver", "pixelsPerUnit"});
            if (auto v = reader_.Require<std::string>(*art, "chassis"))
                body->chassisArt = *v;
            if (auto v = reader_.Require<std::string>(*art, "wheel"))
                body->wheelArt = *v;
            if (auto v = reader_.Require<std::string>(*art, "driver"))
                body->driverArt = *v;
            if (auto v = RequireNumber(reader_, *art, "pixelsPerUnit", Bound::Positive))
                body->artPixelsPerUnit = *v;
        }
        return body;
    }

    std::optional<VehicleLoadBed> ReadLoadBed(const JsonNode& body) {
        const auto node = reader_.RequireObject(body, "loadBed");
        if (!node)
            return std::nullopt;
        reader_.CheckFields(*node, {"position", "boxSize", "slide"});
        const auto position = reader_.Require<glm::vec2>(*node, "position");
        const auto boxSize = RequireNumber(reader_, *node, "boxSize", Bound::Positive);
        const auto slide = RequireNumber(reader_, *node, "slide", Bound::NonNegative);
        // Tested after all three reads, so that a bed with several bad fields has each of them
        // checked.
        if (!position || !boxSize || !slide)
            return std::nullopt;
        // Filled by position in the member order of VehicleLoadBed. boxSize and slide are both
        // floats, so swapping them would still compile.
        return VehicleLoadBed{*position, *boxSize, *slide};
    }

    // The checks run from cheap to specific, and each relies on the one before: all points
    // readable, a count in range, an area, then convexity.
    std::optional<std::vector<glm::vec2>> ReadOutline(const JsonNode& part) {
        if (!reader_.ExpectArray(part, "a chassis outline"))
            return std::nullopt;
        std::vector<glm::vec2> points;
        // A bad point does not end the loop, so later points are checked too. The outline is then
        // dropped whole, since the remaining points would describe another shape.
        bool complete = true;
        for (const JsonNode& point : reader_.Elements(part)) {
            if (auto p = reader_.As<glm::vec2>(point, "an outline point"))
                points.push_back(*p);
            else
                complete = false;
        }
        if (!complete)
            return std::nullopt;
        if (points.size() < 3 || points.size() > 8) {
            reader_.Report(
                part, "a chassis outline must have 3 to 8 points, found " + std::to_string(points.size()));
            return std::nullopt;
        }
        // The absolute value accepts either winding. The limit applies to twice the area, so
        // anything under half a millionth of a square metre counts as flat. Points in a line such
        // as (0,0), (1,0), (2,0) give 0 and stop here; IsConvex would let them through.
        if (std::fabs(SignedArea2(points)) < 1e-6f) {
            reader_.Report(part, "a chassis outline must enclose an area");
            return std::nullopt;
        }
        if (!IsConvex(points)) {
            reader_.Report(part, "a chassis outline must be convex");
            return std::nullopt;
        }
        return points;
    }

    std::optional<VehicleWheelBody> ReadWheel(const JsonNode& body, std::string_view key) {
        const auto node = reader_.RequireObject(body, key);
        if (!node)
            return std::nullopt;
        reader_.CheckFields(*node, {"position", "anchor", "radius", "mass"});
        const auto position = reader_.Require<glm::vec2>(*node, "position");
        const auto anchor = reader_.Require<glm::vec2>(*node, "anchor");
        const auto radius = RequireNumber(reader_, *node, "radius", Bound::Positive);
        const auto mass = RequireNumber(reader_, *node, "mass", Bound::Positive);
        if (!position || !anchor || !radius || !mass)
            return std::nullopt;
        // Filled by position, so the order has to follow the members of VehicleWheelBody. The two
        // vectors, like the two numbers, could be swapped without a compile error.
        return VehicleWheelBody{*position, *anchor, *radius, *mass};
    }

    // Registering over an existing asset would free it under whoever still points at it.
    std::optional<std::string> TakenName() const {
        // Lists the names that Publish is going to register. An asset added to Publish needs its
        // name here too, or a clash would go unnoticed.
        std::vector<std::string> names;
        for (const auto& entry : materials_)
            names.push_back(VehicleCatalogLoader::MaterialAssetName(entry.first));
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            names.push_back(VehicleCatalogLoader::DataAssetName(static_cast<int>(i)));
            // data can be used without a check, because ReadVehicles keeps only entries that have
            // it.
            names.push_back(VehicleCatalogLoader::BodyAssetName(entries_[i].data->vehicleName));
        }
        // Asks for the Asset base and not for the type about to be registered, because a name can
        // clash whatever kind of asset holds it.
        for (const std::string& name : names)
            if (registry_.Get<Engine::Asset>(name))
                return name;
        return std::nullopt;
    }

    // Runs only after a read without problems and a free set of names. Materials are created
    // first, since each tuning record needs a pointer to its own.
    void Publish(VehicleCatalogLoader::Result& result) {
        std::map<std::string, Engine::PhysicsMaterial2D*> materials;
        for (const auto& [name, values] : materials_)
            materials[name] = &registry_.Create<Engine::PhysicsMaterial2D>(
                VehicleCatalogLoader::MaterialAssetName(name), values.first, values.second);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = entries_[i];
            // at() would throw for a name that is not there; ReadVehicle has already reported such
            // names, and Read stops on them.
            entry.data->wheelsMaterial = materials.at(entry.materialName);
            // The body goes first because its asset name is read from entry.data, which the next
            // statement moves away.
            registry_.Add(VehicleCatalogLoader::BodyAssetName(entry.data->vehicleName),
                          std::move(entry.body));
            result.vehicles.push_back(&registry_.Add(VehicleCatalogLoader::DataAssetName(static_cast<int>(i)),
                                                     std::move(entry.data)));
        }
    }

    Engine::AssetRegistry& registry_;
    JsonReader reader_;
    std::map<std::string, std::pair<float, float>> materials_;
    // In file order. The position here becomes the index in the asset name and the position in
    // Result::vehicles.
    std::vector<Entry> entries_;
};

}  // namespace

std::filesystem::path VehicleCatalogLoader::DefaultFile() {
    return CatalogFile(TAMBERLO_ASSET_DIR);
}

std::filesystem::path VehicleCatalogLoader::CatalogFile(const std::filesystem::path& assetDir) {
    return assetDir / "data" / "vehicles.json";
}

VehicleCatalogLoader::Result VehicleCatalogLoader::Load(Engine::AssetRegistry& registry,
                                                        const std::filesystem::path& file) {
    // The temporary document lives until this whole expression is done, so it outlasts the reader
    // working on it.
    return Load(registry, Engine::JsonDocument::Load(file));
}

VehicleCatalogLoader::Result VehicleCatalogLoader::Load(Engine::AssetRegistry& registry,
                                                        const Engine::JsonDocument& document) {
    // A document that did not parse hands over its own problems, and the registry is left alone.
    if (!document.IsValid()) {
        Result result;
        result.problems = document.Problems();
        return result;
    }
    return CatalogReader(registry, document).Read();
}

std::string VehicleCatalogLoader::DataAssetName(int index) {
    return "VehicleData/" + std::to_string(index);
}

std::string VehicleCatalogLoader::BodyAssetName(std::string_view vehicleName) {
    return "VehicleBody/" + std::string(vehicleName);
}

std::string VehicleCatalogLoader::MaterialAssetName(std::string_view materialName) {
    return "VehicleMaterial/" + std::string(materialName);
}

VehicleBodyData* VehicleCatalogLoader::FindBody(const Engine::AssetRegistry& registry,
                                                const VehicleData& vehicle) {
    // The key is the current vehicleName, so a record renamed after loading would no longer find
    // its body.
    return registry.Get<VehicleBodyData>(BodyAssetName(vehicle.vehicleName));
}

}  // namespace Tamberlo
