/*
 * Builds a ReplayFile from a running game. Begin fills in the fixed data and subscribes to the
 * channels, whose callbacks all end in Add; the caller brackets each frame with BeforeFrame and
 * AfterFrame. The number of stored frame lengths serves as the clock that places the actions, so a
 * skipped AfterFrame would shift every later one.
 */
#include "devtools/ReplayRecorder.h"

#include "core/GameChannels.h"
#include "core/GameStateChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/Runtime.h"

namespace Tamberlo {

ReplayRecorder::~ReplayRecorder() { Stop(); }

void ReplayRecorder::Begin(const GameChannels& channels, const LevelId& level, int vehicle, int cargoVehicle,
                           std::uint64_t seed) {
    // Drops the subscriptions of an earlier recording before the channel pointers are overwritten.
    Stop();
    file_ = ReplayFile{};
    file_.level = level;
    file_.vehicle = vehicle;
    file_.cargoVehicle = cargoVehicle;
    file_.seed = seed;
    steering_ = channels.vehicleSteering;
    gameState_ = channels.gameState;
    if (steering_) {
        steering_->ButtonPressed.Add(this, &ReplayRecorder::OnPressed);
        steering_->ButtonReleased.Add(this, &ReplayRecorder::OnReleased);
    }
    if (gameState_) gameState_->GameStateChanged.Add(this, &ReplayRecorder::OnGameState);
}

void ReplayRecorder::Stop() {
    if (steering_) {
        steering_->ButtonPressed.Remove(this, &ReplayRecorder::OnPressed);
        steering_->ButtonReleased.Remove(this, &ReplayRecorder::OnReleased);
    }
    if (gameState_) gameState_->GameStateChanged.Remove(this, &ReplayRecorder::OnGameState);
    steering_ = nullptr;
    gameState_ = nullptr;
    runtime_ = nullptr;
}

void ReplayRecorder::BeforeFrame(Engine::Runtime& runtime) {
    runtime_ = &runtime;
    inFrame_ = true;
    fixedTimeAtFrameStart_ = runtime.time().fixedTime();
}

void ReplayRecorder::AfterFrame(Engine::Runtime& runtime) {
    inFrame_ = false;
    if (recording()) file_.frameSeconds.push_back(runtime.time().unscaledDeltaTime());
}

// With 10 frames stored, an action between frames or before the 11th frame's first fixed step gets
// 10; one after that step gets 11. A change in fixedTime since BeforeFrame shows that the step has
// run.
void ReplayRecorder::Add(ReplayEvent::Kind kind, VehicleButtonType button) {
    if (!recording()) return;
    ReplayEvent event;
    event.kind = kind;
    event.button = button;
    event.afterFrames = frames();
    // Inside a frame whose fixed steps have already run, only the next frame's physics sees it.
    if (inFrame_ && runtime_ && runtime_->time().fixedTime() != fixedTimeAtFrameStart_) ++event.afterFrames;
    file_.events.push_back(event);
}

void ReplayRecorder::OnPressed(VehicleButtonType button) { Add(ReplayEvent::Kind::Press, button); }

void ReplayRecorder::OnReleased(VehicleButtonType button) { Add(ReplayEvent::Kind::Release, button); }

void ReplayRecorder::OnGameState(GameState current, GameState previous) {
    // Only this change is the start of play; other ways into STATE_PLAY are not recorded.
    if (current == GameState::STATE_PLAY && previous == GameState::STATE_BEFORE_PLAY)
        Add(ReplayEvent::Kind::Play, VehicleButtonType::FRONT);
}

}  // namespace Tamberlo
