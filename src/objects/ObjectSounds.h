#pragma once

#include <string_view>

namespace Tamberlo {

/// Where the level objects send their sounds. Unless another output is connected, the sounds go to
/// the sound manager while one exists; with neither, the objects stay silent, as a scene without a
/// sound manager expects. Tests connect a recorder here.
class ObjectSounds {
public:
    /// Sound of a collected nitro item.
    static constexpr std::string_view kNitro = "Nitro";
    /// Sound of a collected trophy cup.
    static constexpr std::string_view kTrophy = "Trophy";
    /// Sound of the fireworks (collected cup, passed level).
    static constexpr std::string_view kFireworks = "Fireworks";

    virtual ~ObjectSounds() = default;

    /// Plays the coin sound, which the sound manager rate-limits.
    virtual void PlayCoinSound() = 0;
    /// Plays a registered sound by name.
    virtual void PlaySound(std::string_view soundName, bool loop) = 0;

    /// The connected output, else the sound manager while one exists, else null.
    static ObjectSounds* Current();
    /// Connects an output in place of the sound manager (null disconnects); the caller keeps it
    /// alive while connected.
    static void Connect(ObjectSounds* sounds);
    /// Disconnects sounds if it is the one connected (a later connection is left alone).
    static void Disconnect(ObjectSounds* sounds);
};

}  // namespace Tamberlo
