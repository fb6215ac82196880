/*
 * Activates at most one of four episode objects, chosen once in OnStart from the game controller's
 * current episode, after hiding all of them.
 */
#include "ui/game/hud/SurfaceUIController.h"

#include "core/GameController.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"

namespace Tamberlo {

namespace {

// A null slot is skipped, so a decoration may be left unassigned.
void Show(Engine::GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

}  // namespace

void SurfaceUIController::OnCreate() {
    HideAll();
}

void SurfaceUIController::OnStart() {
    // Hiding comes before the controller check, so the early return below also leaves nothing
    // visible.
    HideAll();
    // Without a game controller there is no episode to decorate: all four stay hidden.
    if (!GameController::Instance)
        return;
    // Only the matching object is switched on; for E03 the other three stay hidden from the call
    // above.
    switch (GameController::Instance->currentEpisode) {
        case GameEpisode::E01:
            Show(surfaceE01, true);
            break;
        case GameEpisode::E02:
            Show(surfaceE02, true);
            break;
        case GameEpisode::E03:
            Show(surfaceE03, true);
            break;
        case GameEpisode::E04:
            Show(surfaceE04, true);
            break;
        default:
            throw Engine::ArgumentOutOfRangeError("currentEpisode");
    }
}

void SurfaceUIController::HideAll() {
    Show(surfaceE01, false);
    Show(surfaceE02, false);
    Show(surfaceE03, false);
    Show(surfaceE04, false);
}

}  // namespace Tamberlo
