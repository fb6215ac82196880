// The preference file: any bytes either load or are refused with a reason, leaving the target as it
// was; whatever loads writes back to a file that loads to the same values and the same bytes.
#include "FuzzSupport.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"

using Tamberlo::Engine::MemoryPlayerPrefs;
using Tamberlo::Engine::PrefsFileFormat;
using Tamberlo::Fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = Tamberlo::Fuzzing::AsText(data, size);
    MemoryPlayerPrefs values;
    values.SetInt("sentinel", 7);
    std::string reason;
    if (!PrefsFileFormat::Read(bytes, values, reason)) {
        if (reason.empty())
            Fail("a refused file gave no reason");
        if (values.GetInt("sentinel", 0) != 7 || values.Ints().size() != 1 || !values.Strings().empty())
            Fail("a refused file changed the values");
        return 0;
    }
    for (const auto& [key, text] : values.Strings()) {
        if (!PrefsFileFormat::IsValidUtf8(key) || !PrefsFileFormat::IsValidUtf8(text))
            Fail("a loaded string is not UTF-8");
    }
    std::string written;
    PrefsFileFormat::Write(values, written);
    MemoryPlayerPrefs again;
    if (!PrefsFileFormat::Read(written, again, reason))
        Fail("a written file does not load again");
    if (again.Ints() != values.Ints() || again.Strings() != values.Strings())
        Fail("values change between writing and reading");
    std::string rewritten;
    PrefsFileFormat::Write(again, rewritten);
    if (rewritten != written)
        Fail("writing is not stable");
    return 0;
}
