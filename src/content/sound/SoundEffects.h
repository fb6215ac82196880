#pragma once

#include <vector>

namespace Tamberlo {

/// Recipes of the game's sound effects and of the engine loop: mono samples at
/// Engine::Synth::kSampleRate in -1..1, the same on every run. Effects start and end in silence and
/// last under a second, except the siren and the explosion.
class SoundEffects {
public:
    SoundEffects() = delete;

    /// A bright two-note chime (0.38 s).
    static std::vector<float> Coin();
    /// A wooden crate breaking: thump and splinters (0.5 s).
    static std::vector<float> Damage();
    /// A rising whoosh with a sparkle (0.7 s).
    static std::vector<float> Nitro();
    /// A bell arpeggio up to a high C (0.95 s).
    static std::vector<float> Trophy();
    /// A whistle up, a pop and a crackle (0.95 s).
    static std::vector<float> Fireworks();
    /// The roar of a small rocket lifting off (0.95 s).
    static std::vector<float> RocketLaunch();
    /// Two friendly oinks (0.55 s).
    static std::vector<float> Pig();
    /// A two-note ding (0.65 s).
    static std::vector<float> TaskCompleted();
    /// Coins jingling in a pouch (0.6 s).
    static std::vector<float> Purse();
    /// A two-tone siren, three cycles (2.4 s).
    static std::vector<float> PoliceSiren();
    /// A deep boom with falling debris (1.8 s).
    static std::vector<float> VehicleExplosion();
    /// A cheerful sung "wow" (0.75 s).
    static std::vector<float> Wow();
    /// A short brass fanfare (0.95 s).
    static std::vector<float> LevelWin();
    /// A falling "wah wah wah" (0.95 s).
    static std::vector<float> LevelLost();
    /// Engine rumble at idle, 0.4 s, periodic so that it loops without a seam; pitch it up to rev.
    static std::vector<float> EngineLoop();
};

}  // namespace Tamberlo
