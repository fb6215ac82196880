/*
 * Queues scene loads and unloads and carries them out later in one place, so a request does not
 * change the scene list inside the caller's own call. LoadSceneAsync and UnloadSceneAsync check
 * the request and append a Pending stamped with the current frame. CompletePending picks out those
 * from earlier frames and hands them to Load or Unload, which finish the AsyncOperation the caller
 * is holding. scenes_ owns the scenes, with the persistent one in slot 0 from construction on;
 * active_ is a plain pointer into that list.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

namespace {
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
    auto persistent = std::make_unique<Scene>(runtime, kPersistentSceneName, -1);
    persistent->isLoaded_ = true;
    scenes_.push_back(std::move(persistent));
}

SceneManager::~SceneManager() = default;

// Entries are replaced but never erased, so the map's size is the next free build index. Register
// A (0), then B (1), then A again: A gets the new function and keeps index 0.
void SceneManager::RegisterBuilder(std::string name, Builder builder) {
    auto it = builders_.find(name);
    if (it != builders_.end()) {
        it->second.second = std::move(builder);
        return;
    }
    const int index = static_cast<int>(builders_.size());
    builders_.emplace(std::move(name), std::make_pair(index, std::move(builder)));
}

bool SceneManager::HasBuilder(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!HasBuilder(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The name is copied because the view need not outlive this call. Equal requests are not
    // merged: asking twice for one name queues two loads and gives two scenes.
    pending_.push_back({true, std::string(name), nullptr, runtime_.time().frameCount(), operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    if (&scene == &persistentScene()) {
        Log::Error("Scene '" + scene.name() + "' cannot be unloaded");
        return nullptr;
    }
    // A scene still inside its builder is not in the list yet, and one whose unload has begun is
    // listed but no longer loaded; both are refused.
    const bool listed =
        std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (!listed || !scene.isLoaded()) {
        Log::Error("Scene '" + scene.name() + "' is not loaded");
        return nullptr;
    }
    for (const Pending& p : pending_)
        if (!p.load && p.scene == &scene)
            return p.operation;
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({false, scene.name(), &scene, runtime_.time().frameCount(), operation});
    return operation;
}

Scene& SceneManager::GetActiveScene() const {
    return active_ ? *active_ : persistentScene();
}

bool SceneManager::SetActiveScene(Scene& scene) {
    const bool listed =
        std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (!listed || !scene.isLoaded())
        return false;
    // Null stands for the persistent scene, so active_ only ever points at a content scene.
    active_ = &scene == &persistentScene() ? nullptr : &scene;
    return true;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount())
        return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->isLoaded() && scene->name() == name)
            return scene.get();
    return nullptr;
}

void SceneManager::CompletePending() {
    if (pending_.empty())
        return;
    // Due: requested in an earlier frame (or between frames, before this one began).
    const std::int64_t frame = runtime_.time().frameCount();
    // The queue is split and put back before anything runs, because builders and hooks may queue
    // new requests while the due ones are worked through. A request stamped 7 stays in later
    // during frame 7 and becomes due in frame 8; both halves keep request order.
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (Pending& p : pending_) (p.requestFrame < frame ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (Pending& p : due) {
        if (p.load) {
            Load(p);
        } else {
            Unload(p);
        }
    }
}

void SceneManager::Load(Pending& request) {
    // The lookup needs no check: LoadSceneAsync accepted the name, and builders are never removed.
    // The builder used is the one registered now, not at the time of the request.
    auto it = builders_.find(request.name);
    auto owned = std::make_unique<Scene>(runtime_, request.name, it->second.first);
    Scene& scene = *owned;
    // A copy, so a builder that re-registers its own name does not pull the function out from under itself.
    Builder builder = it->second.second;
    try {
        if (builder)
            builder(scene);
    } catch (const std::exception& e) {
        Log::Error("Scene '" + request.name + "' failed to build: " + e.what());
        owned.reset();
        request.operation->Complete();
        return;
    } catch (...) {
        Log::Error("Scene '" + request.name + "' failed to build: unknown exception");
        owned.reset();
        request.operation->Complete();
        return;
    }
    // The scene is marked loaded and listed before the hooks run, so a hook can already find it by
    // name or make it active.
    scene.isLoaded_ = true;
    ++runtime_.hierarchyVersion_;
    scenes_.push_back(std::move(owned));
    // Hooks may destroy or reparent roots, which changes roots_ during the walk. The loop
    // therefore runs over a copy of Refs and skips those that have become null.
    std::vector<Ref<GameObject>> roots;
    for (Transform* root : scene.roots_) roots.emplace_back(&root->gameObject());
    for (auto& root : roots)
        if (GameObject* object = root.get())
            runtime_.RefreshSubtree(*object);
    request.operation->Complete();
}

void SceneManager::Unload(Pending& request) {
    Scene* scene = request.scene;
    // A scene that has already left the list only gets its operation completed; the pointer is
    // compared here, not followed.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) {
        request.operation->Complete();
        return;
    }
    // Cleared before any hook runs, so that GetSceneByName skips the scene and SetActiveScene
    // refuses it while it is being torn down.
    scene->isLoaded_ = false;
    ++runtime_.hierarchyVersion_;
    if (active_ == scene) {
        // Objects created by the unload's own hooks go to the scene that takes over.
        active_ = nullptr;
        // Walks from the back to prefer the scene loaded last: with persistent, A, B and C listed
        // and C unloading, B takes over.
        for (auto s = scenes_.rbegin(); s != scenes_.rend(); ++s)
            if (s->get() != scene && s->get() != &persistentScene() && (*s)->isLoaded()) {
                active_ = s->get();
                break;
            }
    }
    runtime_.DestroySceneContents(*scene);
    // Searched again because hooks ran in between, and an iterator does not survive a change to
    // the vector.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end())
        scenes_.erase(it);
    request.operation->Complete();
}

void SceneManager::UnloadAll() {
    pending_.clear();
    active_ = nullptr;
    // Runs from last to first, so the persistent scene in slot 0 is emptied after the content
    // scenes.
    for (std::size_t i = scenes_.size(); i-- > 0;) {
        scenes_[i]->isLoaded_ = false;
        ++runtime_.hierarchyVersion_;
        runtime_.DestroySceneContents(*scenes_[i]);
    }
    // The persistent scene object stays so that persistentScene() remains valid during shutdown.
    scenes_.erase(scenes_.begin() + 1, scenes_.end());
}

}  // namespace Tamberlo::Engine
