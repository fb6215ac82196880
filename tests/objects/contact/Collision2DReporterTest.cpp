#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/contact/Collision2DReporter.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

TEST(Collision2DReporterTest, PassesTheOtherObjectsTagOfEveryContactThatBegins) {
    TestRuntime t;
    Engine::Physics2D::Of(t.runtime()).SetGravity({0.0f, 0.0f});
    const std::vector<std::string> tags{"Vehicle", "Ground", "Enemy", "Untagged"};
    std::vector<std::string> seen;

    // A load with its own body; the reporter sits beside its collider.
    Engine::GameObject& load = t.CreateObject("Load");
    load.AddComponent<Engine::Rigidbody2D>();
    load.AddComponent<Engine::CircleCollider2D>().SetRadius(0.4f);
    auto& reporter = load.AddComponent<Collision2DReporter>();
    reporter.collidedEvent = [&](const std::string& tag) { seen.push_back(tag); };

    // Walls tagged in turn, hit one after the other as the load moves right; then it turns round and
    // hits the last one again, which begins a new contact.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        Engine::GameObject& wall = t.CreateObject("Wall_" + tags[i]);
        wall.SetTag(tags[i]);
        wall.transform().SetPosition({2.0f + 3.0f * static_cast<float>(i), 0.0f, 0.0f});
        wall.AddComponent<Engine::BoxCollider2D>().SetSize({0.2f, 0.2f});
    }
    auto* body = load.GetComponent<Engine::Rigidbody2D>();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Placed just left of the wall, moving into it.
        load.transform().SetPosition({2.0f + 3.0f * static_cast<float>(i) - 0.8f, 0.0f, 0.0f});
        body->SetVelocity({3.0f, 0.0f});
        ASSERT_TRUE(t.StepUntil([&] { return seen.size() == i + 1; }, 60)) << tags[i];
        body->SetVelocity({0.0f, 0.0f});
        load.transform().SetPosition({-20.0f, 0.0f, 0.0f});
        t.Step(3);
    }
    EXPECT_EQ(seen, tags);

    // Without a handler the same contacts are ignored.
    reporter.collidedEvent = nullptr;
    load.transform().SetPosition({1.2f, 0.0f, 0.0f});
    body->SetVelocity({3.0f, 0.0f});
    t.StepSeconds(0.5f);
    EXPECT_EQ(seen, tags);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
