// A tile file (the first episode's) under the shipped spawn data: any bytes load without a crash,
// and a file that is not JSON is reported.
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
    assets->Replace("data/tiles/E01.json", bytes);
    const std::vector<std::string> problems = TileTemplates::Load(
        content->runtime(), content->channels(), content->spawnData(), content->vehicles(), assets->Path());
    if (!Engine::JsonDocument::Parse(bytes, "E01.json").IsValid() && problems.empty())
        Fuzzing::Fail("an unreadable tile file gave no problem");
    return 0;
}
