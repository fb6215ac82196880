// The replay file: any text either reads or is refused with a message naming the line, and a file
// that reads writes back to text that reads to the same file.
#include "FuzzSupport.h"
#include "devtools/ReplayFile.h"

using namespace Tamberlo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzzing::AsText(data, size));
    std::string error;
    const std::optional<ReplayFile> replay = ReplayFile::Parse(text, "fuzz.replay", error);
    if (!replay) {
        if (error.rfind("fuzz.replay:", 0) != 0)
            Fuzzing::Fail("a refused replay gave no message naming the file");
        return 0;
    }
    const std::string written = replay->ToText();
    const std::optional<ReplayFile> again = ReplayFile::Parse(written, "written.replay", error);
    if (!again)
        Fuzzing::Fail("a written replay does not read again");
    if (again->ToText() != written)
        Fuzzing::Fail("a replay changes between writing and reading");
    return 0;
}
