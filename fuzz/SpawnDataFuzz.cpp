// The spawn data over the shipped tiles: any bytes load without a crash, and a file that is not JSON
// is reported and leaves no spawn data behind.
#include "ContentRuntime.h"
#include "FuzzSupport.h"
#include "content/tiles/TileTemplates.h"
#include "engine/data/JsonDocument.h"

using namespace Tamberlo;

namespace {
Fuzzing::ContentRuntime* content = nullptr;
Fuzzing::FuzzAssetDir* assets = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    content = new Fuzzing::ContentRuntime();
    assets = new Fuzzing::FuzzAssetDir();
    std::atexit([] { delete assets; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Fuzzing::AsText(data, size);
    assets->Replace("data/spawn.json", bytes);
    SpawnData& spawn = content->spawnData();
    const std::vector<std::string> problems = TileTemplates::Load(content->runtime(), content->channels(),
                                                                  spawn, content->vehicles(), assets->Path());
    if (!Engine::JsonDocument::Parse(bytes, "spawn.json").IsValid()) {
        if (problems.empty())
            Fuzzing::Fail("an unreadable spawn file gave no problem");
        if (!spawn.episodeSpawnDataList.empty() || !spawn.commonPrefabs.empty())
            Fuzzing::Fail("an unreadable spawn file left spawn data");
    }
    return 0;
}
