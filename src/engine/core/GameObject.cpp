/*
 * Tracks whether a game object is active and ready for behaviour hooks, and tells the runtime when
 * that changes. Both tests walk the transform chain up to the root. SetActive compares their
 * results before and after the flip, and AttachComponent uses the readiness test to decide whether
 * a new behaviour's state is updated at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Tamberlo::Engine {

GameObject::GameObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), runtime_(&scene.runtime()), transform_(*this) {}

GameObject::~GameObject() {
    // Component destructors run here, while the transform and other members they can reach through
    // gameObject_ still exist.
    components_.clear();
}

void GameObject::SetLayer(int layer) {
    if (layer == layer_)
        return;
    layer_ = layer;
    runtime().MarkLayerChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent_)
        if (!t->owner_->activeSelf_)
            return false;
    return true;
}

bool GameObject::HooksReady() const {
    if (!scene_->isLoaded_)
        return false;
    for (const Transform* t = &transform_; t; t = t->parent_) {
        const GameObject& go = *t->owner_;
        if (!go.activeSelf_ || go.building_ || go.destroying_)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Sampled before the flip: under an inactive parent neither result changes, so the subtree is
    // not refreshed.
    const bool wasActive = activeInHierarchy();
    const bool wasReady = HooksReady();
    activeSelf_ = active;
    runtime().MarkHierarchyChanged();
    if (wasActive != activeInHierarchy() || wasReady != HooksReady())
        runtime().RefreshSubtree(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // These pointers are null until now, so a component's constructor, which AddComponent runs
    // earlier, cannot use them.
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    raw->runtime_ = runtime_;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    runtime().MarkHierarchyChanged();
    if (Behaviour* behaviour = Behaviour::From(raw)) {
        Runtime& rt = runtime();
        behaviour->clock_ = &rt.time();
        rt.RegisterBehaviour(*behaviour);
        if (HooksReady())
            rt.UpdateBehaviourState(*behaviour, true);
    }
}

}  // namespace Tamberlo::Engine
