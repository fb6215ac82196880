#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace Tamberlo::Engine {

class Runtime;

/// Registered scene builders and the loaded scenes. The persistent scene ("DontDestroyOnLoad")
/// always exists and is first in the list; content scenes load additively after it.
class SceneManager {
public:
    /// Fills a new scene with its objects; their hooks run after the builder returns.
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    /// Registers (or replaces) the builder for a scene name; build indices follow registration order.
    void RegisterBuilder(std::string name, Builder builder);
    /// True when a builder is registered for the name.
    bool HasBuilder(std::string_view name) const;

    /// Starts loading a scene additively. Completes at frame step 5 of the first frame that begins
    /// after the request: asked during frame N (or between frames N and N+1), it completes at the end
    /// of frame N+1, never inside this call. Then the builder runs, the scene joins the list,
    /// OnCreate/OnEnable run and the operation completes; the scene is not made active. Unknown
    /// name: logs an error and returns null. A builder that throws is logged and its scene dropped
    /// (the operation still completes, and GetSceneByName finds nothing).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Starts unloading a scene. Completes like a load: OnDisable/OnDestroy of every behaviour, then
    /// the objects are freed. An active scene hands over to the last other loaded content scene (or
    /// the persistent one). The persistent scene, or a scene that is not loaded, cannot be unloaded
    /// (logs an error, returns null); asking twice returns the pending operation.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

    /// The active scene (new objects go there); the persistent scene while no other is active.
    Scene& GetActiveScene() const;
    /// Makes a loaded scene active; false when it is not loaded.
    bool SetActiveScene(Scene& scene);
    /// Loaded scenes, persistent scene first.
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    /// First loaded scene of that name, null when none.
    Scene* GetSceneByName(std::string_view name) const;
    /// The scene that lives for the whole run.
    Scene& persistentScene() const { return *scenes_.front(); }

private:
    friend class Runtime;
    /// Frame step 5: completes the operations that are due.
    void CompletePending();
    /// Destroys the contents of every scene and drops the content scenes (runtime shutdown).
    void UnloadAll();

    struct Pending {
        bool load;
        std::string name;
        Scene* scene;
        std::int64_t requestFrame;
        std::shared_ptr<AsyncOperation> operation;
    };
    void Load(Pending& request);
    void Unload(Pending& request);

    Runtime& runtime_;
    std::map<std::string, std::pair<int, Builder>, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
};

}  // namespace Tamberlo::Engine
