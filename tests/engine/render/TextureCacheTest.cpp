#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/PixelKeepingBackend.h"
#include "engine/render/RenderTestArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRasterizer.h"

namespace Tamberlo::Engine {
namespace {

TEST(TextureCacheTest, RoundsDensitiesUpToHalfOctaveSteps) {
    struct Case {
        float density;
        float step;
    };
    const Case cases[] = {
        {1.0f, 1.0f},
        {0.9f, 1.0f},
        {1.01f, std::sqrt(2.0f)},
        {2.0f, 2.0f},
        {2.1f, 2.0f * std::sqrt(2.0f)},
        {0.5f, 0.5f},
        {0.0f, 1.0f},
        {-3.0f, 1.0f},
        {1000.0f, TextureCache::kMaxDensity},
        {1e-6f, TextureCache::kMinDensity},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TextureCache::QuantizeDensity(c.density), c.step, 1e-5f) << c.density;
}

TEST(TextureCacheTest, RastersEachSpriteOncePerDensityStep) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    Sprite sprite("two squares", TestArt::kTwoSquares);
    const TextureInfo one = cache.Get(sprite, 1.0f);
    EXPECT_EQ(one.size, glm::ivec2(40, 20));
    EXPECT_EQ(cache.Get(sprite, 0.95f).handle, one.handle) << "same step, same texture";
    const TextureInfo two = cache.Get(sprite, 2.0f);
    EXPECT_NE(two.handle, one.handle);
    EXPECT_EQ(two.size, glm::ivec2(80, 40));
    EXPECT_EQ(cache.rasterizeCount(), 2);
    EXPECT_EQ(backend.images.at(two.handle).At(10, 10), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(backend.images.at(two.handle).At(60, 10), glm::u8vec4(0, 0, 255, 255));
}

TEST(TextureCacheTest, RebuildsEveryTextureAfterTheDeviceIsLost) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    Sprite sprite("two squares", TestArt::kTwoSquares);
    const TextureHandle before = cache.Get(sprite, 1.0f).handle;
    backend.SimulateDeviceReset();
    const TextureHandle after = cache.Get(sprite, 1.0f).handle;
    EXPECT_NE(after, before);
    EXPECT_TRUE(backend.TextureSize(after).has_value());
    EXPECT_EQ(cache.rasterizeCount(), 2);
    EXPECT_EQ(cache.size(), 1);
}

TEST(TextureCacheTest, KeepsWhatIsDrawnAndFreesWhatIsGoneOrLongUnused) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    Sprite kept("kept", TestArt::kTwoSquares);
    Sprite idle("idle", TestArt::kWhiteSquare);
    auto doomed = std::make_unique<Sprite>("doomed", TestArt::kWhiteSquare);
    cache.Get(idle, 1.0f);
    cache.Get(*doomed, 1.0f);
    doomed.reset();
    for (int frame = 0; frame <= TextureCache::kUnusedFrames; ++frame) {
        cache.Get(kept, 1.0f);
        cache.EndFrame();
        if (frame == 0) {
            EXPECT_EQ(cache.size(), 2) << "a destroyed sprite's texture goes at once";
        }
    }
    EXPECT_EQ(cache.size(), 2) << "idle is still within its grace";
    cache.Get(kept, 1.0f);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(backend.textureCount(), 1);
    EXPECT_EQ(cache.rasterizeCount(), 3) << "the sprite drawn every frame was rasterised once";
}

TEST(TextureCacheTest, InvalidArtBecomesThePlaceholder) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    LogCapture log;
    Sprite broken("broken", "not svg");
    const TextureInfo texture = cache.Get(broken, 1.0f);
    EXPECT_EQ(texture.size, glm::ivec2(64, 64));
    EXPECT_EQ(backend.images.at(texture.handle).At(3, 3), SvgRasterizer::kPlaceholderColor);
}

TEST(TextureCacheTest, HugeSpritesAreCappedAtTheLargestTexture) {
    HeadlessRenderBackend backend;
    TextureCache cache(backend);
    Sprite wide("wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="100"/>)");
    const TextureInfo texture = cache.Get(wide, 4.0f);
    EXPECT_EQ(texture.size.x, TextureCache::kMaxTextureSide);
    EXPECT_EQ(texture.size.y, 68) << "the aspect is kept";
}

}  // namespace
}  // namespace Tamberlo::Engine
