#pragma once

#include "core/CollectableType.h"
#include "core/EvolutionType.h"
#include "core/GameState.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Image;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EvolutionChannel;
class GameScene;
class GameStateChannel;
class ItemCollectChannel;
class VehicleSteeringButton;

/// The boost tank on the boost button: a level from 0 to 1 shown as an image's fill, drained while
/// boosting, refilled at the start of play, by nitro pick-ups and by flips. An emptied tank releases
/// the boost button.
class BoostButtonController : public Engine::Behaviour {
public:
    /// Approach rate of the level to the refill target, per second.
    static constexpr float kRefillRate = 50.0f;
    /// Distance from the target below which a refill is done.
    static constexpr float kRefillTolerance = 0.01f;

    float boostTankLevel = 0.0f;              ///< 0 empty .. 1 full
    Engine::Image* boostFillImage = nullptr;  ///< shows the level as its fill amount
    float boostDecrementSpeed = 0.0f;         ///< drain per second of boost, from the vehicle at play start
    GameStateChannel* _gameStateChannel = nullptr;      ///< game state changes
    EvolutionChannel* _evolutionChannel = nullptr;      ///< flips performed
    ItemCollectChannel* _itemCollectChannel = nullptr;  ///< items collected
    VehicleSteeringButton* _boostButton = nullptr;      ///< the boost button, released when the tank runs dry
    GameScene* _gameScene = nullptr;                    ///< the game-scene director, for the boost tutorial
    float _boostTankRefillLevel = 0.0f;                 ///< level the running refill aims at
    bool _doRefill = false;                             ///< a refill is running

    /// A boost starts drawing from the tank.
    void BoostPressed();
    /// The boost stops drawing from the tank.
    void BoostReleased();
    /// Starts a refill to a full tank.
    void FillMax();
    /// True while a boost draws from the tank.
    bool IsBoostPressed() const { return _boostPressed; }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void GameStateChanged(GameState currentGameState, GameState previousGameState);
    void EvolutionMade(int evolutionAmount, EvolutionType evolutionType);
    void ItemCollected(int collectedAmount, CollectableType collectableType);
    float Fill() const;
    float SetFill(float fill);

    bool _boostPressed = false;
};

}  // namespace Tamberlo
