/*
 * Sets up one runtime with the sprites, object templates and vehicle templates that the fuzz
 * targets load their input against.
 */
#include "ContentRuntime.h"

#include "content/GameContent.h"
#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/objects/ObjectTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"

namespace Tamberlo::Fuzzing {

// The initialiser reads runtime_, so the class must keep runtime_ declared before channels_.
ContentRuntime::ContentRuntime() : channels_(GameChannels::CreateIn(runtime_.assets())) {
    SpriteLibrary::Install(runtime_.assets());
    GameContent::RegisterObjectTemplates(runtime_, channels_);
    vehicles_ = VehicleCatalogLoader::Load(runtime_.assets()).vehicles;
    // Needs the catalogue's vehicles, hence after the load.
    VehicleTemplates::Register(runtime_, channels_, vehicles_);
}

}  // namespace Tamberlo::Fuzzing
