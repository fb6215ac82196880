// Stored integer lists: reading never fails in any other way than the documented one, and every list
// that reads cleanly writes back to text that reads as the same list.
#include <stdexcept>

#include "FuzzSupport.h"
#include "core/GameSettings.h"

using Tamberlo::GameSettings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Tamberlo::Fuzzing::AsText(data, size);
    const GameSettings::IntListReading reading = GameSettings::TryDeserializeIntList(text);
    for (std::size_t i = 1; i < reading.unreadable.size(); ++i) {
        if (reading.unreadable[i] <= reading.unreadable[i - 1])
            Tamberlo::Fuzzing::Fail("unreadable positions out of order");
    }
    for (int position : reading.unreadable) {
        if (position < 0 || static_cast<std::size_t>(position) >= reading.values.size())
            Tamberlo::Fuzzing::Fail("unreadable position outside the list");
    }
    try {
        const std::vector<int> values = GameSettings::DeserializeIntList(text);
        if (!reading.unreadable.empty())
            Tamberlo::Fuzzing::Fail("a list with unreadable parts was accepted");
        if (values != reading.values)
            Tamberlo::Fuzzing::Fail("the two readers disagree");
        const std::string written = GameSettings::SerializeIntList(values);
        if (GameSettings::DeserializeIntList(written) != values)
            Tamberlo::Fuzzing::Fail("a list does not survive writing and reading");
    } catch (const std::invalid_argument&) {
        if (reading.unreadable.empty())
            Tamberlo::Fuzzing::Fail("a readable list was refused");
    }
    return 0;
}
