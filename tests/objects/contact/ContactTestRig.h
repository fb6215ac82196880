#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameSpawner.h"
#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {

/// The object rig with builders of the scenery the contact behaviours sit on: a static trigger or
/// solid box, a spawner with its route anchor, and a body sent through a point.
class ContactTestRig : public ObjectTestRig {
protected:
    /// A static box at `at` (trigger or solid) on an object of its own.
    Engine::GameObject& Box(const std::string& name, glm::vec2 at, glm::vec2 size, bool trigger) {
        Engine::GameObject& go = t.CreateObject(name);
        go.transform().SetPosition({at, 0.0f});
        auto& box = go.AddComponent<Engine::BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }

    /// An "Anchor_L01" route anchor at anchorAt and a spawner that found it. The spawner is switched
    /// off before its first frame, so it builds no level.
    Engine::Transform& SpawnerWithRouteAnchor(glm::vec2 anchorAt) {
        Engine::GameObject& anchor = t.CreateObject("Anchor_L01");
        anchor.transform().SetPosition({anchorAt, 0.0f});
        auto& spawner = t.Spawn<GameSpawner>("GameSpawner");
        spawner.SetEnabled(false);
        EXPECT_EQ(GameSpawner::Instance, &spawner);
        EXPECT_EQ(spawner._anchorLayer01, &anchor.transform());
        return anchor.transform();
    }

    /// Sends a weightless 1 x 1 body tagged tag from 3 m left of x across x at 10 m/s for `seconds`,
    /// then removes it, so that it meets nothing placed further on; returns where it got to.
    glm::vec2 DriveThrough(float x, const std::string& tag, float seconds = 0.6f, float y = 0.0f) {
        Engine::GameObject& mover = Mover(tag, {x - 3.0f, y}, {10.0f, 0.0f});
        t.StepSeconds(seconds);
        const glm::vec2 reached = mover.transform().position();
        runtime().DestroyImmediate(mover);
        return reached;
    }

    /// Removes a body sent along by Mover once the test has seen what it did.
    void Remove(Engine::GameObject& mover) { runtime().DestroyImmediate(mover); }
};

}  // namespace Tamberlo::Testing
