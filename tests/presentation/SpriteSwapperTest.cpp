/*
 * Drives a sprite swapper on a button object and checks which of two icons the image beside it
 * ends up showing. The cases share one object: each first puts a known sprite on the image, then
 * acts through the swapper and compares pointers, so no case depends on the icon the one before it
 * left.
 */
#include "presentation/SpriteSwapper.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

constexpr const char* kSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";

TEST(SpriteSwapperTest, ShowsTheIconOfTheSwitchState) {
    Testing::TestRuntime t;
    auto& assets = t.runtime().assets();
    const Engine::Sprite* on = &assets.Create<Engine::Sprite>("on", "on", kSvg);
    const Engine::Sprite* off = &assets.Create<Engine::Sprite>("off", "off", kSvg);
    const Engine::Sprite* other = &assets.Create<Engine::Sprite>("other", "other", kSvg);
    Engine::GameObject& button = t.CreateObject("SoundButton");
    Engine::Image& image = button.AddComponent<Engine::Image>();
    SpriteSwapper& swapper = button.AddComponent<SpriteSwapper>();
    swapper.enabledSprite = on;
    swapper.disabledSprite = off;
    // The test never hands the swapper an image, so this holds only if it found the one on its own
    // object.
    ASSERT_EQ(swapper.image, &image);

    struct Case {
        const char* label;
        const Engine::Sprite* shown;
        std::function<void()> act;
        const Engine::Sprite* expected;
    };
    // A swap goes by the sprite on show: the enabled one leads to the disabled one, while no
    // sprite or a foreign one leads to the enabled one.
    const Case cases[] = {
        {"switch on", off, [&] { swapper.SetEnabled(true); }, on},
        {"switch off", on, [&] { swapper.SetEnabled(false); }, off},
        {"swap from on", on, [&] { swapper.SwapSprite(); }, off},
        {"swap from off", off, [&] { swapper.SwapSprite(); }, on},
        {"swap from no icon", nullptr, [&] { swapper.SwapSprite(); }, on},
        {"swap from another icon", other, [&] { swapper.SwapSprite(); }, on},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        image.SetSprite(c.shown);
        c.act();
        EXPECT_EQ(image.sprite(), c.expected);
    }
    EXPECT_TRUE(swapper.enabled()) << "showing the off icon does not disable the behaviour";
}

}  // namespace
}  // namespace Tamberlo
