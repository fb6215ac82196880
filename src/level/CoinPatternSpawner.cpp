/*
 * Draws a random index into the list of arrangements and instantiates that entry under the marker,
 * whose own sprite is made fully transparent beforehand.
 */
#include "level/CoinPatternSpawner.h"

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace Tamberlo {

void CoinPatternSpawner::OnCreate() {
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>())
        sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};
}

void CoinPatternSpawner::OnStart() {
    SpawnCoinPattern();
}

void CoinPatternSpawner::SpawnCoinPattern() {
    // An empty list is refused like a missing one: there is no arrangement to draw.
    if (objects.empty()) {
        Engine::Log::Error("objects is null");
        return;
    }
    // The upper bound has to be exclusive: three arrangements have indices 0 to 2, and a drawn 3
    // would throw in the overload below.
    SpawnCoinPattern(runtime().random().Range(0, static_cast<int>(objects.size())));
}

void CoinPatternSpawner::SpawnCoinPattern(int index) {
    if (index < 0 || index >= static_cast<int>(objects.size()))
        throw Engine::ArgumentOutOfRangeError("index");
    const Engine::Prefab* arrangement = objects[static_cast<std::size_t>(index)];
    // A null entry is skipped without a log line.
    if (!arrangement)
        return;
    runtime().Instantiate(*arrangement, &transform());
}

}  // namespace Tamberlo
