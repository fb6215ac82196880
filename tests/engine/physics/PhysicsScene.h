#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo::Engine::Testing {

/// Records every contact and trigger hook its object receives, as plain values taken during the
/// call, and runs optional reactions from inside the hooks.
class HookRecorder : public Behaviour {
public:
    struct Event {
        std::string kind;   ///< "begin", "end", "enter", "exit"
        std::string other;  ///< the other collider's object name
        Contact2D contact;  ///< for contacts; pointers may dangle later, read only at once
    };
    std::vector<Event> events;
    std::function<void(const Contact2D&)> onBegin;
    std::function<void(Collider2D&)> onEnter;

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind ? 1 : 0;
        return n;
    }
    void OnContactBegin(const Contact2D& c) override {
        events.push_back({"begin", c.gameObject().name(), c});
        if (onBegin) onBegin(c);
    }
    void OnContactEnd(const Contact2D& c) override { events.push_back({"end", c.gameObject().name(), c}); }
    void OnTriggerEnter(Collider2D& other) override {
        events.push_back({"enter", other.gameObject().name(), {}});
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider2D& other) override { events.push_back({"exit", other.gameObject().name(), {}}); }
};

/// A runtime with helpers to build physics objects and step fixed frames.
class PhysicsScene : public ::testing::Test {
protected:
    Runtime runtime;

    Physics2D& physics() { return Physics2D::Of(runtime); }
    float dt() { return runtime.time().fixedDeltaTime(); }
    /// Runs whole frames of exactly one fixed step each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(dt());
    }

    GameObject& Object(const std::string& name, glm::vec2 position, float degrees = 0.0f, Transform* parent = nullptr) {
        GameObject& go = runtime.CreateGameObject(name);
        if (parent) go.transform().SetParent(parent, false);
        go.transform().SetPosition({position, 0.0f});
        go.transform().SetEulerAngles({0.0f, 0.0f, degrees});
        return go;
    }
    /// A flat one-sided ground chain from x0 to x1 at height y, solid from above.
    EdgeCollider2D& Ground(const std::string& name, float x0, float x1, float y = 0.0f, int layer = LayerMask::Default) {
        GameObject& go = Object(name, {0.0f, 0.0f});
        go.SetLayer(layer);
        auto& edge = go.AddComponent<EdgeCollider2D>();
        edge.SetPoints({{x0, y}, {x1, y}});
        return edge;
    }
    /// A dynamic body with a box collider of the given size (density 1 kg/m²).
    Rigidbody2D& Box(const std::string& name, glm::vec2 position, glm::vec2 size = {1.0f, 1.0f}) {
        GameObject& go = Object(name, position);
        auto& rb = go.AddComponent<Rigidbody2D>();
        go.AddComponent<BoxCollider2D>().SetSize(size);
        return rb;
    }
    /// A dynamic body with a circle collider.
    Rigidbody2D& Ball(const std::string& name, glm::vec2 position, float radius = 0.5f) {
        GameObject& go = Object(name, position);
        auto& rb = go.AddComponent<Rigidbody2D>();
        go.AddComponent<CircleCollider2D>().SetRadius(radius);
        return rb;
    }
};

}  // namespace Tamberlo::Engine::Testing
