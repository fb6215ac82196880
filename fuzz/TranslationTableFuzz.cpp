// A translation table and the formats its texts hold: any bytes load without a crash, a table that
// loads translates each of its terms to a non-empty text, and formatting any text terminates.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Localization.h"

using namespace Tamberlo;

namespace {
Fuzzing::FuzzAssetDir* assets = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    assets = new Fuzzing::FuzzAssetDir();
    std::atexit([] { delete assets; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Fuzzing::AsText(data, size);
    assets->Replace("i18n/fr.json", bytes);
    Engine::Runtime runtime;
    Engine::Localization& localization = Engine::Localization::Of(runtime);
    localization.LoadTable("fr", assets->Path() / "i18n" / "fr.json");
    const bool enabled = localization.SetCurrentLanguage("fr");
    if (enabled) {
        for (const std::string& term : localization.Terms("fr")) {
            const std::string text = localization.Translate(term);
            if (text.empty())
                Fuzzing::Fail("a loaded term translates to nothing");
            Engine::Localization::Format(text, 42, "word", 3.5);
        }
    }
    Engine::Localization::Format(bytes, 7, -12345, "x", 0.25);
    return 0;
}
