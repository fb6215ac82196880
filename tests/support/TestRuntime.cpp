/*
 * Builds the test runtime and loads scenes into it on demand, reporting problems to the running
 * test as non-fatal failures.
 */
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace Tamberlo::Testing {

TestRuntime::TestRuntime(float frameSeconds, std::uint64_t seed)
    : runtime_(seed), loop_(runtime_, frameSeconds) {}

Engine::Scene& TestRuntime::LoadScene(const std::string& name, Engine::SceneManager::Builder builder) {
    Engine::SceneManager& scenes = runtime_.scenes();
    scenes.RegisterBuilder(name, std::move(builder));
    auto operation = scenes.LoadSceneAsync(name);
    if (!operation)
        ADD_FAILURE() << "scene '" << name << "' could not be requested";
    // A null operation stops the condition before it is dereferenced. The load gets at most ten
    // frames.
    const bool done = operation && StepUntil([&] { return operation->isDone(); }, 10);
    Engine::Scene* scene = scenes.GetSceneByName(name);
    if (!done || !scene) {
        ADD_FAILURE() << "scene '" << name << "' did not load:\n" << Errors();
        // The test goes on after ADD_FAILURE, so a valid reference is still needed here.
        return scenes.persistentScene();
    }
    scenes.SetActiveScene(*scene);
    return *scene;
}

std::string TestRuntime::Errors() const {
    std::string out;
    for (const auto& text : log_.Texts(Engine::LogLevel::Error)) out += text + "\n";
    return out;
}

}  // namespace Tamberlo::Testing
