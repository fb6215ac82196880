/*
 * Hides all variants, then draws once for whether to show one and, if so, again for which.
 */
#include "objects/contact/RandomObjectEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace Tamberlo {

void RandomObjectEnabler::OnCreate() {
    for (const auto& object : objects)
        if (Engine::GameObject* variant = object.get()) variant->SetActive(false);
    EnableObject();
}

void RandomObjectEnabler::EnableObject() {
    Engine::Random& random = runtime().random();
    const int roll = random.Range(0, 100);
    // The roll is 0 to 99, so a threshold of 30 passes for 0 to 29, 30 cases in 100; 100 always
    // passes and 0 never does.
    if (!(enableProbabilityTreshold > static_cast<float>(roll)) || objects.empty()) return;
    const int index = random.Range(0, static_cast<int>(objects.size()));
    if (Engine::GameObject* chosen = objects[static_cast<std::size_t>(index)].get()) chosen->SetActive(true);
}

}  // namespace Tamberlo
