/*
 * Exercises a cache that opens one font face per style and pixel size, shares it between callers
 * and closes it after a run of frames without a request. Time passes only through EndFrame, which
 * the tests call themselves, so a face's age is counted in those calls. Get marks a face as used,
 * openCount shows what is open, and a captured log shows how a failed open is reported.
 */
#include "engine/render/FontCache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

class FontCacheTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so a missing font package does not show up
    // as a failure.
    void SetUp() override {
        if (!std::filesystem::exists(FontCache::kDefaultRegularPath) ||
            !std::filesystem::exists(FontCache::kDefaultBoldPath))
            GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
    void EndFrames(int count) {
        for (int i = 0; i < count; ++i) fonts.EndFrame();
    }

    FontCache fonts;
};

TEST_F(FontCacheTest, GivesOneFacePerStyleAndSize) {
    Font* regular = fonts.Get(FontStyle::Regular, 24);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->pixelSize(), 24);
    EXPECT_EQ(fonts.Get(FontStyle::Regular, 24), regular);
    EXPECT_NE(fonts.Get(FontStyle::Bold, 24), regular);
    EXPECT_NE(fonts.Get(FontStyle::Regular, 25), regular);
    // Regular 24, bold 24 and regular 25 make three; the repeated request opened nothing.
    EXPECT_EQ(fonts.openCount(), 3);
    EXPECT_EQ(fonts.Get(FontStyle::Regular, 100000)->pixelSize(), FontCache::kMaxPixelSize);
}

TEST_F(FontCacheTest, ClosesFacesLeftUnusedAndReopensThemTheSame) {
    // Only the measured size is kept, not the Font pointer, because the cache closes this face
    // further down.
    const glm::ivec2 before = fonts.Get(FontStyle::Bold, 40)->Measure("Level 12");
    // A steady size asked for every frame stays open while a passed size is closed.
    for (int frame = 0; frame <= FontCache::kUnusedFrames; ++frame) {
        ASSERT_NE(fonts.Get(FontStyle::Regular, 30), nullptr);
        fonts.EndFrame();
    }
    EXPECT_EQ(fonts.openCount(), 2) << "the bold face is within its last frame";
    ASSERT_NE(fonts.Get(FontStyle::Regular, 30), nullptr);
    fonts.EndFrame();
    EXPECT_EQ(fonts.openCount(), 1);

    Font* again = fonts.Get(FontStyle::Bold, 40);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Measure("Level 12"), before);
    EXPECT_EQ(fonts.openCount(), 2);
}

TEST_F(FontCacheTest, AFaceThatCannotBeOpenedIsReportedOnceHoweverLongItIsAskedFor) {
    LogCapture log;
    fonts.SetPath(FontStyle::Bold, "/nonexistent/bold.ttf");
    EXPECT_EQ(fonts.Get(FontStyle::Bold, 32), nullptr);
    // Waits well past the limit for unused faces, so a failure forgotten along with them would be
    // logged a second time.
    EndFrames(FontCache::kUnusedFrames * 3);
    EXPECT_EQ(fonts.Get(FontStyle::Bold, 32), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(fonts.openCount(), 0);
    EXPECT_NE(fonts.Get(FontStyle::Regular, 32), nullptr) << "the other style still opens";
}

}  // namespace
}  // namespace Tamberlo::Engine
