#pragma once

#include <functional>
#include <string>

namespace Tamberlo::Engine {

class GameObject;

/// An object template: a named builder that fills a new root object (and its children) and sets
/// their authored fields. Runtime::Instantiate builds it inactive, names the root
/// "<name>(Clone)", then activates it.
class Prefab {
public:
    /// Adds components and children to the root it is given.
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    /// The template's name (the key by which content finds it).
    const std::string& name() const { return name_; }
    /// Runs the builder on a fresh root (engine use; call Runtime::Instantiate instead).
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

private:
    std::string name_;
    Builder builder_;
};

}  // namespace Tamberlo::Engine
