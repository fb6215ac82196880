/*
 * Runs one-line and multi-line scripts through InputScript::Parse, and files through
 * InputScript::Load, and compares the resulting steps or the error text. Parse turns text into an
 * ordered list of steps, each holding its source line, action, timing and operands; on failure it
 * gives no script and puts a message starting with file name and line into the error string. The
 * file name passed to Parse is only a label for messages, so most cases need no file on disk. Load
 * is checked with a real temporary file, whose path becomes that label.
 */
#include "devtools/InputScript.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

// Each row is parsed as a script of its own and all step fields are compared, so a field the line
// does not mention must come back at its neutral value rather than be left over or unset.
TEST(InputScriptTest, ReadsEachKindOfLine) {
    struct Case {
        const char* line;
        InputScriptAction action;
        // Next stands for a line without a timing prefix; frame, time, real and after each select
        // another value.
        InputScriptTiming timing;
        // The number behind the timing prefix, in the unit of that timing: 12 is a frame number
        // for "frame 12", 2.5 is seconds for "time 2.5". It stays 0 with Next.
        double when;
        // Holds the object path, scene name or file name without its quotes. Key actions keep the
        // name as written here too, so "keydown Right" gives "Right" beside SDLK_RIGHT.
        std::string target;
        // Empty when the line names an object instead of coordinates; a tap or hold has one or the
        // other.
        std::optional<glm::vec2> point;
        int finger;
        SDL_Keycode key;
        // Its meaning depends on the wait: a timeout in seconds for scene, object and gone, a
        // frame count for frames, a duration for seconds. Other actions leave it 0.
        double amount;
    };
    // Expected for waits that give no timeout, taken from the class so that changing the default
    // does not break the rows.
    const double timeout = InputScript::kDefaultTimeoutSeconds;
    const Case cases[] = {
        {"tap 960 540", InputScriptAction::Tap, InputScriptTiming::Next, 0, "", glm::vec2(960, 540), 0, SDLK_UNKNOWN, 0},
        {"tap 0 1080", InputScriptAction::Tap, InputScriptTiming::Next, 0, "", glm::vec2(0, 1080), 0, SDLK_UNKNOWN, 0},
        {"frame 12 tap PlayButton", InputScriptAction::Tap, InputScriptTiming::Frame, 12, "PlayButton", {}, 0,
         SDLK_UNKNOWN, 0},
        {"time 2.5 hold 3 1800.5 900", InputScriptAction::Hold, InputScriptTiming::GameTime, 2.5, "",
         glm::vec2(1800.5f, 900), 3, SDLK_UNKNOWN, 0},
        {"hold 0 \"Main Panel/Front Pedal\"", InputScriptAction::Hold, InputScriptTiming::Next, 0,
         "Main Panel/Front Pedal", {}, 0, SDLK_UNKNOWN, 0},
        {"keydown Right", InputScriptAction::KeyDown, InputScriptTiming::Next, 0, "Right", {}, 0, SDLK_RIGHT, 0},
        {"real 4 key Escape", InputScriptAction::Key, InputScriptTiming::RealTime, 4, "Escape", {}, 0, SDLK_ESCAPE, 0},
        {"key Space", InputScriptAction::Key, InputScriptTiming::Next, 0, "Space", {}, 0, SDLK_SPACE, 0},
        {"key F3", InputScriptAction::Key, InputScriptTiming::Next, 0, "F3", {}, 0, SDLK_F3, 0},
        {"key d", InputScriptAction::Key, InputScriptTiming::Next, 0, "d", {}, 0, SDLK_d, 0},
        {"after 0.25 screenshot shots/level.png", InputScriptAction::Screenshot, InputScriptTiming::After, 0.25,
         "shots/level.png", {}, 0, SDLK_UNKNOWN, 0},
        {"wait scene GameScene", InputScriptAction::WaitScene, InputScriptTiming::Next, 0, "GameScene", {}, 0,
         SDLK_UNKNOWN, timeout},
        {"wait scene MenuScene 12.5", InputScriptAction::WaitScene, InputScriptTiming::Next, 0, "MenuScene", {}, 0,
         SDLK_UNKNOWN, 12.5},
        {"wait object Grid/Level02 5", InputScriptAction::WaitObject, InputScriptTiming::Next, 0, "Grid/Level02", {},
         0, SDLK_UNKNOWN, 5},
        {"wait gone PlayButton", InputScriptAction::WaitGone, InputScriptTiming::Next, 0, "PlayButton", {}, 0,
         SDLK_UNKNOWN, timeout},
        {"wait frames 30", InputScriptAction::WaitFrames, InputScriptTiming::Next, 0, "", {}, 0, SDLK_UNKNOWN, 30},
        {"wait seconds 1.5", InputScriptAction::WaitSeconds, InputScriptTiming::Next, 0, "", {}, 0, SDLK_UNKNOWN, 1.5},
        {"check CoinCounter/CoinsValue   # the HUD", InputScriptAction::Check, InputScriptTiming::Next, 0,
         "CoinCounter/CoinsValue", {}, 0, SDLK_UNKNOWN, 0},
        {"\tquit", InputScriptAction::Quit, InputScriptTiming::Next, 0, "", {}, 0, SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = InputScript::Parse(c.line, "s.txt", error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        // Stops the test before steps()[0] would be read from an empty list.
        ASSERT_EQ(script->steps().size(), 1u) << c.line;
        const InputScriptStep& step = script->steps()[0];
        EXPECT_EQ(step.line, 1) << c.line;
        EXPECT_EQ(step.action, c.action) << c.line;
        EXPECT_EQ(step.timing, c.timing) << c.line;
        EXPECT_DOUBLE_EQ(step.when, c.when) << c.line;
        EXPECT_EQ(step.target, c.target) << c.line;
        // Presence is compared first, because the coordinates below are only looked at when both
        // sides have a point; without this line a missing point would pass unnoticed.
        EXPECT_EQ(step.point.has_value(), c.point.has_value()) << c.line;
        if (step.point && c.point) {
            EXPECT_FLOAT_EQ(step.point->x, c.point->x) << c.line;
            EXPECT_FLOAT_EQ(step.point->y, c.point->y) << c.line;
        }
        EXPECT_EQ(step.finger, c.finger) << c.line;
        EXPECT_EQ(step.key, c.key) << c.line;
        EXPECT_DOUBLE_EQ(step.amount, c.amount) << c.line;
    }
}

// Error messages and steps rely on lines of the file, not on a count of steps, so skipped lines
// must still advance the number.
TEST(InputScriptTest, KeepsLineNumbersPastCommentsAndBlankLines) {
    std::string error;
    const auto script = InputScript::Parse("# start\n\nwait scene MenuScene\r\n   # note\ntap 10 20 # here\nquit",
                                           "s.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps().size(), 3u);
    EXPECT_EQ(script->steps()[0].line, 3);
    // An exact match also shows that the carriage return did not become part of the name.
    EXPECT_EQ(script->steps()[0].target, "MenuScene");
    EXPECT_EQ(script->steps()[1].line, 5);
    EXPECT_EQ(script->steps()[2].line, 6);
    EXPECT_EQ(script->steps()[2].action, InputScriptAction::Quit);
    EXPECT_EQ(script->fileName(), "s.txt");
}

TEST(InputScriptTest, RefusesBadScriptsNamingFileAndLine) {
    struct Case {
        const char* text;
        // Only the start of the message, so a row may stop before details such as the list of
        // known actions.
        const char* expected;
    };
    const Case cases[] = {
        {"tap 10 10\ntapp 10 10", "s.txt:2: unknown action 'tapp'"},
        {"tap", "s.txt:1: tap needs a point (X Y) or an object name"},
        {"tap 10", "s.txt:1: tap needs both X and Y"},
        {"tap 1921 10", "s.txt:1: point (1921, 10) lies outside the 1920 x 1080 canvas"},
        {"tap 10 -1", "s.txt:1: point (10, -1) lies outside"},
        {"tap 10 10 10", "s.txt:1: unexpected '10' after tap"},
        {"tap Button extra", "s.txt:1: unexpected 'extra' after tap"},
        {"frame 0 tap 1 1", "s.txt:1: frame needs a frame number from 1, got '0'"},
        {"frame x tap 1 1", "s.txt:1: frame needs a frame number from 1, got 'x'"},
        {"frame 3", "s.txt:1: a time needs an action after it"},
        {"time -1 quit", "s.txt:1: time needs seconds (a number from 0), got '-1'"},
        {"after nan quit", "s.txt:1: after needs seconds"},
        {"hold 10 5 5", "s.txt:1: hold needs a finger number 0..9, got '10'"},
        {"hold 1", "s.txt:1: hold F needs a point (X Y) or an object name"},
        {"hold 1 5 5\nhold 1 6 6", "s.txt:2: finger 1 is already held"},
        {"lift 2", "s.txt:1: finger 2 is not held"},
        {"hold 2 5 5\nlift 2\nlift 2", "s.txt:3: finger 2 is not held"},
        {"keydown Rgiht", "s.txt:1: 'Rgiht' is not an SDL key name"},
        {"key", "s.txt:1: key needs an SDL key name"},
        {"keyup Left", "s.txt:1: key Left is not down"},
        {"keydown Left\nkeydown Left", "s.txt:2: key Left is already down"},
        {"keydown Left\nkey Left", "s.txt:2: key Left is already down"},
        {"screenshot", "s.txt:1: screenshot needs a file name"},
        {"screenshot shot.jpg", "s.txt:1: screenshot file 'shot.jpg' must end in .png"},
        {"wait", "s.txt:1: wait needs scene, object, gone, frames or seconds"},
        {"wait forever", "s.txt:1: wait needs scene, object, gone, frames or seconds, got 'forever'"},
        {"wait scene", "s.txt:1: wait scene needs an object name"},
        {"wait scene Menu/Scene", "s.txt:1: 'Menu/Scene' is not a scene name"},
        {"wait object Grid/ 3", "s.txt:1: 'Grid/' is not an object name or path"},
        {"wait object A 0", "s.txt:1: a wait's timeout must be a positive number of seconds, got '0'"},
        {"wait gone A soon", "s.txt:1: a wait's timeout must be a positive number of seconds, got 'soon'"},
        {"wait frames 0", "s.txt:1: wait frames needs a whole number from 1, got '0'"},
        {"wait seconds", "s.txt:1: wait seconds needs a positive number, got ''"},
        {"check", "s.txt:1: check needs an object name"},
        {"check \"unclosed", "s.txt:1: a quoted name is not closed"},
        {"quit now", "s.txt:1: unexpected 'now' after quit"},
        {"quit\n\n# fine\ntap 1 1", "s.txt:4: nothing runs after the quit on line 1"},
        {"", "s.txt:1: the script has no steps"},
        {"# only a comment\n\n", "s.txt:1: the script has no steps"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt", error)) << c.text;
        // rfind with position 0 can only match at the very start, so the result is 0 for a
        // matching prefix and npos otherwise.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "script: " << c.text << "\ngot: " << error;
    }
}

TEST(InputScriptTest, LoadsAFileAndReportsOneThatCannotBeRead) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("tamberlo-inputscript-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "run.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and Load
    // sees the whole text.
    std::ofstream(path) << "wait scene MenuScene\nkey Space\nbogus\n";
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, error));
    // Here the whole message is compared, including the list of actions it offers, so adding an
    // action to the parser means updating this text.
    EXPECT_EQ(error, path.string() + ":3: unknown action 'bogus' (tap, hold, lift, keydown, keyup, key, screenshot, "
                                     "wait, check, quit)");

    // Opening the stream again truncates the file, which drops the bogus third line and leaves two
    // steps.
    std::ofstream(path) << "wait scene MenuScene\nkey Space\n";
    const auto script = InputScript::Load(path, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->steps().size(), 2u);
    EXPECT_EQ(script->fileName(), path.string());

    EXPECT_FALSE(InputScript::Load(dir / "missing.txt", error));
    // A file that cannot be opened has no line to point at, so the message goes straight from the
    // path to the reason.
    EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot be read");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Tamberlo
