#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Tamberlo::Engine {

class Runtime;

/// A named set of game objects. Owns every object of its hierarchy.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Order in which the scene's builder was registered (-1 for the persistent scene).
    int buildIndex() const { return buildIndex_; }
    /// True from the end of its load until its unload starts.
    bool isLoaded() const { return isLoaded_; }
    Runtime& runtime() const { return *runtime_; }

    /// Creates an empty active object at the root. While the scene is being built its hooks wait
    /// until the builder returns; in a loaded scene OnCreate/OnEnable run as components are added.
    GameObject& CreateGameObject(std::string name);
    /// The root objects in sibling order.
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Number of objects owned (all depths).
    int objectCount() const { return static_cast<int>(objects_.size()); }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;
    friend class GameObject;
    /// Takes ownership of an object (it keeps its place in the hierarchy).
    void AdoptObject(std::unique_ptr<GameObject> object);
    /// Gives up ownership of one of its objects.
    std::unique_ptr<GameObject> ReleaseObject(GameObject& object);
    /// Root list maintenance (index clamped; out of range appends).
    void InsertRoot(Transform& root, std::size_t index);
    void RemoveRoot(Transform& root);

    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    bool isLoaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  ///< every object of the scene, any depth
    std::vector<Transform*> roots_;                    ///< root transforms in sibling order
};

}  // namespace Tamberlo::Engine
