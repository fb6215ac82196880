#include "content/vehicles/KeyboardDriving.h"

#include <gtest/gtest.h>

#include "content/vehicles/DrivingControls.h"
#include "core/GameChannels.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo::Testing {
namespace {

// The driving controls on a canvas.
class KeyboardDrivingTest : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels = GameChannels::CreateIn(t.runtime().assets());
    DrivingControls::Controls controls;

    void SetUp() override {
        Engine::GameObject& canvas = t.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        controls = DrivingControls::Build(canvas, channels);
    }
};

TEST_F(KeyboardDrivingTest, KeysDriveAgainAfterAPause) {
    Engine::Input& input = Engine::Input::Of(t.runtime());
    t.Step();
    const struct {
        const char* what;
        SDL_Keycode key;
        VehicleSteeringButton* button;
    } cases[] = {{"Right", SDLK_RIGHT, controls.front},
                 {"Left", SDLK_LEFT, controls.back},
                 {"A", SDLK_a, controls.back}};
    for (const auto& c : cases) {
        input.InjectKey(c.key, true);
        t.Step();
        ASSERT_TRUE(c.button->pressed) << c.what;
        // Pausing switches the keys off: what they held is let go although the key stays down.
        controls.keyboard->SetEnabled(false);
        t.Step();
        EXPECT_FALSE(c.button->pressed) << c.what;
        // Back in play, the key still held presses its button again, and letting go releases it.
        controls.keyboard->SetEnabled(true);
        t.Step();
        EXPECT_TRUE(c.button->pressed) << c.what;
        input.InjectKey(c.key, false);
        t.Step();
        EXPECT_FALSE(c.button->pressed) << c.what;
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
