// Runs the sandbox in a real window (SDL's offscreen driver when there is no display) and checks what
// the screenshot shows.
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/PersistManager.h"
#include "sandbox/SandboxGame.h"
#include "shell/AppOptions.h"

namespace Tamberlo {
namespace {

struct Pixel {
    int r, g, b;
};

// Blue has to lead red and exceed 150, so a pale (170, 200, 240) counts as sky while a dark grey
// (60, 60, 60) fails both halves.
bool SkyLike(Pixel p) { return p.b > p.r && p.b > 150; }

TEST(SandboxGameTest, WindowShowsTheSkyTheGroundAndTheHelpLine) {
    // The last argument 0 tells setenv not to overwrite, so a SDL_VIDEODRIVER already set by the
    // caller still wins over the offscreen driver.
    if (!std::getenv("DISPLAY"))
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto shot = std::filesystem::temp_directory_path() /
                      ("tamberlo-sandbox-" + std::to_string(::getpid()) + ".png");
    // A leftover file from an earlier process with the same id would satisfy the exists check
    // below without this run having written anything.
    std::filesystem::remove(shot);
    AppOptions options;
    options.quitAfterFrames = 60;
    options.screenshot = shot.string();
    options.seedGiven = true;
    ASSERT_EQ(SandboxGame::Run(options), 0);
    EXPECT_EQ(PersistManager::Store(), nullptr) << "the sandbox left its store installed";
    ASSERT_TRUE(std::filesystem::exists(shot));

    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto at = [&](int x, int y) {
        // The stride counts bytes, so the row offset is added before the cast and x after it, in
        // whole pixels.
        const auto* p = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
        return Pixel{static_cast<int>((*p >> 16) & 0xFF), static_cast<int>((*p >> 8) & 0xFF),
                     static_cast<int>(*p & 0xFF)};
    };
    ASSERT_GE(width, 640);
    ASSERT_GE(height, 360);
    int skyTop = 0;
    int groundBottom = 0;
    // The 640 minimum above keeps this step from becoming zero. At a width of 1280 the step is 40
    // and 32 columns are sampled.
    for (int x = 0; x < width; x += width / 32) {
        if (SkyLike(at(x, 100 * height / 720)))
            ++skyTop;
        if (!SkyLike(at(x, height - 3)))
            ++groundBottom;
    }
    // The help line's dark panel sits over the sky at the top left.
    const Pixel panel = at(24 * width / 1280, 16 * height / 720);
    // The pixel data belongs to the surface, so at must not be called after this. The panel pixel
    // is a copy and stays usable.
    cairo_surface_destroy(image);
    std::filesystem::remove(shot);
    EXPECT_GE(skyTop, 20);
    EXPECT_GE(groundBottom, 28);
    EXPECT_FALSE(SkyLike(panel)) << panel.r << "," << panel.g << "," << panel.b;
    EXPECT_LT(panel.r + panel.g + panel.b, 3 * 140);
}

}  // namespace
}  // namespace Tamberlo
