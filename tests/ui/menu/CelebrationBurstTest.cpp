/*
 * Checks that a celebration burst appears at the right place on the canvas and later destroys
 * itself. Both tests instantiate the same small prefab and let frames pass, then look at the burst
 * component or at whether its object still exists.
 */
#include "ui/menu/CelebrationBurst.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

class CelebrationBurstTest : public MenuTestRig {
protected:
    // Twelve pieces and a life of one second give the tests exact values to compare against.
    Engine::Prefab burst{"Burst", [](Engine::GameObject& root) {
                             root.AddComponent<Engine::Canvas>();
                             auto& b = root.AddComponent<CelebrationBurst>();
                             b.pieceCount = 12;
                             b.lifetime = 1.0f;
                         }};
};

TEST_F(CelebrationBurstTest, StartsWhereItsWorldPositionAppearsThroughTheMainCamera) {
    // The camera is tagged and set up before the burst is created, so it is there to project the
    // position (2, 1) to 200 units right and 100 up.
    Engine::GameObject& cameraObject = t.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(5.4f);
    camera.SetAspect(16.0f / 9.0f);
    Engine::GameObject& object =
        t.runtime().Instantiate(burst, glm::vec3(2.0f, 1.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.Step();
    const auto* b = object.GetComponent<CelebrationBurst>();
    // 5.4 half-height over 540 canvas units: 100 units per metre from the middle of the canvas.
    EXPECT_NEAR(b->origin().x, 960.0f + 200.0f, 0.5f);
    EXPECT_NEAR(b->origin().y, 540.0f + 100.0f, 0.5f);
    EXPECT_EQ(b->liveCount(), 12);
    EXPECT_EQ(object.transform().childCount(), 12);
}

TEST_F(CelebrationBurstTest, RemovesItselfAtTheEndOfItsLife) {
    // The reference tests false once its object is destroyed: still alive at 0.9 s, gone by 1.1 s.
    Engine::Ref<Engine::GameObject> object(&t.runtime().Instantiate(burst));
    t.StepSeconds(0.9f);
    ASSERT_TRUE(object);
    t.StepSeconds(0.2f);
    EXPECT_FALSE(object) << "the shower does not destroy what it makes: the burst must go by itself";
}

}  // namespace
}  // namespace Tamberlo::Testing
