// The vehicle catalogue: any bytes load without a crash, and it is all or nothing, since a
// vehicle's place in the list is its index in the stored progress.
#include "FuzzSupport.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "engine/core/AssetRegistry.h"

using namespace Tamberlo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = Engine::JsonDocument::Parse(Fuzzing::AsText(data, size), "vehicles.json");
    Engine::AssetRegistry registry;
    const VehicleCatalogLoader::Result result = VehicleCatalogLoader::Load(registry, document);
    if (!result.problems.empty() && !result.vehicles.empty())
        Fuzzing::Fail("a catalogue with problems registered vehicles");
    for (VehicleData* vehicle : result.vehicles) {
        if (!vehicle || !VehicleCatalogLoader::FindBody(registry, *vehicle))
            Fuzzing::Fail("a registered vehicle has no body");
    }
    return 0;
}
