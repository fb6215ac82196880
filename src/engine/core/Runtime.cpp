#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace Tamberlo::Engine {

namespace {
// Fraction of a fixed step by which the accumulator may fall short and still run the step, so
// that frame and step lengths that are equal up to float rounding give one step per frame.
constexpr double kFixedStepTolerance = 1e-4;
// Game-clock sums drift by float rounding; a delayed destroy this close to due counts as due.
constexpr double kDueTolerance = 1e-6;
// Destroys requested by OnDestroy hooks run in the same frame, up to this many rounds.
constexpr int kMaximumDestroyRounds = 16;
// Hooks that keep adding objects to a scene being torn down get this many rounds.
constexpr int kMaximumTeardownRounds = 8;
// Bytes the cache fetches together; a behaviour's flags lie past its first 64 bytes.
constexpr std::size_t kCacheLine = 64;
// How many behaviours ahead of the one being called a hook pass fetches.
constexpr std::size_t kHookPrefetchAhead = 3;

std::string Demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return out;
}

GameObject* FindActiveByName(const Transform& t, std::string_view name) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf())
        return nullptr;
    if (object.name() == name)
        return const_cast<GameObject*>(&object);
    for (const Transform* child : t.children())
        if (GameObject* found = FindActiveByName(*child, name))
            return found;
    return nullptr;
}

GameObject* FindActiveByTag(const Transform& t, std::string_view tag) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf())
        return nullptr;
    if (object.CompareTag(tag))
        return const_cast<GameObject*>(&object);
    for (const Transform* child : t.children())
        if (GameObject* found = FindActiveByTag(*child, tag))
            return found;
    return nullptr;
}

void CollectActiveByTag(const Transform& t, std::string_view tag, std::vector<GameObject*>& out) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf())
        return;
    if (object.CompareTag(tag))
        out.push_back(const_cast<GameObject*>(&object));
    for (const Transform* child : t.children()) CollectActiveByTag(*child, tag, out);
}
}  // namespace

Runtime::Runtime(std::uint64_t seed)
    : random_(seed),
      scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)) {}

Runtime::~Runtime() {
    scenes_->UnloadAll();
    routines_->StopAll();
    pendingDestroys_.clear();
    earliestDestroy_ = std::numeric_limits<double>::infinity();
    systems_.clear();
    scenes_.reset();
    routines_.reset();
}

namespace {

constexpr int kUpdateList = 0;
constexpr int kFixedUpdateList = 1;
constexpr int kLateUpdateList = 2;
constexpr int kGuiList = 3;

int HookListOf(std::uint8_t hook) {
    switch (hook) {
        case Behaviour::kUpdateHook: return kUpdateList;
        case Behaviour::kFixedUpdateHook: return kFixedUpdateList;
        case Behaviour::kLateUpdateHook: return kLateUpdateList;
        case Behaviour::kGuiHook: return kGuiList;
        default: throw ArgumentOutOfRangeError("hook");
    }
}

}  // namespace

template <class Fn>
void Runtime::ForEachInHookList(int list, Fn&& fn) {
    ++iterationDepth_;
    const std::vector<Behaviour*>& behaviours = hookLists_[list];
    // The cursor lives in the pass record, so that hooks woken while it runs can move it.
    HookPass pass{list, 0, behaviours.size(), behaviours_.size()};
    hookPasses_.push_back(&pass);
    // The flags tested and the virtual table read before each call are the pass's own cost, and
    // they miss the cache more often than not: behaviours a few places ahead are fetched while this
    // one runs, as most hooks return too soon for the very next one's fetch to arrive in time.
    // A fetch of an entry a hook then removes or moves is harmless: nothing is read through it.
    const auto fetch = [](const Behaviour* b) {
        if (b) {
            __builtin_prefetch(b);
            __builtin_prefetch(reinterpret_cast<const char*>(b) + kCacheLine);
        }
    };
    for (std::size_t i = 0; i < kHookPrefetchAhead && i < pass.end; ++i) fetch(behaviours[i]);
    while (pass.next < pass.end) {
        Behaviour* b = behaviours[pass.next++];
        if (const std::size_t ahead = pass.next + (kHookPrefetchAhead - 1); ahead < pass.end)
            fetch(behaviours[ahead]);
        if (b)
            fn(*b);
    }
    hookPasses_.pop_back();
    --iterationDepth_;
    if (iterationDepth_ == 0 && behavioursNeedCompaction_)
        CompactBehaviours();
}

static_assert(Behaviour::kAllHooks == (1 << 4) - 1, "one runtime hook list per frame hook");

const std::vector<Behaviour*>& Runtime::BehavioursWithHook(std::uint8_t hook) const {
    return hookLists_[HookListOf(hook)];
}

void Runtime::RunStarts() {
    ++iterationDepth_;
    // Behaviours created by a hook of this step start next frame, as in a pass over the creation
    // order that ends where the registry ended when the step began.
    const std::size_t registered = behaviours_.size();
    for (;;) {
        startBatch_.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < startQueue_.size(); ++i) {
            Behaviour* b = startQueue_[i].get();
            if (!b)
                continue;
            if (b->runtimeSlot_ < registered) {
                startBatch_.push_back(std::move(startQueue_[i]));
            } else {
                // Never moved onto itself: a self-moved weak handle ends up empty.
                if (kept != i)
                    startQueue_[kept] = std::move(startQueue_[i]);
                ++kept;
            }
        }
        startQueue_.resize(kept);
        if (startBatch_.empty())
            break;
        std::sort(startBatch_.begin(), startBatch_.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            return a.get()->runtimeSlot_ < b.get()->runtimeSlot_;
        });
        for (std::size_t i = 0; i < startBatch_.size(); ++i) {
            Behaviour* b = startBatch_[i].get();
            if (!b)
                continue;
            b->startQueued_ = false;
            if (!b->live_ || b->started_)
                continue;
            b->started_ = true;
            CallHook(*b, [b] { b->OnStart(); });
        }
    }
    startBatch_.clear();
    --iterationDepth_;
    if (iterationDepth_ == 0 && behavioursNeedCompaction_)
        CompactBehaviours();
}

void Runtime::Frame(float realDeltaSeconds) {
    float capped = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;  // also turns NaN into 0
    if (capped > Time::kMaximumDeltaTime)
        capped = Time::kMaximumDeltaTime;

    ++time_.frameCount_;
    resources_.currentFrame_ = time_.frameCount_;

    // 1
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin(*this);

    // 2
    RunStarts();

    // 3
    const float scaled = capped * time_.timeScale_;
    time_.accumulator_ += static_cast<double>(scaled);
    for (;;) {
        const double step = static_cast<double>(time_.fixedDeltaTime_);
        if (time_.accumulator_ + step * kFixedStepTolerance < step)
            break;
        time_.inFixedStep_ = true;
        ForEachInHookList(kFixedUpdateList, [this](Behaviour& b) {
            if (b.live_ && b.started_)
                CallHook(b, [&b] { b.OnFixedUpdate(); });
        });
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnFixedStep(*this, static_cast<float>(step));
        time_.inFixedStep_ = false;
        time_.accumulator_ -= step;
        time_.fixedTime_ += step;
    }
    if (std::abs(time_.accumulator_) < static_cast<double>(time_.fixedDeltaTime_) * kFixedStepTolerance)
        time_.accumulator_ = 0.0;

    // 4
    time_.deltaTime_ = scaled;
    time_.unscaledDeltaTime_ = capped;
    time_.time_ += static_cast<double>(scaled);
    time_.unscaledTime_ += static_cast<double>(capped);
    ForEachInHookList(kUpdateList, [this](Behaviour& b) {
        if (b.live_ && b.started_)
            CallHook(b, [&b] { b.OnUpdate(); });
    });
    routines_->ResumeDue();
    ForEachInHookList(kLateUpdateList, [this](Behaviour& b) {
        if (b.live_ && b.started_)
            CallHook(b, [&b] { b.OnLateUpdate(); });
    });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameUpdateEnd(*this);

    // 5
    ProcessDestroys();
    scenes_->CompletePending();
    resources_.CompletePending(time_.frameCount_);
    if (iterationDepth_ == 0 && behavioursNeedCompaction_)
        CompactBehaviours();

    // 6
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender(*this);
}

GameObject& Runtime::CreateGameObject(std::string name) {
    return scenes_->GetActiveScene().CreateGameObject(std::move(name));
}

GameObject& Runtime::Instantiate(const Prefab& prefab, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : scenes_->GetActiveScene();
    return InstantiateIn(prefab, scene, parent, nullptr, nullptr);
}

GameObject& Runtime::Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                                 Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : scenes_->GetActiveScene();
    return InstantiateIn(prefab, scene, parent, &position, &rotation);
}

GameObject& Runtime::Instantiate(const Prefab& prefab, Scene& scene) {
    return InstantiateIn(prefab, scene, nullptr, nullptr, nullptr);
}

GameObject& Runtime::InstantiateIn(const Prefab& prefab, Scene& scene, Transform* parent,
                                   const glm::vec3* position, const glm::quat* rotation) {
    Ref<GameObject> parentObject(parent ? &parent->gameObject() : nullptr);
    ++buildDepth_;
    GameObject& root = scene.CreateGameObject(prefab.name() + "(Clone)");
    Ref<GameObject> rootRef(&root);
    try {
        prefab.Build(root);
    } catch (...) {
        --buildDepth_;
        if (rootRef)
            DestroyObjectNow(root);
        if (buildDepth_ == 0)
            FinishBuild();
        throw;
    }
    if (rootRef) {
        if (GameObject* p = parentObject.get())
            root.transform_.SetParent(&p->transform_, false);
        if (position)
            root.transform_.SetPosition(*position);
        if (rotation)
            root.transform_.SetRotation(*rotation);
    }
    --buildDepth_;
    if (buildDepth_ == 0)
        FinishBuild();
    if (!rootRef)
        throw std::logic_error("The builder of template '" + prefab.name() + "' destroyed its own root");
    return root;
}

void Runtime::RecordBuiltObject(GameObject& object) {
    if (buildDepth_ == 0)
        return;
    object.building_ = true;
    builtObjects_.emplace_back(&object);
}

void Runtime::FinishBuild() {
    // The list is swapped for a spare, so both keep their buffers: a template built in every few
    // frames allocates nothing here, and the hooks run below may build templates of their own.
    std::vector<Ref<GameObject>> built = TakeSpare(spareSubtrees_);
    built.swap(builtObjects_);
    // Activate from the topmost new objects down, so parents see OnCreate before their children.
    // The tops move to the front in creation order; the others only lose their flag.
    std::size_t tops = 0;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const GameObject* object = built[i].get();
        if (!object)
            continue;
        const Transform* parent = object->transform_.parent_;
        if (!parent || !parent->owner_->building_) {
            if (i != tops)
                std::swap(built[tops], built[i]);
            ++tops;
        }
    }
    for (auto& ref : built)
        if (GameObject* object = ref.get())
            object->building_ = false;
    // Objects became ready to run hooks: readers of HooksReady keyed on the version look again.
    ++hierarchyVersion_;
    for (std::size_t i = 0; i < tops; ++i)
        if (GameObject* object = built[i].get())
            RefreshSubtree(*object);
    GiveBack(spareSubtrees_, std::move(built));
}

void Runtime::Destroy(GameObject& object, float delaySeconds) {
    if (!object.IsAlive() || object.destroying_ || object.destroyRequested_)
        return;
    const bool now = !(delaySeconds > 0.0f);
    if (now)
        object.destroyRequested_ = true;
    const double due = time_.time_ + (now ? 0.0 : delaySeconds);
    pendingDestroys_.push_back({Ref<GameObject>(&object), {}, due});
    earliestDestroy_ = std::min(earliestDestroy_, due);
}

void Runtime::Destroy(Component& component, float delaySeconds) {
    if (!component.IsAlive() || component.destroyRequested_)
        return;
    if (auto* behaviour = Behaviour::From(&component); behaviour && behaviour->destroyed_)
        return;
    const bool now = !(delaySeconds > 0.0f);
    if (now)
        MarkDestroyRequested(component);
    const double due = time_.time_ + (now ? 0.0 : delaySeconds);
    pendingDestroys_.push_back({{}, Ref<Component>(&component), due});
    earliestDestroy_ = std::min(earliestDestroy_, due);
}

void Runtime::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive() || object.destroying_)
        return;
    object.destroyRequested_ = true;
    DestroyObjectNow(object);
}

void Runtime::DestroyImmediate(Component& component) {
    if (!component.IsAlive())
        return;
    DestroyComponentNow(component);
}

void Runtime::ProcessDestroys() {
    for (int round = 0; round < kMaximumDestroyRounds && !pendingDestroys_.empty(); ++round) {
        const double now = time_.time_;
        // Delayed destroys (break debris, spent effects) wait for many frames: none is due before
        // the earliest of them, and then the list need not be read.
        if (earliestDestroy_ > now + kDueTolerance)
            break;
        dueDestroys_.clear();
        std::size_t kept = 0;
        double earliestKept = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
            if (pendingDestroys_[i].dueTime <= now + kDueTolerance) {
                dueDestroys_.push_back(std::move(pendingDestroys_[i]));
                continue;
            }
            earliestKept = std::min(earliestKept, pendingDestroys_[i].dueTime);
            if (kept != i) {
                pendingDestroys_[kept++] = std::move(pendingDestroys_[i]);
            } else {
                ++kept;
            }
        }
        earliestDestroy_ = earliestKept;
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(kept),
                               pendingDestroys_.end());
        if (dueDestroys_.empty())
            break;
        for (std::size_t i = 0; i < dueDestroys_.size(); ++i) {
            PendingDestroy& due = dueDestroys_[i];
            if (GameObject* object = due.object.get()) {
                if (object->destroying_)
                    continue;
                object->destroyRequested_ = true;
                DestroyObjectNow(*object);
            } else if (Component* component = due.component.get()) {
                MarkDestroyRequested(*component);
                DestroyComponentNow(*component);
            }
        }
    }
    dueDestroys_.clear();
}

void Runtime::CollectSubtree(GameObject& top, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&top);
    for (Transform* child : top.transform_.children_) CollectSubtree(*child->owner_, out);
}

void Runtime::MarkDestroying(const std::vector<Ref<GameObject>>& subtree) {
    for (const auto& ref : subtree) {
        GameObject* object = ref.get();
        if (!object)
            continue;
        object->destroying_ = true;
        object->destroyRequested_ = true;
        for (const auto& component : object->components_)
            if (auto* behaviour = Behaviour::From(component.get())) {
                behaviour->destroyed_ = true;
                if (behaviour->routineCount_ > 0)
                    routines_->StopAll(*behaviour);
            }
    }
}

void Runtime::RunDestroyHooks(const std::vector<Ref<GameObject>>& subtree) {
    // The objects are marked destroying, so their component lists only grow while hooks run; every
    // step re-checks that the object is still there, since a hook may free an ancestor at once.
    for (const auto& ref : subtree)
        for (std::size_t i = 0; GameObject* object = ref.get(); ++i) {
            if (i >= object->components_.size())
                break;
            auto* b = Behaviour::From(object->components_[i].get());
            if (!b || !b->live_)
                continue;
            b->live_ = false;
            CallHook(*b, [b] { b->OnDisable(); });
        }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        for (std::size_t i = 0; GameObject* object = it->get(); ++i) {
            if (i >= object->components_.size())
                break;
            auto* b = Behaviour::From(object->components_[i].get());
            if (!b || !b->created_ || b->destroyHookRan_)
                continue;
            b->destroyHookRan_ = true;
            CallHook(*b, [b] { b->OnDestroy(); });
        }
}

void Runtime::DestroyObjectNow(GameObject& top) {
    if (top.destroying_)
        return;
    ++hierarchyVersion_;
    Ref<GameObject> topRef(&top);
    // From the spares, as the hooks below may destroy other objects meanwhile.
    std::vector<Ref<GameObject>> subtree = TakeSpare(spareSubtrees_);
    CollectSubtree(top, subtree);
    MarkDestroying(subtree);
    RunDestroyHooks(subtree);
    if (!topRef) {
        GiveBack(spareSubtrees_, std::move(subtree));
        return;
    }

    // Hooks may have moved live objects under the dying tree; they go with it.
    subtree.clear();
    CollectSubtree(top, subtree);
    MarkDestroying(subtree);
    RunDestroyHooks(subtree);
    if (!topRef) {
        GiveBack(spareSubtrees_, std::move(subtree));
        return;
    }

    ++hierarchyVersion_;
    Transform& t = top.transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
        t.parent_ = nullptr;
        t.Invalidate();
    } else {
        top.scene_->RemoveRoot(t);
    }

    subtree.clear();
    CollectSubtree(top, subtree);
    std::vector<std::unique_ptr<GameObject>> doomed = TakeSpare(spareDoomed_);
    doomed.reserve(subtree.size());
    for (const auto& ref : subtree) {
        GameObject* object = ref.get();
        for (const auto& component : object->components_) {
            if (auto* behaviour = Behaviour::From(component.get()))
                ForgetBehaviour(*behaviour);
            component->ExpireLifeToken();
        }
        object->ExpireLifeToken();
        doomed.push_back(object->scene_->ReleaseObject(*object));
    }
    GiveBack(spareSubtrees_, std::move(subtree));
    // Freed in the order collected, top first.
    for (auto& object : doomed) object.reset();
    GiveBack(spareDoomed_, std::move(doomed));
}

void Runtime::DestroyComponentNow(Component& component) {
    GameObject* object = component.gameObject_;
    if (!object || object->destroying_)
        return;
    Ref<Component> ref(&component);
    MarkDestroyRequested(component);
    if (auto* b = Behaviour::From(&component)) {
        if (b->destroyed_)
            return;
        b->destroyed_ = true;
        if (b->routineCount_ > 0)
            routines_->StopAll(*b);
        if (b->live_) {
            b->live_ = false;
            CallHook(*b, [b] { b->OnDisable(); });
            if (!ref)
                return;
        }
        if (b->created_ && !b->destroyHookRan_) {
            b->destroyHookRan_ = true;
            CallHook(*b, [b] { b->OnDestroy(); });
            if (!ref)
                return;
        }
        ForgetBehaviour(*b);
    }
    component.ExpireLifeToken();
    ++hierarchyVersion_;
    ++object->componentsVersion_;
    auto& components = component.gameObject_->components_;
    for (auto it = components.begin(); it != components.end(); ++it)
        if (it->get() == &component) {
            components.erase(it);
            break;
        }
}

void Runtime::ForgetBehaviour(Behaviour& behaviour) {
    if (behaviour.routineCount_ > 0)
        routines_->StopAll(behaviour);
    UnregisterBehaviour(behaviour);
}

void Runtime::DestroySceneContents(Scene& scene) {
    for (int round = 0; round < kMaximumTeardownRounds && !scene.roots_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots;
        for (Transform* root : scene.roots_) roots.emplace_back(root->owner_);
        for (auto& ref : roots)
            if (GameObject* object = ref.get())
                DestroyObjectNow(*object);
    }
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    if (!object.IsAlive() || object.destroying_)
        return;
    if (object.transform_.parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.name() + "' has a parent");
        return;
    }
    Scene& target = scenes_->persistentScene();
    if (object.scene_ == &target)
        return;
    const bool wasReady = object.HooksReady();
    object.scene_->RemoveRoot(object.transform_);
    MoveSubtreeToScene(object, target);
    ++hierarchyVersion_;
    target.InsertRoot(object.transform_, target.roots_.size());
    if (wasReady != object.HooksReady())
        RefreshSubtree(object);
}

void Runtime::MoveSubtreeToScene(GameObject& top, Scene& target) {
    if (top.scene_ != &target) {
        std::unique_ptr<GameObject> owned = top.scene_->ReleaseObject(top);
        top.scene_ = &target;
        target.AdoptObject(std::move(owned));
    }
    for (Transform* child : top.transform_.children_) MoveSubtreeToScene(*child->owner_, target);
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty())
        return nullptr;
    if (nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    const std::size_t slash = nameOrPath.find('/');
    for (const auto& scene : scenes_->scenes_) {
        if (!scene->isLoaded())
            continue;
        for (Transform* root : scene->roots_) {
            if (slash == std::string_view::npos) {
                if (GameObject* found = FindActiveByName(*root, nameOrPath))
                    return found;
                continue;
            }
            if (root->gameObject().name() != nameOrPath.substr(0, slash))
                continue;
            Transform* found = root->Find(nameOrPath.substr(slash + 1));
            if (found && found->gameObject().activeInHierarchy())
                return &found->gameObject();
        }
    }
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    for (const auto& scene : scenes_->scenes_) {
        if (!scene->isLoaded())
            continue;
        for (Transform* root : scene->roots_)
            if (GameObject* found = FindActiveByTag(*root, tag))
                return found;
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& scene : scenes_->scenes_) {
        if (!scene->isLoaded())
            continue;
        for (Transform* root : scene->roots_) CollectActiveByTag(*root, tag, out);
    }
    return out;
}

void Runtime::LogHookException(Behaviour& behaviour, const char* what) {
    Log::Error("Exception in " + Demangle(typeid(behaviour).name()) + " on '" +
               behaviour.gameObject().name() + "': " + what);
}

void Runtime::RegisterBehaviour(Behaviour& behaviour) {
    behaviour.runtimeSlot_ = behaviours_.size();
    behaviours_.push_back(&behaviour);
    for (int list = 0; list < kHookLists; ++list) {
        if (behaviour.hookMask_ & ~behaviour.sleepingHooks_ & (1u << list)) {
            behaviour.hookSlots_[list] = hookLists_[list].size();
            hookLists_[list].push_back(&behaviour);
        }
    }
    for (TypeListBase* list : ListsOf(behaviour)) list->Offer(behaviour);
}

const std::vector<Runtime::TypeListBase*>& Runtime::ListsOf(Behaviour& behaviour) {
    // Whether a behaviour is of a list's type depends on its class alone.
    const std::type_info* type = &typeid(behaviour);
    auto it = listsOfClass_.find(type);
    if (it == listsOfClass_.end()) {
        std::vector<TypeListBase*> lists;
        for (auto& [listType, list] : typeLists_)
            if (list->Matches(behaviour))
                lists.push_back(list.get());
        it = listsOfClass_.emplace(type, std::move(lists)).first;
    }
    return it->second;
}

void Runtime::UnregisterBehaviour(Behaviour& behaviour) {
    const std::size_t slot = behaviour.runtimeSlot_;
    if (slot < behaviours_.size() && behaviours_[slot] == &behaviour) {
        for (TypeListBase* list : ListsOf(behaviour)) list->Forget(behaviour);
        behaviours_[slot] = nullptr;
        firstRegistryGap_ = std::min(firstRegistryGap_, slot);
        behavioursNeedCompaction_ = true;
    }
    behaviour.runtimeSlot_ = Behaviour::kUnregistered;
    for (int list = 0; list < kHookLists; ++list) {
        const std::size_t hookSlot = behaviour.hookSlots_[list];
        if (hookSlot < hookLists_[list].size() && hookLists_[list][hookSlot] == &behaviour) {
            hookLists_[list][hookSlot] = nullptr;
            firstHookGap_[list] = std::min(firstHookGap_[list], hookSlot);
            behavioursNeedCompaction_ = true;
        }
        behaviour.hookSlots_[list] = Behaviour::kUnregistered;
    }
}

void Runtime::UnlistHooks(Behaviour& behaviour, std::uint8_t hooks) {
    for (int list = 0; list < kHookLists; ++list) {
        if (!(hooks & (1u << list)))
            continue;
        const std::size_t hookSlot = behaviour.hookSlots_[list];
        if (hookSlot < hookLists_[list].size() && hookLists_[list][hookSlot] == &behaviour) {
            hookLists_[list][hookSlot] = nullptr;
            firstHookGap_[list] = std::min(firstHookGap_[list], hookSlot);
            behavioursNeedCompaction_ = true;
        }
        behaviour.hookSlots_[list] = Behaviour::kUnregistered;
    }
}

void Runtime::ListHooks(Behaviour& behaviour, std::uint8_t hooks) {
    const std::size_t slot = behaviour.runtimeSlot_;
    for (int list = 0; list < kHookLists; ++list) {
        if (!(hooks & behaviour.hookMask_ & (1u << list)) || behaviour.hookSlots_[list] != Behaviour::kUnregistered)
            continue;
        std::vector<Behaviour*>& hooked = hookLists_[list];
        // The list is in creation order (runtimeSlot_) apart from null entries: find the first
        // entry created after this behaviour, stepping over nulls.
        std::size_t low = 0;
        std::size_t high = hooked.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            std::size_t probe = mid;
            while (probe < high && !hooked[probe]) ++probe;
            if (probe == high)
                high = mid;
            else if (hooked[probe]->runtimeSlot_ < slot)
                low = probe + 1;
            else
                high = mid;
        }
        std::size_t position = low;
        // A behaviour registered during a pass waits for the next one, as a new one does.
        for (const HookPass* pass : hookPasses_)
            if (pass->list == list && slot >= pass->registeredAtStart && position < pass->end)
                position = pass->end;
        hooked.insert(hooked.begin() + static_cast<std::ptrdiff_t>(position), &behaviour);
        // The gaps after the insertion moved up one: compaction starting here still finds them.
        if (firstHookGap_[list] != kNoGap)
            firstHookGap_[list] = std::min(firstHookGap_[list], position);
        for (std::size_t i = position; i < hooked.size(); ++i)
            if (Behaviour* b = hooked[i])
                b->hookSlots_[list] = i;
        for (HookPass* pass : hookPasses_) {
            if (pass->list != list)
                continue;
            if (position < pass->next)
                ++pass->next;
            if (position < pass->end || (position == pass->end && slot < pass->registeredAtStart))
                ++pass->end;
        }
    }
}

namespace {

// Closes the gaps of a behaviour list from its first one on, telling each moved behaviour its new
// index; entries before the first gap keep their places.
template <class SetSlot>
void CloseGaps(std::vector<Behaviour*>& list, std::size_t firstGap, SetSlot setSlot) {
    if (firstGap >= list.size())
        return;
    std::size_t kept = firstGap;
    for (std::size_t i = firstGap; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b)
            continue;
        setSlot(*b, kept);
        list[kept++] = b;
    }
    list.resize(kept);
}

}  // namespace

void Runtime::MarkDestroyRequested(Component& component) {
    // Lookups cached by version skip the component from now on, in its own destroy hooks too.
    if (component.destroyRequested_)
        return;
    component.destroyRequested_ = true;
    ++component.gameObject_->componentsVersion_;
    ++hierarchyVersion_;
}

void Runtime::CompactBehaviours() {
    // A sleeping hook or one destroy among thousands of behaviours moves only what lies after it.
    CloseGaps(behaviours_, firstRegistryGap_, [](Behaviour& b, std::size_t slot) { b.runtimeSlot_ = slot; });
    firstRegistryGap_ = kNoGap;
    for (int list = 0; list < kHookLists; ++list) {
        CloseGaps(hookLists_[list], firstHookGap_[list],
                  [list](Behaviour& b, std::size_t slot) { b.hookSlots_[list] = slot; });
        firstHookGap_[list] = kNoGap;
    }
    behavioursNeedCompaction_ = false;
}

void Runtime::UpdateBehaviourState(Behaviour& b, bool ready) {
    if (b.destroyed_)
        return;
    // Only OnCreate is followed by more work on the behaviour; the other paths end with their hook.
    if (ready && !b.created_) {
        const Ref<Behaviour> ref(&b);
        UpdateHeldBehaviourState(ref, ready);
        return;
    }
    SetLive(b, ready && b.enabled_);
}

void Runtime::UpdateHeldBehaviourState(const Ref<Behaviour>& ref, bool ready) {
    Behaviour* held = ref.get();
    if (!held || held->destroyed_)
        return;
    Behaviour& b = *held;
    if (ready && !b.created_) {
        const std::uint64_t readyAt = hierarchyVersion_;
        b.created_ = true;
        CallHook(b, [&b] { b.OnCreate(); });
        if (!ref || b.destroyed_)
            return;
        // Readiness changes only with the hierarchy version, so a hook that left it alone left it.
        if (readyAt != hierarchyVersion_)
            ready = b.gameObject().HooksReady();
    }
    SetLive(b, ready && b.enabled_);
}

void Runtime::SetLive(Behaviour& b, bool wanted) {
    if (wanted && !b.live_) {
        b.live_ = true;
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
        CallHook(b, [&b] { b.OnEnable(); });
    } else if (!wanted && b.live_) {
        b.live_ = false;
        CallHook(b, [&b] { b.OnDisable(); });
    }
}

void Runtime::RefreshObject(GameObject& object) {
    // The behaviours are those the object has when the refresh begins (hooks may add more); the
    // list comes from the spares, as a hook may refresh another object meanwhile. Whether the
    // object is ready for hooks walks up to its root; only what moves the hierarchy version changes
    // the answer (activation, re-parenting, destroys, builds ending, scenes loading or unloading),
    // so it is read again only after a hook has moved it.
    std::vector<Ref<Behaviour>> snapshot = TakeSpare(spareSnapshots_);
    for (const auto& component : object.components_)
        if (Behaviour* behaviour = Behaviour::From(component.get()))
            snapshot.emplace_back(behaviour);
    if (!snapshot.empty()) {
        Ref<GameObject> objectRef(&object);
        std::uint64_t readyAt = hierarchyVersion_;
        bool ready = object.HooksReady();
        for (auto& ref : snapshot) {
            if (!objectRef)
                break;
            Behaviour* b = ref.get();
            if (!b)
                continue;
            if (b->routineCount_ > 0 && !object.activeInHierarchy())
                routines_->StopAll(*b);
            if (readyAt != hierarchyVersion_) {
                readyAt = hierarchyVersion_;
                ready = object.HooksReady();
            }
            UpdateHeldBehaviourState(ref, ready);
        }
    }
    GiveBack(spareSnapshots_, std::move(snapshot));
}

void Runtime::RefreshSubtree(GameObject& top) {
    // Every SetActive comes here (each pool take and return): the list is taken from the spares and
    // given back, and a hook that activates something else meanwhile takes a list of its own.
    std::vector<Ref<GameObject>> subtree = TakeSpare(spareSubtrees_);
    CollectSubtree(top, subtree);
    for (auto& ref : subtree)
        if (GameObject* object = ref.get())
            RefreshObject(*object);
    GiveBack(spareSubtrees_, std::move(subtree));
}

}  // namespace Tamberlo::Engine
