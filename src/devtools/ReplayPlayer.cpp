#include "devtools/ReplayPlayer.h"

#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "devtools/DirectLevelStart.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

namespace {

VehicleSteeringButton* FindButton(Engine::Runtime& runtime, VehicleButtonType type) {
    for (VehicleSteeringButton* button : runtime.BehavioursOfType<VehicleSteeringButton>())
        if (button->isActiveAndEnabled() && button->buttonType == type) return button;
    return nullptr;
}

void Drive(Engine::Runtime& runtime, VehicleButtonType type, bool pressed) {
    if (VehicleSteeringButton* button = FindButton(runtime, type)) {
        // The tank releases an empty boost itself; the recorded release of it is already done.
        if (pressed) {
            button->ButtonPressed();
        } else if (button->pressed) {
            button->ButtonReleased();
        }
        return;
    }
    if (auto* channel = GameChannels::FindIn(runtime.assets()).vehicleSteering) channel->RaiseEvent(type, pressed);
}

}  // namespace

void ReplayPlayer::Apply(Engine::Runtime& runtime, std::int64_t framesDone) {
    while (next_ < file_.events.size() && file_.events[next_].afterFrames <= framesDone) {
        const ReplayEvent& event = file_.events[next_++];
        switch (event.kind) {
            case ReplayEvent::Kind::Play:
                // A recording only holds a play press made while the level waited for it; one that
                // comes earlier would start a level that is still being set up.
                if (!GameController::Instance || GameController::GameStateValue() != GameState::STATE_BEFORE_PLAY) {
                    Engine::Log::Error("Replay: play after frame " + std::to_string(event.afterFrames) +
                                       " comes before the level is ready for it");
                    break;
                }
                DirectLevelStart::PressPlay(runtime);
                played_ = true;
                break;
            case ReplayEvent::Kind::Press:
                Drive(runtime, event.button, true);
                break;
            case ReplayEvent::Kind::Release:
                Drive(runtime, event.button, false);
                break;
        }
    }
}

}  // namespace Tamberlo
