/*
 * Drives InputScriptPlayer with short scripts and checks the effect on pointers, keys, buttons,
 * the log and saved screenshots. Play parses a script and builds a player whose hooks feed the
 * fixture's input; Frame then lets the player act before the runtime steps, so a press is seen in
 * the frame that sends it. Timing tests count those frames, and failure tests compare the full
 * message. Object lookup and the mapping from canvas points to pixels are also tested directly.
 */
#include "devtools/InputScriptPlayer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo {
namespace {

using Engine::LogLevel;

// A canvas laid out for a 1920 x 1080 screen with a button "Canvas/Panel/Pedal" whose rect spans
// x 100..300 and (top-left, y down) y 880..980; the script's events go straight to Input, as the
// window's event loop hands them on.
struct InputScriptPlayerTest : Engine::UiTesting::UiFixture {
    Engine::GameObject* panel = nullptr;
    Engine::GameObject* pedal = nullptr;
    int clicks = 0;
    std::vector<std::filesystem::path> shots;
    // The screenshot hook returns this value at the moment it is called, so a test can change it
    // after the player is built.
    bool screenshotWorks = true;
    std::unique_ptr<InputScriptPlayer> player;

    void SetUp() override {
        UiFixture::SetUp();
        panel = &Box(canvas->gameObject(), "Panel", 0, 0, 1920, 1080);
        // The box is placed from the bottom left with y up: 100 up and 100 high on a 1080 canvas
        // gives 880..980 in the script's y-down coordinates, with the centre at (200, 930).
        ImageBox(*panel, "Pedal", 100, 100, 200, 100);
        pedal = &panel->transform().Find("Pedal")->gameObject();
        Record(*pedal);
        pedal->AddComponent<Engine::Button>().onClick.push_back([this] { ++clicks; });
        // Lies outside the canvas, so a script can name an object that exists but cannot be
        // touched.
        t.CreateObject("WorldThing");
    }

    // A failed ASSERT returns from this helper alone, not from the calling test, and leaves the
    // previous player in place. Calling Play again replaces the player but keeps the journal, the
    // clicks and the input state.
    void Play(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, "test.txt", error);
        ASSERT_TRUE(script) << error;
        InputScriptPlayer::Hooks hooks;
        hooks.deliver = [this](const SDL_Event& event) { input.HandleEvent(event); };
        hooks.screenshot = [this](const std::filesystem::path& path) {
            shots.push_back(path);
            return screenshotWorks;
        };
        // "/art" is the folder that relative screenshot paths are joined to.
        player = std::make_unique<InputScriptPlayer>(std::move(*script), std::move(hooks), "/art");
    }

    void Frame() {
        // The player must deliver its events before the step, or the step would not see them until
        // a frame later.
        player->BeforeFrame(t.runtime());
        Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until the script has finished, at most maxFrames.
    void RunOut(int maxFrames = 600) {
        // Reaching maxFrames is not reported here, so callers check the player's state afterwards.
        for (int i = 0; i < maxFrames && !player->finished(); ++i) Frame();
    }
    std::vector<std::string> Infos() { return t.log().Texts(LogLevel::Info); }
};

TEST_F(InputScriptPlayerTest, TapPressesInOneFrameAndReleasesInTheNext) {
    // The first tap hits the button's centre by coordinates, the second finds it by path, and the
    // third at y 800 lies above its top edge at 880.
    Play("tap 200 930\nwait frames 2\ntap Panel/Pedal\nwait frames 2\ntap 200 800\nquit");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Pedal:Down"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Pedal:Down", "Pedal:Up", "Pedal:Click"}));
    EXPECT_EQ(clicks, 1);
    RunOut();
    EXPECT_EQ(clicks, 2) << "the tap by name lands on the button, the tap above it misses";
    EXPECT_TRUE(player->quitRequested());
    EXPECT_FALSE(player->failed()) << player->failure();
}

TEST_F(InputScriptPlayerTest, HeldFingerStaysDownUntilLifted) {
    Play("hold 4 Pedal\nwait frames 10\nlift 4");
    Frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    // The id is read back from the input because the script's finger number 4 need not be the
    // pointer id.
    const std::int64_t id = input.pointers()[0].id;
    // This ends frame 10, the last one covered by the wait; the lift follows in frame 11.
    Frames(9);
    const Engine::PointerState* held = input.FindPointer(id);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->held);
    EXPECT_NEAR(held->position.x, 200.0f, 0.5f);
    EXPECT_NEAR(held->position.y, 930.0f, 0.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pedal:Down"}));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pedal:Down", "Pedal:Up", "Pedal:Click"}));
    EXPECT_TRUE(player->finished());
    EXPECT_FALSE(player->quitRequested()) << "a script without quit leaves the program running";
}

TEST_F(InputScriptPlayerTest, KeysReachTheAxisAndKeyState) {
    Play("keydown Right\nwait frames 3\nkeyup Right\nkey Escape");
    Frame();
    EXPECT_TRUE(input.KeyPressed(SDLK_RIGHT));
    EXPECT_FLOAT_EQ(input.HorizontalRaw(), 1.0f);
    // The wait of 3 begins in frame 1, so the key comes up in frame 4, the last of these.
    Frames(3);
    EXPECT_TRUE(input.KeyReleased(SDLK_RIGHT));
    EXPECT_TRUE(input.KeyPressed(SDLK_ESCAPE)) << "the step after a wait starts in the same frame";
    EXPECT_FLOAT_EQ(input.HorizontalRaw(), 0.0f);
    Frame();
    EXPECT_TRUE(input.KeyReleased(SDLK_ESCAPE));
}

TEST_F(InputScriptPlayerTest, StepsWaitForTheirFrameOrClock) {
    struct Case {
        const char* script;
        float timeScale;
        int expectedFrame;  // the frame in which Space goes down
    };
    // Frames last 1/60 s; a step is due once its clock has reached the time at the end of a frame.
    const Case cases[] = {
        {"frame 5 key Space", 1.0f, 5},
        {"frame 1 key Space", 1.0f, 1},
        {"time 0.51 key Space", 1.0f, 32},
        {"time 0.51 key Space", 0.5f, 63},
        {"real 0.51 key Space", 1.0f, 32},
        {"real 0.51 key Space", 0.0f, 32},
        {"key A\nafter 0.26 key Space", 1.0f, 18},
    };
    for (const Case& c : cases) {
        // A fresh runtime for each case starts its clocks and frame count from zero, which the
        // expected frame numbers rely on.
        Testing::TestRuntime runtime;
        Engine::Input& keys = Engine::Input::Of(runtime.runtime());
        runtime.time().SetTimeScale(c.timeScale);
        std::string error;
        auto script = InputScript::Parse(c.script, "t.txt", error);
        ASSERT_TRUE(script) << error;
        InputScriptPlayer::Hooks hooks;
        hooks.deliver = [&keys](const SDL_Event& event) { keys.HandleEvent(event); };
        InputScriptPlayer timed(std::move(*script), std::move(hooks), {});
        int pressedAt = 0;
        // Zero doubles as "not pressed yet". The cap of 120 frames leaves room for the slowest
        // case, 63.
        for (int frame = 1; frame <= 120 && pressedAt == 0; ++frame) {
            timed.BeforeFrame(runtime.runtime());
            runtime.Step();
            if (keys.KeyPressed(SDLK_SPACE)) pressedAt = static_cast<int>(runtime.time().frameCount());
        }
        EXPECT_EQ(pressedAt, c.expectedFrame) << c.script << " at time scale " << c.timeScale;
    }
}

TEST_F(InputScriptPlayerTest, GameTimeStandsStillWhileTheGameIsFrozen) {
    t.time().SetTimeScale(0.0f);
    Play("time 0.1 key Space");
    // A full second of real time passes, ten times the 0.1 s asked for, yet the game clock has not
    // moved.
    Frames(60);
    EXPECT_FALSE(player->finished());
    t.time().SetTimeScale(1.0f);
    // Six frames bring the clock to 0.1 s, then one presses the key and one releases it.
    Frames(8);
    EXPECT_TRUE(player->finished());
}

TEST_F(InputScriptPlayerTest, WaitsForObjectsToComeAndGo) {
    Engine::GameObject& popup = Box(canvas->gameObject(), "Popup", 0, 0, 10, 10);
    // The object exists throughout and is merely switched on and off: for these waits, inactive
    // counts as gone.
    popup.SetActive(false);
    Play("wait object Popup\nkey Space\nwait gone Popup\nkey Return");
    // Runs the given number of frames and counts those in which the key went down, so a result of
    // 1 also rules out a repeated press.
    const auto framesPressing = [this](SDL_Keycode key, int frames) {
        int pressed = 0;
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (input.KeyPressed(key)) ++pressed;
        }
        return pressed;
    };
    EXPECT_EQ(framesPressing(SDLK_SPACE, 20), 0);
    popup.SetActive(true);
    EXPECT_EQ(framesPressing(SDLK_SPACE, 1), 1);
    EXPECT_EQ(framesPressing(SDLK_RETURN, 20), 0);
    EXPECT_FALSE(player->finished());
    popup.SetActive(false);
    EXPECT_EQ(framesPressing(SDLK_RETURN, 2), 1);
    EXPECT_FALSE(player->failed()) << player->failure();
}

TEST_F(InputScriptPlayerTest, WaitsForTheSceneToBeActive) {
    // The trailing 5 is a timeout in seconds and not part of the scene name, which is why loading
    // "Level" satisfies the wait. The ten frames before that stay far below the limit.
    Play("wait scene Level 5\nkey Space");
    Frames(10);
    EXPECT_FALSE(player->finished());
    t.LoadScene("Level", [](Engine::Scene&) {});
    Frames(2);
    EXPECT_TRUE(player->finished());
    EXPECT_FALSE(player->failed()) << player->failure();
}

TEST_F(InputScriptPlayerTest, FailuresEndTheRunWithFileAndLine) {
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"key Space\nwait object Ghost 0.5\nkey Return", "input script test.txt:2: timed out after 0.5 s waiting for object 'Ghost'"},
        {"wait scene Nowhere 0.25", "input script test.txt:1: timed out after 0.25 s waiting for scene 'Nowhere'"},
        {"wait gone Pedal 0.25", "input script test.txt:1: timed out after 0.25 s waiting for object 'Pedal' to go"},
        {"\ntap Ghost", "input script test.txt:2: tap: no active object 'Ghost'"},
        {"hold 1 WorldThing", "input script test.txt:1: hold: 'WorldThing' is not an interface element"},
    };
    for (const Case& c : cases) {
        // Cases share one log, so it is emptied to keep an earlier case's error from satisfying
        // the check below.
        t.log().Clear();
        Play(c.script);
        // 120 frames are two seconds, well past the longest timeout of 0.5 s.
        RunOut(120);
        EXPECT_TRUE(player->failed()) << c.script;
        // None of these scripts contains quit; the failure itself asks the program to end.
        EXPECT_TRUE(player->quitRequested()) << c.script;
        EXPECT_EQ(player->failure(), c.expected);
        EXPECT_TRUE(t.log().Contains(LogLevel::Error, c.expected)) << c.script;
        EXPECT_FALSE(input.KeyPressed(SDLK_RETURN)) << "nothing runs after a failed step";
    }
}

TEST_F(InputScriptPlayerTest, FailsATapBeforeTheScreenHasASize) {
    // Canvas coordinates are scaled to the screen, and a 0 x 0 screen gives nothing to scale to,
    // so the tap has to fail instead of landing at a made-up point.
    input.SetScreenSize({0, 0});
    Play("tap 10 10");
    Frame();
    EXPECT_EQ(player->failure(), "input script test.txt:1: tap: the screen has no size yet");
}

TEST_F(InputScriptPlayerTest, ScreenshotsGoUnderTheArtefactFolder) {
    Play("screenshot a/one.png\nscreenshot /tmp/two.png");
    Frame();
    // The relative path is joined to the folder while the absolute one is kept as it is. Both
    // steps complete within a single frame.
    EXPECT_EQ(shots, (std::vector<std::filesystem::path>{"/art/a/one.png", "/tmp/two.png"}));
    EXPECT_FALSE(player->failed());

    screenshotWorks = false;
    shots.clear();
    Play("\nscreenshot /tmp/three.png\nquit");
    Frame();
    // The hook was still called once, so the failure stems from its false return value.
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(player->failure(), "input script test.txt:2: the screenshot could not be saved to /tmp/three.png");
}

TEST_F(InputScriptPlayerTest, ChecksLogTheStateAndTextOfObjects) {
    Engine::GameObject& value = Box(*panel, "CoinsValue", 0, 0, 10, 10);
    value.AddComponent<Engine::Label>().SetText("12");
    Engine::GameObject& hidden = Box(*panel, "Hidden", 0, 0, 10, 10);
    hidden.SetActive(false);
    // The label sits on a child, so the check of Hidden has to search below the object, through
    // inactive ones too, to find its text. The quotes in it come out escaped in the log.
    Engine::GameObject& caption = Box(hidden, "Caption", 0, 0, 10, 10);
    caption.AddComponent<Engine::Label>().SetText("say \"hi\"");
    // Checks of absent objects log "missing" and let the script go on, unlike a tap on one. Pedal
    // has no label, so its line carries no text part.
    Play("check Panel/CoinsValue\ncheck Hidden\ncheck Ghost\ncheck Other/CoinsValue\ncheck Pedal");
    Frame();
    EXPECT_EQ(Infos(), (std::vector<std::string>{
                           "input script: check Panel/CoinsValue: active text=\"12\"",
                           "input script: check Hidden: inactive text=\"say \\\"hi\\\"\"",
                           "input script: check Ghost: missing",
                           "input script: check Other/CoinsValue: missing",
                           "input script: check Pedal: active",
                       }));
}

TEST_F(InputScriptPlayerTest, FindsObjectsByNameOrPathEndPreferringActiveOnes) {
    Engine::GameObject& first = Box(*panel, "Twin", 0, 0, 10, 10);
    first.SetActive(false);
    Engine::GameObject& second = Box(canvas->gameObject(), "Twin", 0, 0, 10, 10);
    struct Case {
        const char* name;
        bool activeOnly;
        Engine::GameObject* expected;
    };
    // A path may start at any ancestor but must then name each parent in turn down to the object:
    // "Canvas/Pedal" skips Panel and finds nothing. Names match whole, so "Ped" does not find
    // Pedal. The inactive twin is returned when activeOnly is false, and passed over when it is
    // true.
    const Case cases[] = {
        {"Pedal", true, pedal},
        {"Panel/Pedal", true, pedal},
        {"Canvas/Panel/Pedal", true, pedal},
        {"Canvas/Pedal", true, nullptr},
        {"Panel/Ped", true, nullptr},
        {"Twin", true, &second},
        {"Panel/Twin", true, nullptr},
        {"Panel/Twin", false, &first},
        {"Nothing", false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputScriptPlayer::FindObject(t.runtime(), c.name, c.activeOnly), c.expected) << c.name;
}

TEST(InputScriptPlayerPointsTest, PlacesTheCentredCanvasOnAnyScreen) {
    struct Case {
        glm::ivec2 screen;
        glm::vec2 point;
        glm::vec2 pixels;
    };
    // The 1920 x 1080 canvas is scaled by the smaller of the two side ratios and centred. At 2560
    // x 1080 the scale is 1 and (2560 - 1920) / 2 = 320 is left on either side. At 1080 x 1080 the
    // scale is 0.5625, the canvas is 607.5 high and the margin is 236.25, so its bottom edge lands
    // at 843.75.
    const Case cases[] = {
        {{1920, 1080}, {960, 540}, {960, 540}},
        {{1280, 720}, {0, 0}, {0, 0}},
        {{1280, 720}, {1920, 1080}, {1280, 720}},
        {{1280, 720}, {300, 900}, {200, 600}},
        {{2560, 1080}, {0, 0}, {320, 0}},        // wider: side margins
        {{2560, 1080}, {1920, 540}, {2240, 540}},
        {{1080, 1080}, {0, 0}, {0, 236.25f}},    // squarer: margins above and below
        {{1080, 1080}, {960, 1080}, {540, 843.75f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 got = InputScriptPlayer::CanvasPointToPixels(c.point, c.screen);
        EXPECT_NEAR(got.x, c.pixels.x, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(got.y, c.pixels.y, 1e-3f) << c.screen.x << "x" << c.screen.y;
    }
}

}  // namespace
}  // namespace Tamberlo
