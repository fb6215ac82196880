/*
 * Checks when sprite textures are rasterised, reused, resized and freed. Get() rounds the asked
 * density up to a step, limits the resulting size by the render target and a fixed largest side,
 * and hands out a texture already at hand where one fits; EndFrame() then ages what was not drawn.
 * The tests follow this through handles, texture counts and rasterizeCount(), which does not fall
 * when a texture is freed. The headless back end is used where the target size matters.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderBackend.h"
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
    // Steps are powers of the square root of two: 0.5, 0.71, 1, 1.41, 2, 2.83 and so on. A density
    // between two steps takes the upper one, so 0.9 gives 1 and 2.1 gives 2.83; within the limits
    // art is shrunk rather than stretched. Zero and negative densities count as 1.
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
    // The sprite is now 80 pixels wide, so x = 60 lies in its right half. Art drawn unscaled into
    // the larger image would end at x = 40 and fail here.
    EXPECT_EQ(backend.images.at(two.handle).At(10, 10), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(backend.images.at(two.handle).At(60, 10), glm::u8vec4(0, 0, 255, 255));
}

TEST(TextureCacheTest, RebuildsEveryTextureAfterTheDeviceIsLost) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    Sprite sprite("two squares", TestArt::kTwoSquares);
    const TextureHandle before = cache.Get(sprite, 1.0f).handle;
    // The cache is told nothing, so Get() itself has to notice that the old handle is dead. The
    // new texture takes the old one's place, which leaves the size at 1 while the raster count
    // goes to 2.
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
    // Held by pointer so that it can be destroyed while its texture is still cached.
    auto doomed = std::make_unique<Sprite>("doomed", TestArt::kWhiteSquare);
    cache.Get(idle, 1.0f);
    cache.Get(*doomed, 1.0f);
    doomed.reset();
    // Runs kUnusedFrames + 1 frames. The first EndFrame() still ends the frame in which idle was
    // drawn, so after the loop idle has gone undrawn for exactly kUnusedFrames frames and stays;
    // the one further frame below frees it.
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

TEST(TextureCacheTest, ReleasingTheUndrawnKeepsOnlyWhatThisFrameDrew) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    Sprite drawn("drawn", TestArt::kTwoSquares);
    Sprite earlier("earlier", TestArt::kWhiteSquare);
    // Drawn in a frame that has already ended. Its age is far below the usual limit, but
    // ReleaseUndrawn() frees it regardless of age.
    cache.Get(earlier, 1.0f);
    cache.EndFrame();
    const TextureHandle kept = cache.Get(drawn, 1.0f).handle;
    cache.ReleaseUndrawn();
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(backend.textureCount(), 1);
    EXPECT_EQ(cache.Get(drawn, 1.0f).handle, kept) << "drawn this frame: not rasterised again";
    cache.EndFrame();
    cache.Get(earlier, 1.0f);
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.rasterizeCount(), 3) << "the released sprite is made again when drawn";
}

TEST(TextureCacheTest, InvalidArtBecomesThePlaceholder) {
    PixelKeepingBackend backend;
    TextureCache cache(backend);
    LogCapture log;
    Sprite broken("broken", "not svg");
    // Art that cannot be parsed still yields a texture, so the caller gets a usable handle instead
    // of none.
    const TextureInfo texture = cache.Get(broken, 1.0f);
    EXPECT_EQ(texture.size, glm::ivec2(64, 64));
    EXPECT_EQ(backend.images.at(texture.handle).At(3, 3), SvgRasterizer::kPlaceholderColor);
}

TEST(TextureCacheTest, HugeSpritesAreCappedAtTheLargestTexture) {
    HeadlessRenderBackend backend({8000, 5000});
    TextureCache cache(backend);
    Sprite wide("wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="6000" height="100"/>)");
    // 6000 by 100 at density 4 would be 24000 by 400. The target's longer side, 8000, is above the
    // largest texture side, so the latter decides: 4096 wide, and 400 * 4096 / 24000 = 68.3,
    // rounded to 68.
    const TextureInfo texture = cache.Get(wide, 4.0f);
    EXPECT_EQ(texture.size.x, TextureCache::kMaxTextureSide);
    EXPECT_EQ(texture.size.y, 68) << "the aspect is kept";
}

TEST(TextureCacheTest, TexturesNeverExceedTheTargetsLongerSide) {
    struct Case {
        glm::vec2 pixels;
        glm::ivec2 target;
        glm::ivec2 size;
    };
    // Both sides shrink by one factor, taken from the longer side: 7000 by 3850 on a target 1920
    // wide gives a height of 3850 * 1920 / 7000 = 1056. For 50000 by 1 the height would come to
    // 0.04 and is raised to 1.
    const Case cases[] = {
        {{800.0f, 400.0f}, {1920, 1080}, {800, 400}},     // smaller than the target: as asked
        {{7000.0f, 3850.0f}, {1920, 1080}, {1920, 1056}}, // sky drawn far past the screen
        {{1000.0f, 3000.0f}, {1920, 1080}, {640, 1920}},  // the longer side of either decides
        {{3000.0f, 1000.0f}, {1080, 1920}, {1920, 640}},  // portrait target
        {{9000.0f, 900.0f}, {8000, 5000}, {4096, 410}},   // the device limit still holds
        {{9000.0f, 900.0f}, {0, 0}, {4096, 410}},         // no target size known yet
        {{50000.0f, 1.0f}, {1920, 1080}, {1920, 1}},      // never thinner than a pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureCache::TextureSize(c.pixels, c.target), c.size)
            << c.pixels.x << "x" << c.pixels.y << " on " << c.target.x << "x" << c.target.y;
}

TEST(TextureCacheTest, ResizedTargetRemakesTexturesThatNoLongerFit) {
    HeadlessRenderBackend backend({1920, 1080});
    TextureCache cache(backend);
    Sprite sky("sky", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="1100"/>)");
    const TextureInfo small = cache.Get(sky, 2.0f);
    EXPECT_EQ(small.size, glm::ivec2(1920, 1056));
    EXPECT_EQ(cache.Get(sky, 2.0f).handle, small.handle) << "an unchanged target reuses the texture";
    // Density 2 asks for 4000 by 2200, which the old target cut to 1920 by 1056 and the new one
    // cuts to 3840 by 2112. Reuse therefore has to go by the resulting size, not by density alone.
    // No EndFrame() runs here, so Get() itself must free the outgrown texture.
    backend.SetTargetSize({3840, 2160});
    const TextureInfo large = cache.Get(sky, 2.0f);
    EXPECT_EQ(large.size, glm::ivec2(3840, 2112));
    EXPECT_NE(large.handle, small.handle);
    EXPECT_EQ(cache.size(), 1) << "the smaller texture was freed";
}

}  // namespace
}  // namespace Tamberlo::Engine

namespace Tamberlo::Engine {
namespace {

TEST(TextureCacheSizesTest, StepsPastTheCapShareOneTextureAndOneStepLargerIsReused) {
    HeadlessRenderBackend backend({1920, 1080});
    TextureCache cache(backend);
    Sprite sky("sky", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="1100"/>)");
    const TextureInfo capped = cache.Get(sky, 2.0f);
    EXPECT_EQ(cache.Get(sky, 8.0f).handle, capped.handle) << "a larger density past the cap";
    EXPECT_EQ(cache.Get(sky, 1.1f).handle, capped.handle) << "density 1.41 needs 2828 wide, capped too";

    Sprite box("box", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"/>)");
    const TextureInfo two = cache.Get(box, 2.0f);
    EXPECT_EQ(two.size, glm::ivec2(200, 100));
    // 1.4 rounds up to the step 1.41, the one just below 2, so the larger texture serves. Density
    // 1.0 is two steps away from 2 and gets its own.
    EXPECT_EQ(cache.Get(box, 1.4f).handle, two.handle) << "one step smaller uses the one at hand";
    const TextureInfo one = cache.Get(box, 1.0f);
    EXPECT_NE(one.handle, two.handle) << "two steps smaller is made at its own size";
    EXPECT_EQ(one.size, glm::ivec2(100, 50));
    EXPECT_NE(cache.Get(box, 2.5f).handle, two.handle) << "a larger density is never served smaller";
    // One for the sky and three for the box, at the steps 1, 2 and 2.83.
    EXPECT_EQ(cache.size(), 4);
}

TEST(TextureCacheSizesTest, SizesLeftBehindGoSoonWhileTheSpriteIsDrawnAtAnother) {
    HeadlessRenderBackend backend({1920, 1080});
    TextureCache cache(backend);
    Sprite zoomed("zoomed", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"/>)");
    // The same art as zoomed but another sprite; textures belong to the sprite, so the two do not
    // share one.
    Sprite still("still", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"/>)");
    cache.Get(zoomed, 1.0f);
    cache.Get(still, 1.0f);
    cache.EndFrame();
    // The old texture of zoomed and the one of still go undrawn equally long. The first falls
    // under the kSupersededFrames limit because its sprite is drawn at another size; the second
    // has no replacement and keeps the longer grace. The extra frame after the loop takes the
    // first one past its limit.
    for (int frame = 0; frame < TextureCache::kSupersededFrames; ++frame) {
        cache.Get(zoomed, 4.0f);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 3) << "both left-behind textures are within the grace";
    cache.Get(zoomed, 4.0f);
    cache.EndFrame();
    EXPECT_EQ(cache.size(), 2) << "the zoomed sprite's old size went; the undrawn sprite's stays";
    EXPECT_EQ(backend.textureCount(), 2);
}

}  // namespace
}  // namespace Tamberlo::Engine
