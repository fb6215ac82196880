/*
 * Pays coins one by one from a routine: each coin is instantiated, frozen, collected a frame later
 * through its own CollectableController, and followed by a pause.
 */
#include "objects/FlipCoinRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "objects/CollectableController.h"

namespace Tamberlo {

// The wait is built once here, so changing coinGenerationDelay afterwards does not alter the
// pause.
void FlipCoinRewardController::OnCreate() { coinGenerationWait_ = Engine::Wait::Seconds(coinGenerationDelay); }

void FlipCoinRewardController::GenerateReward(float initialDelay, int coinsNum) {
    StartRoutine(GenerateRewardDelayed(initialDelay, coinsNum));
}

Engine::Routine FlipCoinRewardController::GenerateRewardDelayed(float initialDelay, int coinsNum) {
    // Another behaviour may run the sequence, so this controller can be gone after any wait.
    const Engine::Ref<FlipCoinRewardController> self(this);
    co_await Engine::Wait::Seconds(initialDelay);
    // Testing self first keeps the body from touching members of a destroyed controller; a
    // coinsNum of zero or less pays nothing.
    for (int i = 0; i < coinsNum && self; ++i) {
        if (!coinPrefab) {
            Engine::Log::Error("FlipCoinRewardController on '" + gameObject().name() + "' has no coin template");
            co_return;
        }
        Engine::GameObject& coin =
            runtime().Instantiate(*coinPrefab, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Engine::Ref<CollectableController> collectable = coin.GetComponent<CollectableController>();
        if (!collectable) {
            Engine::Log::Error("Coin template '" + coinPrefab->name() + "' has no CollectableController");
            runtime().Destroy(coin);
            co_return;
        }
        collectable->FreezeItem();
        // Copied before waiting, because the member is out of reach if the controller goes during
        // the next frame.
        const Engine::Wait::Condition pause = coinGenerationWait_;
        co_await Engine::Wait::NextFrame();
        // The coin may also have gone during that frame, so its reference is resolved again.
        if (auto* c = collectable.get()) c->ItemCollided();
        co_await pause;
    }
}

}  // namespace Tamberlo
