#pragma once

#include <cstddef>
#include <cstdint>

#include "devtools/ReplayFile.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

/// Plays a recorded run's actions back between frames: the start popup's play button and the
/// driving buttons, pressed as the player pressed them (through the on-screen buttons when the
/// scene has them, so the boost tank applies, else on the steering channel).
class ReplayPlayer {
public:
    /// Plays file (which must outlive the player).
    explicit ReplayPlayer(const ReplayFile& file) : file_(file) {}

    /// Carries out every action due once framesDone frames have run since the level was asked for;
    /// a play press due before the level waits for it is logged as an error and not carried out.
    void Apply(Engine::Runtime& runtime, std::int64_t framesDone);
    /// True once the start popup's play button was pressed.
    bool played() const { return played_; }

private:
    const ReplayFile& file_;
    std::size_t next_ = 0;
    bool played_ = false;
};

}  // namespace Tamberlo
