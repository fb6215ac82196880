// A tile file (the first episode's) under the shipped spawn data: any bytes load without a crash,
// and a file that is not JSON is reported.
#include <fstream>

#include <nlohmann/json.hpp>

#include "ContentRuntime.h"
#include "FuzzSupport.h"
#include "content/LevelCatalogueLoader.h"
#include "content/tiles/TileTemplates.h"
#include "engine/data/JsonDocument.h"

using namespace Tamberlo;

namespace {
Fuzzing::ContentRuntime* content = nullptr;
Fuzzing::FuzzAssetDir* assets = nullptr;

// The shipped spawn data with every episode reading its tiles from E01.json. Each input is then the
// only tile file parsed (the four shipped files take most of an execution under the sanitizers), and
// its tiles are registered under every episode's names, as a shared tile file would be.
std::string SpawnDataReadingOnlyTheFuzzedFile() {
    std::ifstream in(TileTemplates::SpawnFile(LevelCatalogueLoader::DefaultAssetDir()));
    nlohmann::json spawn = nlohmann::json::parse(in);
    for (nlohmann::json& episode : spawn.at("episodes")) episode["tiles"] = "E01";
    return spawn.dump(2);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    content = new Fuzzing::ContentRuntime();
    assets = new Fuzzing::FuzzAssetDir();
    std::atexit([] { delete assets; });
    assets->Replace("data/spawn.json", SpawnDataReadingOnlyTheFuzzedFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Fuzzing::AsText(data, size);
    assets->Replace("data/tiles/E01.json", bytes);
    const std::vector<std::string> problems = TileTemplates::Load(
        content->runtime(), content->channels(), content->spawnData(), content->vehicles(), assets->Path());
    if (!Engine::JsonDocument::Parse(bytes, "E01.json").IsValid() && problems.empty())
        Fuzzing::Fail("an unreadable tile file gave no problem");
    return 0;
}
