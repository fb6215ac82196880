/*
 * Checks a component that switches the colour of the Image on its own object between a default and
 * a shaded value, and returns to the default each time it is enabled. Without an Image its calls
 * change nothing and log no error.
 */
#include "objects/contact/SpriteShader.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

using SpriteShaderTest = ContactTestRig;

TEST_F(SpriteShaderTest, EnablingRestoresTheDefaultAndTheTwoCallsSwitchColours) {
    const glm::vec4 normal{0.9f, 0.8f, 0.7f, 1.0f};
    const glm::vec4 shaded{0.3f, 0.3f, 0.4f, 0.5f};
    Engine::GameObject& go = t.CreateObject("Button");
    auto& image = go.AddComponent<Engine::Image>();
    image.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    // The object is inactive while the colours are assigned, so that enabling it finds them
    // already set.
    go.SetActive(false);
    auto& shader = go.AddComponent<SpriteShader>();
    shader.defaultColor = normal;
    shader.shadedColor = shaded;
    go.SetActive(true);
    EXPECT_EQ(shader.image.get(), &image);
    EXPECT_EQ(image.color(), normal);
    shader.ShadeColor();
    EXPECT_EQ(image.color(), shaded);
    shader.DefaultColor();
    EXPECT_EQ(image.color(), normal);
    // Left shaded on purpose, so that the default colour after re-enabling can only come from the
    // enable step.
    shader.ShadeColor();
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(image.color(), normal);
}

TEST_F(SpriteShaderTest, WithoutAnImageTheCallsDoNothing) {
    auto& shader = t.Spawn<SpriteShader>("Plain");
    shader.ShadeColor();
    shader.DefaultColor();
    EXPECT_EQ(shader.image.get(), nullptr);
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Tamberlo::Testing
