#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Whatever is still here is freed without hooks, but must not stay known to the runtime.
    for (auto& object : objects_)
        for (auto& component : object->components_)
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                runtime_->ForgetBehaviour(*behaviour);
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    AdoptObject(std::move(owned));
    InsertRoot(object.transform_, roots_.size());
    runtime_->RecordBuiltObject(object);
    return object;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* root : roots_) out.push_back(&root->gameObject());
    return out;
}

void Scene::AdoptObject(std::unique_ptr<GameObject> object) {
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseObject(GameObject& object) {
    const std::size_t slot = object.sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::InsertRoot(Transform& root, std::size_t index) {
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), &root);
}

void Scene::RemoveRoot(Transform& root) {
    // Searched from the back: the roots that leave most often are new objects going under a
    // parent, and those were just appended to a list that holds a whole level.
    auto it = std::find(roots_.rbegin(), roots_.rend(), &root);
    if (it != roots_.rend())
        roots_.erase(std::next(it).base());
}

}  // namespace Tamberlo::Engine
