#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Lets interface events (button clicks, animation events) play a named sound.
class PlaySound : public Engine::Behaviour {
public:
    /// Plays the named sound once, without looping, when a sound manager exists.
    void Play(const std::string& soundName);
};

}  // namespace Tamberlo
