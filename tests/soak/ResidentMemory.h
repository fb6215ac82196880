#pragma once

#include <cstdint>
#include <fstream>
#include <unistd.h>

namespace Tamberlo::Testing {

/// The process's resident set as the kernel counts it (/proc/self/statm).
class ResidentMemory {
public:
    /// Resident bytes now; 0 when the kernel does not say.
    static std::int64_t Bytes() {
        std::ifstream statm("/proc/self/statm");
        std::int64_t sizePages = 0;
        std::int64_t residentPages = 0;
        if (!(statm >> sizePages >> residentPages)) return 0;
        return residentPages * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
    }
};

}  // namespace Tamberlo::Testing
