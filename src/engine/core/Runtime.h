#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace Tamberlo::Engine {

class GameObject;
class Component;
class Behaviour;
class Transform;
class Prefab;
class RoutineScheduler;

/// One running engine: clocks, scenes, templates, data assets, random numbers, systems and the
/// behaviours they hold. Frame() runs one whole frame in the fixed order:
///  1 systems read input; 2 OnStart of live behaviours not yet started (creation order);
///  3 fixed steps while the accumulator of scaled time holds one (OnFixedUpdate, then systems);
///  4 OnUpdate, routines whose wait is over, OnLateUpdate, systems' OnFrameUpdateEnd;
///  5 deferred destroys, then due scene loads/unloads and resource requests complete;
///  6 systems render.
class Runtime {
public:
    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Time& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return resources_; }
    AssetRegistry& assets() { return assets_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return *routines_; }

    /// Runs one frame of realDeltaSeconds (capped at Time::kMaximumDeltaTime; negative counts as 0).
    void Frame(float realDeltaSeconds);

    /// Adds a system (owned; called in order of addition).
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        return ref;
    }
    /// First system of type T, null when none.
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    /// New empty object at the root of the active scene.
    GameObject& CreateGameObject(std::string name);
    /// Builds a template: root named "<template>(Clone)" under parent (null: active scene root),
    /// OnCreate/OnEnable run for every behaviour, parent before child, before this returns.
    /// Called from inside another template's builder, the hooks wait until the outermost builder
    /// has returned.
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    /// The same, placed at a world position and rotation.
    GameObject& Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    /// The same, at the root of a given scene (a scene builder places templates in its own scene).
    GameObject& Instantiate(const Prefab& prefab, Scene& scene);

    /// Destroys an object (with its children) or a component at the end of the frame, or after
    /// delaySeconds of game time. Requests for something already destroyed are ignored.
    /// destroyRequested() turns true when the destroy is due; until then the target is untouched.
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component, float delaySeconds = 0.0f);
    /// Destroys at once (OnDisable, OnDestroy, freed before this returns).
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    /// Moves a root object (and its subtree) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    /// First active object with that name in any loaded scene; a path with '/' ("Canvas/Button")
    /// is followed from a root object of that name. Null when none.
    GameObject* Find(std::string_view nameOrPath) const;
    /// First active object with the tag, null when none.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object with the tag.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// First live component of type T in the loaded scenes.
    template <class T>
    T* FindObjectOfType() const;

    /// Behaviours known to the runtime in creation order (null entries are destroyed ones awaiting
    /// compaction). For systems that dispatch hooks: iterate by index, since hooks may append
    /// entries (and null others) while the loop runs.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    /// The registered behaviours that are a T, in creation order, live or not (check live()).
    /// The list is kept between calls and brought up to date with the behaviours added and removed
    /// since, so systems that look for their kind every frame do not test every behaviour each time.
    /// The reference is valid until the next behaviour is added or removed: copy it to add or
    /// destroy behaviours while going through it.
    template <class T>
    const std::vector<T*>& BehavioursOfType() const;
    /// The registered behaviours whose class overrides one per-frame hook (Behaviour::Hook, one
    /// bit) and that do not sleep on it, in creation order; null entries are removed or sleeping
    /// ones awaiting compaction. Iterate by index.
    const std::vector<Behaviour*>& BehavioursWithHook(std::uint8_t hook) const;

    /// Changes whenever an object is re-parented, reordered among its siblings, activated or
    /// deactivated, destroyed, or gains or loses a component, when a template build ends or a scene
    /// loads or unloads, and on MarkHierarchyChanged: caches of what the hierarchy holds (interface
    /// rects, layouts, colour receivers, whether an object is ready for hooks) are valid while it stays.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Changes hierarchyVersion, for components whose own fields such caches read.
    void MarkHierarchyChanged() { ++hierarchyVersion_; }
    /// Changes whenever an object's layer changes: readers of every object's layer (physics
    /// filters) need look again only when it moved.
    std::uint64_t layerVersion() const { return layerVersion_; }
    /// Changes layerVersion (GameObject::SetLayer calls it).
    void MarkLayerChanged() { ++layerVersion_; }

    /// Runs a hook, catching and logging an exception that escapes it
    /// ("Exception in <Behaviour type> on '<object name>': <what>").
    template <class Fn>
    void CallHook(Behaviour& behaviour, Fn&& fn);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class RoutineScheduler;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double dueTime;
    };

    void LogHookException(Behaviour& behaviour, const char* what);

    // Behaviour registry.
    void RegisterBehaviour(Behaviour& behaviour);
    void UnregisterBehaviour(Behaviour& behaviour);
    void CompactBehaviours();
    /// Flags a component's destroy as due and moves the versions that lookups are cached by; once.
    void MarkDestroyRequested(Component& component);
    /// Takes a behaviour's sleeping hooks (bits) out of their lists, or puts woken ones back.
    void UnlistHooks(Behaviour& behaviour, std::uint8_t hooks);
    void ListHooks(Behaviour& behaviour, std::uint8_t hooks);

    // Lifecycle state changes; each reads the current state, so running one twice does nothing.
    void UpdateBehaviourState(Behaviour& behaviour, bool ready);
    /// The same for a behaviour the caller holds a live handle to (no handle of its own is taken).
    void UpdateHeldBehaviourState(const Ref<Behaviour>& behaviour, bool ready);
    /// Runs OnEnable or OnDisable when the behaviour's live flag is to change.
    void SetLive(Behaviour& behaviour, bool wanted);
    void RefreshObject(GameObject& object);
    void RefreshSubtree(GameObject& top);
    static void CollectSubtree(GameObject& top, std::vector<Ref<GameObject>>& out);

    // Destruction.
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ForgetBehaviour(Behaviour& behaviour);
    void ProcessDestroys();
    void RunDestroyHooks(const std::vector<Ref<GameObject>>& subtree);
    void MarkDestroying(const std::vector<Ref<GameObject>>& subtree);
    /// Destroys every object of a scene, hooks included.
    void DestroySceneContents(Scene& scene);

    // Template builds.
    GameObject& InstantiateIn(const Prefab& prefab, Scene& scene, Transform* parent,
                              const glm::vec3* position, const glm::quat* rotation);
    void RecordBuiltObject(GameObject& object);
    void FinishBuild();

    /// Moves an object's subtree into another scene (ownership only; the hierarchy is unchanged).
    static void MoveSubtreeToScene(GameObject& top, Scene& target);

    /// Calls fn on each behaviour of one hook list that exists when the loop begins.
    template <class Fn>
    void ForEachInHookList(int list, Fn&& fn);
    /// Frame step 2: OnStart of the queued behaviours that are live, in creation order.
    void RunStarts();

    /// A typed list kept up to date as behaviours come and go, so that adding one object to a long
    /// level does not make the next lookup test every behaviour again. Changes wait in a log until
    /// the next lookup, so a caller going through the list is not disturbed before then.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        /// True when the behaviour is of the list's type.
        virtual bool Matches(Behaviour& behaviour) const = 0;
        /// Notes a newly registered behaviour (the newest of all) when it is of the list's type.
        virtual void Offer(Behaviour& behaviour) = 0;
        /// Notes a behaviour being unregistered when it is of the list's type.
        virtual void Forget(Behaviour& behaviour) = 0;
    };
    template <class T>
    struct TypeList : TypeListBase {
        /// Past this many waiting changes the list is rebuilt from the registry instead.
        static constexpr std::size_t kMaximumLoggedChanges = 64;
        std::vector<T*> items;  ///< in creation order
        std::vector<std::pair<T*, bool>> changes;  ///< (behaviour, added) in the order they happened
        bool rebuild = false;
        void Note(Behaviour& behaviour, bool added) {
            if (auto* t = dynamic_cast<T*>(&behaviour)) {
                if (changes.size() < kMaximumLoggedChanges)
                    changes.emplace_back(t, added);
                else
                    rebuild = true;
            }
        }
        bool Matches(Behaviour& behaviour) const override { return dynamic_cast<T*>(&behaviour) != nullptr; }
        void Offer(Behaviour& behaviour) override { Note(behaviour, true); }
        void Forget(Behaviour& behaviour) override { Note(behaviour, false); }
    };

    Time time_;
    Random random_;
    Resources resources_;
    AssetRegistry assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<Behaviour*> behaviours_;
    static constexpr int kHookLists = 4;  ///< update, fixed update, late update, gui (Behaviour::Hook)
    std::vector<Behaviour*> hookLists_[kHookLists];
    std::vector<Ref<Behaviour>> startQueue_;  ///< live, not started, in the order they went live
    std::vector<Ref<Behaviour>> startBatch_;  ///< reused each frame
    /// Lists of a subtree being refreshed, kept for reuse; hooks may refresh another meanwhile.
    std::vector<std::vector<Ref<GameObject>>> spareSubtrees_;
    /// Objects being freed by a destroy, kept for reuse in the same way.
    std::vector<std::vector<std::unique_ptr<GameObject>>> spareDoomed_;
    /// A list from the spares (empty, with its room), or a new one.
    template <class T>
    static std::vector<T> TakeSpare(std::vector<std::vector<T>>& spares) {
        std::vector<T> list;
        if (!spares.empty()) {
            list = std::move(spares.back());
            spares.pop_back();
        }
        return list;
    }
    /// Empties a list and keeps it with the spares.
    template <class T>
    static void GiveBack(std::vector<std::vector<T>>& spares, std::vector<T> list) {
        list.clear();
        spares.push_back(std::move(list));
    }
    /// Behaviour lists of an object being refreshed, kept for reuse in the same way.
    std::vector<std::vector<Ref<Behaviour>>> spareSnapshots_;
    bool behavioursNeedCompaction_ = false;
    static constexpr std::size_t kNoGap = std::numeric_limits<std::size_t>::max();
    /// No null entry lies before these indices (of behaviours_ and of each hook list).
    std::size_t firstRegistryGap_ = kNoGap;
    std::size_t firstHookGap_[kHookLists] = {kNoGap, kNoGap, kNoGap, kNoGap};
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeListBase>> typeLists_;
    /// The same lists by the address of their type's type_info: a pointer hashes and compares
    /// without reading type names (a type that has two addresses is found through typeLists_).
    mutable std::unordered_map<const std::type_info*, TypeListBase*> typeListsByInfo_;
    /// For each class of behaviour registered (by its type_info's address), the lists it belongs
    /// to; forgotten whenever a list is added.
    mutable std::unordered_map<const std::type_info*, std::vector<TypeListBase*>> listsOfClass_;
    /// The lists a behaviour of the given class belongs to.
    const std::vector<TypeListBase*>& ListsOf(Behaviour& behaviour);
    int iterationDepth_ = 0;
    /// One pass over a hook list in progress: the next index to call and the end fixed when it began.
    struct HookPass {
        int list;
        std::size_t next;
        std::size_t end;
        std::size_t registeredAtStart;  ///< behaviours registered from here on wait for the next pass
    };
    std::vector<HookPass*> hookPasses_;
    std::uint64_t hierarchyVersion_ = 1;
    std::uint64_t layerVersion_ = 1;
    std::vector<PendingDestroy> pendingDestroys_;
    double earliestDestroy_ = std::numeric_limits<double>::infinity();  ///< least dueTime pending, game seconds
    std::vector<PendingDestroy> dueDestroys_;  ///< reused each frame
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> builtObjects_;  ///< created while a template builder runs
};

template <class Fn>
void Runtime::CallHook(Behaviour& behaviour, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogHookException(behaviour, e.what());
    } catch (...) {
        LogHookException(behaviour, "unknown exception");
    }
}

}  // namespace Tamberlo::Engine

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {

template <class T>
T* Runtime::FindObjectOfType() const {
    for (T* t : BehavioursOfType<T>())
        if (t->live())
            return t;
    return nullptr;
}

template <class T>
const std::vector<T*>& Runtime::BehavioursOfType() const {
    TypeListBase* found = nullptr;
    if (auto known = typeListsByInfo_.find(&typeid(T)); known != typeListsByInfo_.end()) {
        found = known->second;
    } else {
        std::unique_ptr<TypeListBase>& slot = typeLists_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<TypeList<T>>();
            static_cast<TypeList<T>&>(*slot).rebuild = true;
            listsOfClass_.clear();
        }
        found = slot.get();
        typeListsByInfo_.emplace(&typeid(T), found);
    }
    auto& list = static_cast<TypeList<T>&>(*found);
    if (list.rebuild) {
        list.items.clear();
        for (Behaviour* b : behaviours_)
            if (b)
                if (auto* t = dynamic_cast<T*>(b))
                    list.items.push_back(t);
        list.rebuild = false;
    } else {
        // Only addresses are compared: a removed behaviour may be freed by now.
        for (const auto& [t, added] : list.changes) {
            if (added) {
                list.items.push_back(t);
            } else if (auto it = std::find(list.items.rbegin(), list.items.rend(), t); it != list.items.rend()) {
                list.items.erase(std::next(it).base());
            }
        }
    }
    list.changes.clear();
    return list.items;
}

}  // namespace Tamberlo::Engine
