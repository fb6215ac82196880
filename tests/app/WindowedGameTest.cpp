// Starts the real executable in a window (under Xvfb when it is installed, else SDL's offscreen
// driver), plays into a level and checks what the screenshot shows.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "ui/promo/AdController.h"
#include "support/Xvfb.h"

namespace {

std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tamberlo-window-" + std::to_string(::getpid()) + "-" + name);
}

struct Pixel {
    int r, g, b;
};

TEST(WindowedGameTest, LevelStartedFromTheCommandLineIsDrawn) {
    const auto dataDir = TempPath("data");
    const auto shot = TempPath("shot.png");
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(shot);
    // A store that has shown the promo often enough: the first scene only waits a second.
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.json") << "{\"format\":1,\"ints\":{\"" << Tamberlo::GameSettings::KEY_AD_VIEW_COUNT
                                          << "\":" << Tamberlo::AdController::kMaxViews + 2 << "},\"strings\":{}}";
    const std::string game = std::string(TAMBERLO_BINARY) + " --data-dir " + dataDir.string() +
                             " --level E01-01 --frames 150 --screenshot " + shot.string() + " >/dev/null 2>&1";
    const std::string command =
        Tamberlo::Testing::HaveXvfb() ? "xvfb-run -a -s '-screen 0 1280x720x24' " + game : "SDL_VIDEODRIVER=offscreen " + game;
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    ASSERT_TRUE(std::filesystem::exists(shot)) << command;

    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    auto at = [&](int x, int y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
        return Pixel{static_cast<int>((*p >> 16) & 0xFF), static_cast<int>((*p >> 8) & 0xFF),
                     static_cast<int>(*p & 0xFF)};
    };
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 360);
    // Sky above, ground below: the top row is bluish and light, the bottom row is not the sky.
    int skyLike = 0;
    int groundLike = 0;
    for (int x = 0; x < width; x += width / 16) {
        const Pixel top = at(x, 2);
        const Pixel bottom = at(x, height - 3);
        if (top.b > top.r && top.b > 150) ++skyLike;
        if (!(bottom.b > bottom.r && bottom.b > 150)) ++groundLike;
    }
    cairo_surface_destroy(image);
    EXPECT_GE(skyLike, 12);
    EXPECT_GE(groundLike, 12);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "prefs.json"));
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(shot);
}

}  // namespace
