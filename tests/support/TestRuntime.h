#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessLoop.h"

namespace Tamberlo::Testing {

/// A runtime for tests, with its log captured and a headless loop at a fixed frame length.
/// Everything logged while it lives (its own teardown included) lands in log().
///
///     TestRuntime t;
///     auto& mover = t.Spawn<Mover>("Mover");   // object in the active scene, hooks run at once
///     t.StepSeconds(1.0f);
///     EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0);
class TestRuntime {
public:
    /// Frames last frameSeconds; seed feeds the runtime's random numbers.
    explicit TestRuntime(float frameSeconds = Engine::HeadlessLoop::kDefaultFrameSeconds,
                         std::uint64_t seed = 1);
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    Engine::Runtime& runtime() { return runtime_; }
    Engine::LogCapture& log() { return log_; }
    Engine::HeadlessLoop& loop() { return loop_; }
    Engine::Time& time() { return runtime_.time(); }

    /// Runs frames.
    void Step(int frames = 1) { loop_.Step(frames); }
    /// Runs the frames that make up seconds (rounded up to whole frames).
    void StepSeconds(float seconds) { loop_.StepSeconds(seconds); }
    /// Runs frames until pred holds, at most maxFrames; returns whether it holds.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        return loop_.StepUntil(pred, maxFrames);
    }

    /// An empty object at the root of the active scene.
    Engine::GameObject& CreateObject(std::string name) { return runtime_.CreateGameObject(std::move(name)); }
    /// An object at the root of the active scene with one component of type T (constructed from args).
    template <class T, class... Args>
    T& Spawn(std::string name, Args&&... args) {
        return CreateObject(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
    }
    /// Registers a scene builder, loads the scene (stepping frames until it is loaded) and makes it
    /// active. Fails the calling test when the load does not complete.
    Engine::Scene& LoadScene(const std::string& name, Engine::SceneManager::Builder builder);

    /// Text of every error line logged so far, one per line (for failure messages).
    std::string Errors() const;

private:
    Engine::LogCapture log_;  // first: outlives the runtime, so teardown logs are captured too
    Engine::Runtime runtime_;
    Engine::HeadlessLoop loop_;
};

}  // namespace Tamberlo::Testing
