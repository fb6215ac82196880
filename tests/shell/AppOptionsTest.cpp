/*
 * Checks how a list of command-line arguments becomes an options object or an error message. Parse
 * returns an optional and fills a string passed by reference, so accepted cases assert on the
 * optional before they read it, and rejected ones look into the message. Besides single options
 * the tests fix the rules for combinations, such as which options need a level and which cannot go
 * with a replay. The help text is checked against a list of option names and script words.
 */
#include "shell/AppOptions.h"

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

TEST(AppOptionsTest, ReadsEveryOption) {
    std::string error;
    auto options = AppOptions::Parse({"--headless", "--level", "E02-07", "--vehicle", "3", "--autopilot",
                                      "--max-seconds", "90.5", "--seed", "42", "--data-dir", "/tmp/x",
                                      "--lang", "fr", "--stats"},
                                     error);
    // The assertion ends the test when parsing failed, because reading through an empty optional
    // below would be undefined. The parser's message is printed to show which argument it refused.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, AppOptions::Mode::Headless);
    EXPECT_EQ(options->level, "E02-07");
    EXPECT_EQ(options->vehicle, 3);
    EXPECT_TRUE(options->autopilot);
    EXPECT_FLOAT_EQ(options->maxSeconds, 90.5f);
    EXPECT_EQ(options->seed, 42u);
    // Whether a seed was given is kept apart from its value, so a caller can tell a seed from the
    // command line from the default.
    EXPECT_TRUE(options->seedGiven);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->language, "fr");
    EXPECT_TRUE(options->stats);
}

TEST(AppOptionsTest, ReadsTheWindowScriptingOptions) {
    std::string error;
    auto options = AppOptions::Parse({"--input-script", "run.txt", "--artefacts", "out/shots", "--sandbox", "--level",
                                      "E01-01"},
                                     error);
    ASSERT_TRUE(options) << error;
    // An input script goes with the window, so naming one leaves the mode at Play. The rejected
    // cases below show that it cannot be joined with --headless or --validate.
    EXPECT_EQ(options->mode, AppOptions::Mode::Play);
    EXPECT_EQ(options->inputScript, "run.txt");
    EXPECT_EQ(options->artefactDir, "out/shots");
    EXPECT_TRUE(options->sandbox);
    EXPECT_EQ(options->level, "E01-01");
}

TEST(AppOptionsTest, ReadsRecordAndReplay) {
    std::string error;
    // Recording works in both modes: the mode still depends on --headless alone, and --record only
    // adds the file name.
    auto window = AppOptions::Parse({"--level", "E01-03", "--record", "run.replay", "--seed", "5"}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->mode, AppOptions::Mode::Play);
    EXPECT_EQ(window->record, "run.replay");
    auto headless = AppOptions::Parse({"--headless", "--level", "E01-03", "--autopilot", "--record", "a.replay"}, error);
    ASSERT_TRUE(headless) << error;
    EXPECT_EQ(headless->mode, AppOptions::Mode::Headless);
    EXPECT_EQ(headless->record, "a.replay");
    // A replay is always headless and needs no level: the file names it.
    auto replay = AppOptions::Parse({"--replay", "b.replay", "--max-seconds", "20"}, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->mode, AppOptions::Mode::Headless);
    EXPECT_EQ(replay->replay, "b.replay");
    EXPECT_TRUE(replay->level.empty());
}

TEST(AppOptionsTest, DefaultsToPlayingInAWindow) {
    std::string error;
    auto options = AppOptions::Parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->mode, AppOptions::Mode::Play);
    EXPECT_FALSE(options->fullscreen);
    EXPECT_FALSE(options->seedGiven);
    EXPECT_FALSE(options->sandbox);
    EXPECT_TRUE(options->inputScript.empty());
    EXPECT_TRUE(options->artefactDir.empty());
}

TEST(AppOptionsTest, RejectsBadArgumentsNamingThem) {
    // One row holds the arguments and a piece of the message they must produce. The piece is
    // searched for and not compared as a whole, so the message may carry more text around it.
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // The values sit on the edges of what a number parser may let through: 12abc starts with
    // digits but has a tail, -3 is whole but negative, 0 is not positive, and nan reads as a
    // floating-point number although it is not positive either. An option without its value and
    // one with an empty value give different messages. The later rows use options that are valid
    // alone and fail only in combination.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed", "-3"}, "option --seed needs a whole number, got '-3'"},
        {{"--seed", "12abc"}, "option --seed needs a whole number, got '12abc'"},
        {{"--vehicle", "x"}, "option --vehicle needs a vehicle index, got 'x'"},
        {{"--max-seconds", "0"}, "option --max-seconds needs a positive number, got '0'"},
        {{"--max-seconds", "nan"}, "option --max-seconds needs a positive number, got 'nan'"},
        {{"--data-dir", ""}, "option --data-dir needs a folder"},
        {{"--headless"}, "--headless needs --level"},
        {{"--sandbox", "--sandbx"}, "unknown option '--sandbx'"},
        {{"sandbox"}, "unknown option 'sandbox'"},
        {{"--input-script"}, "option --input-script needs a value"},
        {{"--input-script", ""}, "option --input-script needs a file"},
        {{"--artefacts"}, "option --artefacts needs a value"},
        {{"--artefacts", ""}, "option --artefacts needs a folder"},
        {{"--headless", "--level", "E01-01", "--input-script", "a.txt"}, "--input-script plays into the window"},
        {{"--input-script", "a.txt", "--validate"}, "--input-script plays into the window"},
        {{"--record"}, "option --record needs a value"},
        {{"--levels-doc", ""}, "option --levels-doc needs a file"},
        {{"--replay", ""}, "option --replay needs a file"},
        {{"--record", "a.replay"}, "--record needs --level"},
        {{"--record", "a.replay", "--level", "E01-01", "--validate"}, "--record records a level run"},
        {{"--replay", "a.replay", "--level", "E01-01"}, "--replay takes the level"},
        {{"--replay", "a.replay", "--vehicle", "2"}, "--replay takes the level"},
        {{"--replay", "a.replay", "--seed", "2"}, "--replay takes the level"},
        {{"--replay", "a.replay", "--autopilot"}, "--replay takes the level"},
        {{"--replay", "a.replay", "--record", "b.replay"}, "--replay takes the level"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row keeps the message of one row from satisfying the next.
        std::string error;
        // The first argument labels a failing row, so every row needs at least one argument.
        EXPECT_FALSE(AppOptions::Parse(c.args, error)) << c.args.front();
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

TEST(AppOptionsTest, HelpListsTheOptions) {
    const std::string help = AppOptions::HelpText();
    // Besides the options, the list holds words of the input script language, so the help has to
    // explain the script commands as well.
    for (const char* option : {"--fullscreen", "--windowed", "--lang", "--data-dir", "--seed", "--validate",
                               "--headless", "--level", "--vehicle", "--autopilot", "--max-seconds", "--sandbox",
                               "--input-script", "--artefacts", "--record", "--replay", "--levels-doc", "wait scene", "screenshot", "hold F"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Tamberlo
