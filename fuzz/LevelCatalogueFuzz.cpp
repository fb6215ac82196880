// An episode file of the level catalogue: any bytes load without a crash, and every level the
// loader keeps can be found again by its number.
#include "FuzzSupport.h"
#include "content/LevelCatalogueLoader.h"

using namespace Tamberlo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = Engine::JsonDocument::Parse(Fuzzing::AsText(data, size), "E01.json");
    GameLevelsData levels;
    std::vector<std::string> problems;
    LevelCatalogueLoader::LoadEpisode(document, GameEpisode::E01, levels, problems);
    if (!document.IsValid() && problems.empty())
        Fuzzing::Fail("an unreadable file gave no problem");
    for (const auto& level : *levels.GetListByEpisode(GameEpisode::E01)) {
        if (level && !levels.GetLevelData(GameEpisode::E01, level->levelNum))
            Fuzzing::Fail("a loaded level cannot be found by its number");
    }
    return 0;
}
