/*
 * Checks the text form of a recorded run in both directions: ToText writes the level, vehicles,
 * seed, frame lengths, events and result, and ReplayFile::Parse rebuilds them or fails with a
 * message that names file and line. Exact equality after the round trip matters because a replay
 * is driven by these values. Later tests feed hand-written text to Parse to pin down its defaults
 * and refusals.
 */
#include "devtools/ReplayFile.h"

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

constexpr const char* kHeader = "tamberlo-replay 1\nlevel E02-07\nseed 9\n";

TEST(ReplayFileTest, WrittenTextReadsBackTheSameRun) {
    ReplayFile file;
    file.level = *LevelId::Parse("E03-14");
    file.vehicle = 2;
    file.cargoVehicle = 5;
    // Too large for 32 bits, so a seed narrowed on the way out or in would not compare equal.
    file.seed = 12345678901234ULL;
    // Window frames are irregular and must come back to the bit.
    file.frameSeconds = {1.0f / 60.0f, 1.0f / 60.0f, 0.0171234f, 1.0f / 3.0f, 0.0f, 1.0f / 60.0f};
    // Two presses share frame count 3, so events with equal counts are allowed and must keep their
    // order.
    file.events = {{0, ReplayEvent::Kind::Play, VehicleButtonType::FRONT},
                   {3, ReplayEvent::Kind::Press, VehicleButtonType::FRONT},
                   {3, ReplayEvent::Kind::Press, VehicleButtonType::BOOST},
                   {9, ReplayEvent::Kind::Release, VehicleButtonType::BACK}};
    file.result = "{\"episode\":\"E03\",\"level\":14}";
    std::string error;
    const auto back = ReplayFile::Parse(file.ToText(), "run.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level.ToString(), "E03-14");
    EXPECT_EQ(back->vehicle, 2);
    EXPECT_EQ(back->cargoVehicle, 5);
    EXPECT_EQ(back->seed, file.seed);
    // Compares the floats exactly; a decimal form with too few digits would fail here.
    EXPECT_EQ(back->frameSeconds, file.frameSeconds);
    ASSERT_EQ(back->events.size(), file.events.size());
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        EXPECT_EQ(back->events[i].afterFrames, file.events[i].afterFrames) << i;
        EXPECT_EQ(back->events[i].kind, file.events[i].kind) << i;
        // The button has no meaning for a Play event, so its value after parsing is left open.
        if (file.events[i].kind != ReplayEvent::Kind::Play) {
            EXPECT_EQ(back->events[i].button, file.events[i].button) << i;
        }
    }
    EXPECT_EQ(back->result, file.result);
    EXPECT_EQ(back->ToText(), file.ToText());
}

TEST(ReplayFileTest, FramesPastTheRecordedOnesLastASixtiethAndCargoFollowsVehicle) {
    std::string error;
    // The first statement covers frames 0 and 1. 0x1p-4 is a hexadecimal float, 1/16 or 0.0625,
    // and covers frame 2; frame 3 is the first without a recorded length.
    const auto file = ReplayFile::Parse(std::string(kHeader) + "vehicle 3\nframes 2 0.25 # slow\nframes 1 0x1p-4\n",
                                        "f", error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->cargoVehicle, 3);
    EXPECT_FLOAT_EQ(file->FrameSeconds(0), 0.25f);
    EXPECT_FLOAT_EQ(file->FrameSeconds(1), 0.25f);
    EXPECT_FLOAT_EQ(file->FrameSeconds(2), 0.0625f);
    EXPECT_FLOAT_EQ(file->FrameSeconds(3), 1.0f / 60.0f);
}

TEST(ReplayFileTest, BadFilesNameTheFileAndLine) {
    struct Case {
        std::string text;
        std::string expected;  // start of the message, "name:line: ..."
    };
    // A std::string, because the rows append literals with + and two C strings cannot be added.
    const std::string h = kHeader;
    // Faults within a statement report that statement's line, while a missing level or seed is
    // only known at the end and reports the last line: 2 for a two-line file.
    const Case cases[] = {
        {"", "bad.replay:1: empty file"},
        {"# nothing\n\n", "bad.replay:2: empty file"},
        {"level E01-01\n", "bad.replay:1: not a replay file"},
        {"tamberlo-replay 2\n", "bad.replay:1: version 2 is not known"},
        {"tamberlo-replay one\n", "bad.replay:1: the first line"},
        {"tamberlo-replay 1\nseed 1\n", "bad.replay:2: no 'level' given"},
        {"tamberlo-replay 1\nlevel E01-01\n", "bad.replay:2: no 'seed' given"},
        {"tamberlo-replay 1\nlevel E05-01\n", "bad.replay:2: 'E05-01' is not a level"},
        {h + "seed -4\n", "bad.replay:4: 'seed' needs a whole number"},
        {h + "vehicle -1\n", "bad.replay:4: 'vehicle' needs a vehicle index"},
        {h + "frames 0 0.1\n", "bad.replay:4: 'frames' needs a positive count"},
        {h + "frames 3 fast\n", "bad.replay:4: 'fast' is not a frame length"},
        {h + "frames 3 -0.1\n", "bad.replay:4: '-0.1' is not a frame length"},
        {h + "frames 3 nan\n", "bad.replay:4: 'nan' is not a frame length"},
        {h + "press 5 LEFT\n", "bad.replay:4: 'LEFT' is not a driving button"},
        {h + "press 5\n", "bad.replay:4: 'press' needs a frame count and a button"},
        {h + "release x FRONT\n", "bad.replay:4: 'x' is not a frame count"},
        {h + "play\n", "bad.replay:4: 'play' needs a frame count"},
        {h + "press 9 FRONT\nrelease 4 FRONT\n", "bad.replay:5: actions must come in order"},
        {h + "jump 4\n", "bad.replay:4: unknown statement 'jump'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, "bad.replay", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "text:\n" << c.text << "error: " << error;
    }
}

TEST(ReplayFileTest, MissingFileIsReportedWithItsName) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Load("/nonexistent/run.replay", error));
    EXPECT_EQ(error.rfind("/nonexistent/run.replay:", 0), 0u) << error;
}

}  // namespace
}  // namespace Tamberlo
