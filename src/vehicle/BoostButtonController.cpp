/*
 * Keeps the level of a boost tank between 0 and 1, draining it while the button is held and easing
 * it up towards a target after a pickup, an evolution or the start of play. The event handlers
 * mostly just set a target and a flag; OnUpdate does the gradual work. The fill image, when there
 * is one, is the source for draining, and boostTankLevel is the source for refilling, so both are
 * kept in step.
 */
#include "vehicle/BoostButtonController.h"

#include <algorithm>

#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/ItemCollectChannel.h"
#include "core/LevelTasksController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

void BoostButtonController::OnEnable() {
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Add(this, &BoostButtonController::GameStateChanged);
    if (_evolutionChannel)
        _evolutionChannel->EvolutionMade.Add(this, &BoostButtonController::EvolutionMade);
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Add(this, &BoostButtonController::ItemCollected);
}

void BoostButtonController::OnDisable() {
    // Each subscription made in OnEnable is undone here, so the channels do not go on calling a
    // disabled controller.
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Remove(this, &BoostButtonController::GameStateChanged);
    if (_evolutionChannel)
        _evolutionChannel->EvolutionMade.Remove(this, &BoostButtonController::EvolutionMade);
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Remove(this, &BoostButtonController::ItemCollected);
}

void BoostButtonController::OnStart() {
    // The tank sits on the boost button; without that link an emptied tank could never end the boost.
    if (!_boostButton)
        _boostButton = GetComponent<VehicleSteeringButton>();
    _boostPressed = false;
    // The tank starts empty; filling is requested when the game changes to STATE_PLAY.
    boostTankLevel = SetFill(0.0f);
}

float BoostButtonController::Fill() const {
    // Without an image the stored level takes its place, so draining works with no visible gauge.
    return boostFillImage ? boostFillImage->fillAmount() : boostTankLevel;
}

float BoostButtonController::SetFill(float fill) {
    // The clamped value is returned so that callers can store exactly what the image was given,
    // for example 0 when a drain step would go to -0.02.
    const float clamped = std::clamp(fill, 0.0f, 1.0f);
    if (boostFillImage)
        boostFillImage->SetFillAmount(clamped);
    return clamped;
}

void BoostButtonController::GameStateChanged(GameState currentGameState, GameState) {
    if (currentGameState != GameState::STATE_PLAY)
        return;
    GameController* game = GameController::Instance;
    // The drain speed belongs to the current vehicle, so it is fetched on each change to play;
    // with no vehicle the previous speed stays.
    if (game && game->currentVehicleController)
        boostDecrementSpeed = game->currentVehicleController->boostDecrementSpeed;
    // With a police chase task the tank is emptied, and the return keeps FillMax from requesting a
    // full one.
    if (game && game->_tasksController && game->_tasksController->HasPoliceChaseTask()) {
        SetFill(0.0f);
        boostTankLevel = 0.0f;
        return;
    }
    FillMax();
}

void BoostButtonController::EvolutionMade(int evolutionAmount, EvolutionType) {
    // The target counts from the present level and is capped at a full tank: at level 0.9, a bonus
    // worth 0.25 gives 1, not 1.15.
    _boostTankRefillLevel = std::min(
        boostTankLevel + GameSettings::BOOST_TANK_BONUS_REFILL * static_cast<float>(evolutionAmount), 1.0f);
    _doRefill = true;
}

void BoostButtonController::ItemCollected(int, CollectableType collectableType) {
    if (collectableType == CollectableType::NITRO_ITEM)
        FillMax();
}

void BoostButtonController::FillMax() {
    _boostTankRefillLevel = 1.0f;
    _doRefill = true;
}

void BoostButtonController::BoostPressed() {
    _boostPressed = true;
}

void BoostButtonController::BoostReleased() {
    _boostPressed = false;
}

void BoostButtonController::OnUpdate() {
    const float deltaTime = time().deltaTime();
    if (_boostPressed) {
        const float fill = Fill();
        if (fill > 0.0f) {
            // The loss is scaled by frame time, so a full tank lasts 1 / boostDecrementSpeed
            // seconds at any frame rate if nothing refills it.
            boostTankLevel = SetFill(fill - boostDecrementSpeed * deltaTime);
        } else {
            boostTankLevel = 0.0f;
            // An empty tank releases the steering button on the player's behalf, even though the
            // finger may still be down.
            if (_boostButton)
                _boostButton->ButtonReleased();
        }
    }
    if (_doRefill) {
        // Each frame closes a share of the remaining gap, so the refill slows as it nears the
        // target: with a share of 0.25, a level of 0.2 goes to 0.4 and then 0.55 on the way to 1.
        // Clamping the share to 1 makes a long frame land on the target instead of passing it.
        boostTankLevel +=
            (_boostTankRefillLevel - boostTankLevel) * std::clamp(deltaTime * kRefillRate, 0.0f, 1.0f);
        SetFill(boostTankLevel);
        // A shrinking step only creeps towards the target, so the refill counts as done once the
        // gap is below the tolerance.
        if (_boostTankRefillLevel - boostTankLevel < kRefillTolerance)
            _doRefill = false;
    }
}

}  // namespace Tamberlo
