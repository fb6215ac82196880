/*
 * Runs SdlApplication against a real SDL video driver and judges the result by the pixels of saved
 * PNG files. SetUp opens a 320 x 180 window with the first driver that works and skips the test if
 * there is none. BuildScene fills the runtime with a known picture, RunFrame handles the queued
 * events and draws, and Screenshot writes the drawn frame for ExpectScene to check. A frame can be
 * saved only between being drawn and being shown, so tests call Screenshot after RunFrame and
 * before Present. Input, quitting and device resets are simulated with SDL_PushEvent and take
 * effect in the next RunFrame.
 */
#include "engine/platform/SdlApplication.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <vector>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// A decoded PNG, read back through cairo.
class Png {
public:
    // On failure cairo returns a surface in an error state, not null, so the destructor can
    // release it in either case. Check ok() before calling At, since such a surface has no pixel
    // data.
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Png() { cairo_surface_destroy(surface_); }
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // Colour at a point given in 320 x 180 window coordinates, as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        // Scaling lets the same test points serve a drawable larger than the window: in a 640 x
        // 360 image, (160, 36) reads pixel (320, 72).
        const int px = x * width() / kWidth, py = y * height() / kHeight;
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        // The stride is in bytes and may include padding, so the row offset is added before the
        // cast to 32-bit pixels.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + py * cairo_image_surface_get_stride(surface_));
        // The top byte holds alpha or is unused, depending on the image format, so it is masked
        // off before colours are compared.
        return row[px] & 0xFFFFFFu;
    }

private:
    cairo_surface_t* surface_;
};

class SdlApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real display (Xvfb) when there is one, then SDL's windowless drivers.
        std::vector<const char*> drivers;
        if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
            drivers.push_back("");
        drivers.insert(drivers.end(), {"offscreen", "dummy"});
        // Collects the error of each driver that failed, so that a skipped test says why.
        std::string tried;
        for (const char* driver : drivers) {
            SdlApplication::Options options;
            options.width = kWidth;
            options.height = kHeight;
            options.videoDriver = driver;
            app = std::make_unique<SdlApplication>(options);
            if (app->Open()) {
                // SDL returns null when no driver is active, and a std::string must not be built
                // from null.
                driverName = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
                return;
            }
            tried += std::string(*driver ? driver : "default") + ": " + app->lastError() + "; ";
            // The failed application goes before the next attempt; otherwise make_unique would
            // construct the new one while the old one still existed.
            app.reset();
        }
        GTEST_SKIP() << "no SDL video driver could be started (" << tried << ")";
    }

    // Some tests call this once per case on the same runtime. The copies land in the same places
    // with the same colours, so the expected picture does not change.
    void BuildScene() {
        auto& camera = t.Spawn<Camera>("Camera");
        camera.transform().SetPosition({0, 0, -10});
        // The orthographic size is half the visible height: 2 * 5 = 10 units over 180 pixels gives
        // the 18 pixels per unit that ExpectScene counts on.
        camera.SetOrthographicSize(5.0f);
        camera.SetBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
        auto& square = t.Spawn<SpriteRenderer>("Red square");
        square.sprite = &white;
        square.color = {1.0f, 0.0f, 0.0f, 1.0f};
        square.transform().SetPosition({0, 2, 0});
        auto& art = t.Spawn<SpriteRenderer>("Two squares");
        art.sprite = &twoSquares;
        art.transform().SetPosition({4, -2, 0});
    }

    // 18 pixels per unit at 320 x 180: the red square covers x 142..178, y 18..54 around (160, 36);
    // the two-squares art covers x 196..268, y 108..144, red on the left, blue top right.
    void ExpectScene(const std::string& path) {
        Png png(path);
        ASSERT_TRUE(png.ok()) << path;
        EXPECT_EQ(png.At(160, 36), 0xFF0000u) << "tinted square, in the upper half (world up is screen up)";
        // Row 144 is row 36 mirrored, 180 - 36, so a picture drawn upside down fails here as well
        // as in the check above.
        EXPECT_EQ(png.At(160, 144), 0x00FF00u) << "background where the square would be if y were flipped";
        EXPECT_EQ(png.At(5, 5), 0x00FF00u);
        EXPECT_EQ(png.At(210, 130), 0xFF0000u) << "left half of the art";
        EXPECT_EQ(png.At(255, 115), 0x0000FFu) << "top right of the art";
        EXPECT_EQ(png.At(255, 138), 0x00FF00u) << "bottom right of the art is empty";
    }

    // The process id in the folder name keeps test processes that run at the same time apart.
    // TearDown rebuilds the same name to delete the folder, so the two must match.
    std::string TempPng(const char* name) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("tamberlo_window_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
    // This also runs after SetUp has skipped the test; remove_all accepts a folder that was never
    // created.
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("tamberlo_window_test_" + std::to_string(::getpid())));
    }

    Testing::TestRuntime t;
    Sprite white{"white", TestArt::kWhiteSquare, 50.0f};            // 2 x 2 units
    Sprite twoSquares{"two squares", TestArt::kTwoSquares, 10.0f};  // 4 x 2 units
    // Declared after the runtime and the sprites, so it is destroyed before them and they still
    // exist while it shuts down.
    std::unique_ptr<SdlApplication> app;
    std::string driverName;
};

TEST_F(SdlApplicationTest, RendersASceneAndSavesItAsPng) {
    RecordProperty("video_driver", driverName);
    EXPECT_FALSE(app->rendererDescription().empty());
    BuildScene();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_GT(RenderSystem::Of(t.runtime()).renderersDrawn(), 0);
    const std::string path = TempPng("scene.png");
    ASSERT_TRUE(app->Screenshot(path)) << t.Errors();
    ExpectScene(path);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(SdlApplicationTest, RebuildsTexturesAfterADeviceReset) {
    BuildScene();
    // This frame makes the renderer load its textures, so the reset that follows has something to
    // rebuild.
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // SDL copies the event into its queue, so the local variable may go out of scope or be changed
    // and pushed again.
    SDL_PushEvent(&reset);
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_EQ(app->deviceResets(), 1);
    const std::string path = TempPng("after_reset.png");
    ASSERT_TRUE(app->Screenshot(path));
    ExpectScene(path);
}

TEST_F(SdlApplicationTest, AScreenshotShowsTheLatestFrameAndCanBeTakenTwice) {
    BuildScene();
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_TRUE(app->framePending());
    auto* camera = t.runtime().FindObjectOfType<Camera>();
    ASSERT_NE(camera, nullptr);
    // Changing the background from green to blue marks the second frame: pixel (5, 5) then tells
    // which of the two frames was saved.
    camera->SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    const std::string first = TempPng("first.png"), second = TempPng("second.png");
    ASSERT_TRUE(app->Screenshot(first)) << t.Errors();
    ASSERT_TRUE(app->Screenshot(second)) << "reading the frame leaves it in place; " << t.Errors();
    for (const std::string& path : {first, second}) {
        Png png(path);
        ASSERT_TRUE(png.ok()) << path;
        EXPECT_EQ(png.At(5, 5), 0x0000FFu) << path << ": the frame drawn last, not the one before";
        EXPECT_EQ(png.At(160, 36), 0xFF0000u) << path;
    }
}

TEST_F(SdlApplicationTest, AScreenshotHasTheDrawableSizeInAWindowAndOnTheWholeDesktop) {
    BuildScene();
    for (const bool fullscreen : {false, true}) {
        app->SetFullscreen(fullscreen);
        // A size change reaches the renderer through the events of the next passes.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->RunFrame(t.runtime()));
        int w = 0, h = 0;
        // This size is in pixels and can differ from the window size on a high-density display, so
        // the image is compared with it and not with kWidth and kHeight.
        SDL_GetRendererOutputSize(app->renderer(), &w, &h);
        const std::string path = TempPng(fullscreen ? "desktop.png" : "window.png");
        ASSERT_TRUE(app->Screenshot(path)) << t.Errors();
        Png png(path);
        ASSERT_TRUE(png.ok());
        EXPECT_EQ(png.width(), w) << "full screen " << fullscreen;
        EXPECT_EQ(png.height(), h) << "full screen " << fullscreen;
        EXPECT_EQ(Input::Of(t.runtime()).screenSize(), glm::ivec2(w, h)) << "input measures the same pixels";
    }
}

TEST_F(SdlApplicationTest, AQuitLeavesTheLastFrameReadable) {
    struct Case {
        const char* name;
        bool byEvent;
    };
    const Case cases[] = {{"window closed", true}, {"quit requested", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        ASSERT_TRUE(app->RunFrame(t.runtime()));
        if (c.byEvent) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            app->RequestQuit();
        }
        // False tells the main loop to stop. The pass that notices the quit must neither clear nor
        // show the frame drawn before it, or the screenshot below would fail.
        EXPECT_FALSE(app->RunFrame(t.runtime()));
        const std::string path = TempPng("after_quit.png");
        ASSERT_TRUE(app->Screenshot(path)) << t.Errors();
        ExpectScene(path);
        // The next case expects RunFrame to return true again, so the application is closed and
        // opened anew to leave the quit behind.
        app->Close();
        ASSERT_TRUE(app->Open()) << app->lastError();
    }
}

TEST_F(SdlApplicationTest, AScreenshotNeedsADrawnFrameNotYetShown) {
    struct Case {
        const char* name;
        int frames;
        bool present;
    };
    // The case without frames must come first: both share one application, and each pass ends with
    // a drawn frame that would make framePending true.
    const Case cases[] = {{"before any frame", 0, false}, {"after the frame was shown", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        for (int i = 0; i < c.frames; ++i) ASSERT_TRUE(app->RunFrame(t.runtime()));
        if (c.present)
            app->Present();
        EXPECT_FALSE(app->framePending());
        const std::string path = TempPng(c.present ? "refused_after_present.png" : "refused_before_frames.png");
        // The log is shared by both cases, so the refusal is measured as one more error than
        // before and not as a total.
        const int errorsBefore = t.log().Count(LogLevel::Error);
        EXPECT_FALSE(app->Screenshot(path));
        EXPECT_EQ(t.log().Count(LogLevel::Error), errorsBefore + 1) << "the refusal is logged";
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing half written";
        ASSERT_TRUE(app->RunFrame(t.runtime()));
        EXPECT_TRUE(app->Screenshot(TempPng("next.png"))) << "the next frame can be saved again";
    }
}

TEST_F(SdlApplicationTest, FeedsEventsToInputReportsFocusLossAndQuits) {
    int focusLosses = 0;
    app->onFocusLost = [&] { ++focusLosses; };
    Input& input = Input::Of(t.runtime());

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&key);
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    // No key-up event is ever pushed, so the release checked further down can only come from the
    // loss of focus.
    EXPECT_TRUE(input.KeyHeld(SDLK_RIGHT));
    EXPECT_EQ(input.screenSize().x > 0, true);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(app->window());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    // Minimising a window can report the loss a second time. Both events are queued for the same
    // RunFrame, which must call onFocusLost once.
    focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&focus);
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_EQ(focusLosses, 1) << "one loss, however many events say so";
    EXPECT_FALSE(input.KeyHeld(SDLK_RIGHT)) << "keys held when focus went are let go";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->RunFrame(t.runtime()));
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(SdlApplicationTest, F11TogglesTheWholeDesktop) {
    ASSERT_FALSE(app->fullscreen());
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_TRUE(app->fullscreen());
    // A held key sends further key-down events marked as repeats. If they toggled too, this one
    // would bring the window back.
    f11.key.repeat = 1;
    SDL_PushEvent(&f11);
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    EXPECT_TRUE(app->fullscreen()) << "holding the key does not flicker";
    app->SetFullscreen(false);
    EXPECT_FALSE(app->fullscreen());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(app->window(), &width, &height);
    EXPECT_EQ(width, kWidth) << "the window takes its own size back after the whole desktop";
    EXPECT_EQ(height, kHeight);
}

TEST_F(SdlApplicationTest, DetachesSoTheRuntimeDrawsHeadlessAgain) {
    ASSERT_TRUE(app->RunFrame(t.runtime()));
    RenderSystem& render = RenderSystem::Of(t.runtime());
    // Backends are compared by address. The first RunFrame has attached the window's backend to
    // the runtime, and Close must put the headless one back.
    EXPECT_NE(&render.backend(), &render.headlessBackend());
    app->Close();
    EXPECT_EQ(&render.backend(), &render.headlessBackend());
    EXPECT_FALSE(app->RunFrame(t.runtime()));
}

TEST_F(SdlApplicationTest, ARuntimeDestroyedFirstDetachesItself) {
    // A second runtime is needed because the fixture's own outlives the test body; this one can be
    // destroyed while the application is still attached to it.
    auto other = std::make_unique<Testing::TestRuntime>();
    ASSERT_TRUE(app->RunFrame(other->runtime()));
    EXPECT_EQ(app->attachedRuntime(), &other->runtime());
    other.reset();
    EXPECT_EQ(app->attachedRuntime(), nullptr);
    ASSERT_TRUE(app->RunFrame(t.runtime())) << "the window goes on with another runtime";
    EXPECT_EQ(app->attachedRuntime(), &t.runtime());
}

// Needs no window, so it stands outside the fixture and runs even where no video driver starts.
// The last screen flag wins, and unrelated arguments between the flags do not disturb it.
TEST(SdlApplicationOptionsTest, ReadsTheScreenModeFromTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool fullscreen;
    };
    const Case cases[] = {
        {{"tamberlo"}, false},
        {{"tamberlo", "--fullscreen"}, true},
        {{"tamberlo", "--fullscreen", "--windowed"}, false},
        {{"tamberlo", "--windowed", "--lang", "fr", "--fullscreen"}, true},
    };
    for (const Case& c : cases) {
        const auto options =
            SdlApplication::OptionsFromArguments(static_cast<int>(c.args.size()), c.args.data());
        // The argument counts 1, 2, 3 and 5 are all different, so the printed number identifies
        // the failing row.
        EXPECT_EQ(options.fullscreen, c.fullscreen) << c.args.size();
        EXPECT_EQ(options.title, "Tamberlo");
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
