#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "core/VehicleButtonType.h"
#include "devtools/ReplayFile.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

struct GameChannels;
class GameStateChannel;
class VehicleSteeringChannel;

/// Writes down a run as it is played: the length of every frame and, from the steering and game
/// state channels, each press and release of a driving button and the start of play, each placed
/// at the frame boundary where it took effect. An action inside a frame before its first fixed step
/// counts before that frame (the physics saw it there); one later in the frame counts after it.
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Starts recording (call right after ReplayClock::Restart); the file gets level, vehicles, seed.
    void Begin(const GameChannels& channels, const LevelId& level, int vehicle, int cargoVehicle,
               std::uint64_t seed);
    /// Stops listening; the file keeps what was recorded.
    void Stop();
    /// Call just before each frame.
    void BeforeFrame(Engine::Runtime& runtime);
    /// Call just after each frame.
    void AfterFrame(Engine::Runtime& runtime);
    /// True between Begin and Stop.
    bool recording() const { return steering_ != nullptr; }
    /// Frames recorded so far.
    std::int64_t frames() const { return static_cast<std::int64_t>(file_.frameSeconds.size()); }
    /// What was recorded.
    ReplayFile& file() { return file_; }

private:
    void OnPressed(VehicleButtonType button);
    void OnReleased(VehicleButtonType button);
    void OnGameState(GameState current, GameState previous);
    void Add(ReplayEvent::Kind kind, VehicleButtonType button);

    ReplayFile file_;
    VehicleSteeringChannel* steering_ = nullptr;
    GameStateChannel* gameState_ = nullptr;
    Engine::Runtime* runtime_ = nullptr;
    bool inFrame_ = false;
    double fixedTimeAtFrameStart_ = 0.0;
};

}  // namespace Tamberlo
