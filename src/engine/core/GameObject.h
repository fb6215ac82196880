#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

class Scene;
class Runtime;

/// A named node of a scene: tag, layer, active flag, a transform and an ordered list of components.
/// Created through Scene::CreateGameObject or Runtime::Instantiate; owned by its scene.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    /// Exact, case-sensitive tag comparison.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index 0..31 (see LayerMask).
    int layer() const { return layer_; }
    /// A change also changes the runtime's layerVersion().
    void SetLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const;
    /// Changes the own flag. Becoming active in the hierarchy runs OnCreate (first time only) and
    /// OnEnable of enabled behaviours, parent before child; becoming inactive runs OnDisable and stops
    /// the routines of every behaviour below.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    /// The scene that owns the object.
    Scene& scene() const { return *scene_; }
    /// The runtime of that scene.
    Runtime& runtime() const { return *runtime_; }

    /// Attaches a new component. On an object that is active in a loaded scene, a behaviour's
    /// OnCreate and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>)
            owned->SetHookMask(Behaviour::template HooksOf<T>());
        T& ref = *owned;
        AttachComponent(std::move(owned));
        return ref;
    }
    /// First component of type T (or derived) on this object, null when none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Every component of type T on this object, in order.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its parent chain.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// This object and every descendant, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Every attached component in order (destroyed ones are removed at the end of the frame).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Changes whenever a component is added to this object, has its destroy requested or is
    /// removed: what GetComponent answers can only change with it. Never repeats a value.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    /// True once Destroy has been requested.
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class Behaviour;
    void AttachComponent(std::unique_ptr<Component> component);
    /// Active in the hierarchy of a loaded scene, and neither under construction nor being destroyed:
    /// the state in which its behaviours receive OnCreate and OnEnable.
    bool HooksReady() const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool building_ = false;    ///< created inside a template builder that has not returned yet
    bool destroying_ = false;  ///< its destruction has begun
    std::uint64_t componentsVersion_ = 1;
    std::size_t sceneSlot_ = 0;  ///< index in the owning scene's objects_
    Scene* scene_;
    Runtime* runtime_;  ///< the scene's, which an object keeps when it moves to another scene
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (auto* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (const Transform* child : transform_.children())
        if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (const Transform* child : transform_.children())
        for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Tamberlo::Engine
