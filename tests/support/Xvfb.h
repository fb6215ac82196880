#pragma once

#include <cstdlib>

namespace Tamberlo::Testing {

/// True when xvfb-run is on the PATH, so a test can give the real executable an X server of its own.
inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

}  // namespace Tamberlo::Testing
