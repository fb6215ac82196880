/*
 * Checks how ThemeComposer turns note text and single notes into a loop of samples. Lines and
 * notes are placed on a timeline counted in beats, then Finish mixes them into framesPerBeat times
 * beats samples whose peak is the level it is given. Most tests measure the finished samples, by
 * peak over a range or by zero crossings, and do not compare them with stored audio. The rest pin
 * the note grammar, the beat arithmetic and the arguments that must be refused.
 */
#include "content/sound/ThemeComposer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo {
namespace {

// Covers the half-open range from `from` up to but not including `to`. The caller must keep `to`
// within s.size(), as nothing is checked here.
float PeakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// The number is 12 * (octave + 1) plus the semitone, so F#5 is 12 * 6 + 6 = 78. The octave belongs
// to the letter, not to the sounding pitch: Cb4 is 60 - 1 = 59, though it sounds like B3.
TEST(ThemeComposerTest, ReadsNoteNamesWithTheirOctave) {
    struct Case {
        const char* name;
        int midi;
    };
    const Case cases[] = {{"C4", 60}, {"A4", 69},  {"F#5", 78}, {"Bb3", 58},
                          {"C0", 12}, {"B8", 119}, {"Cb4", 59}};
    for (const Case& c : cases) EXPECT_EQ(ThemeComposer::Midi(c.name), c.midi) << c.name;
    for (const char* bad : {"", "C", "H4", "c4", "C#", "C10", "C#4#", "r"})
        EXPECT_THROW(ThemeComposer::Midi(bad), std::invalid_argument) << bad;
}

// AddLine returns the beat at which the line ends, counted from the loop's start. A token without
// a length takes the one before it: 1 + .5 + .5 + 2 gives 4, and from beat 4, 1.5 + 1.5 gives 7.
TEST(ThemeComposerTest, LineAdvancesByItsLengthsAndCarriesALengthOver) {
    ThemeComposer composer(1000, 16);
    EXPECT_DOUBLE_EQ(composer.AddLine(ThemeInstrument::LEAD, 0.0, "C5:1 D5:.5 E5 r:2", 0.5f), 4.0);
    EXPECT_DOUBLE_EQ(composer.AddLine(ThemeInstrument::LEAD, 4.0, "  G4:1.5   r  ", 0.5f), 7.0);
    EXPECT_DOUBLE_EQ(composer.AddLine(ThemeInstrument::LEAD, 8.0, "", 0.5f), 8.0);
    for (const char* bad : {"C5:x", "C5:0", "C5:-1", "C5:", "C5:1.5.2", "Q5:1", "C5:nan"})
        EXPECT_THROW(composer.AddLine(ThemeInstrument::LEAD, 0.0, bad, 0.5f), std::invalid_argument) << bad;
}

TEST(ThemeComposerTest, RestsAreSilentAndTransposingChangesThePitch) {
    // One note then a long rest; the same line a fifth up crosses zero about 1.5 times as often.
    auto crossings = [](int transpose) {
        ThemeComposer composer(22050, 4);
        composer.AddLine(ThemeInstrument::LEAD, 0.0, "A4:1 r:3", 0.5f, transpose);
        const std::vector<float> s = composer.Finish(0.5f);
        int count = 0;
        // Stops short of frame 22050, where the one-beat note ends, so only the held note is
        // counted.
        for (std::size_t i = 1; i < 20000; ++i)
            if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
                ++count;
        // Beat 1 to 2 is left out because the note's release may still sound there.
        EXPECT_EQ(PeakOf(s, 2 * 22050, 4 * 22050), 0.0f) << "the rest is silent";
        return count;
    };
    const double ratio = static_cast<double>(crossings(7)) / crossings(0);
    EXPECT_NEAR(ratio, std::pow(2.0, 7.0 / 12.0), 0.03);
}

TEST(ThemeComposerTest, SoundRingingPastTheEndFoldsOntoTheStart) {
    ThemeComposer composer(22050, 2);
    // Starts at frame 33075 and ends exactly at the loop's end, 44100, so its release can only be
    // heard wrapped round to frame 0. The silent stretch checked below lies between the end of
    // that release and the note's start.
    composer.AddNote(ThemeInstrument::PAD, 1.5, 0.5, 60, 1.0f);
    const std::vector<float> s = composer.Finish(0.5f);
    ASSERT_EQ(s.size(), 44100u);
    EXPECT_FLOAT_EQ(PeakOf(s, 0, s.size()), 0.5f);
    EXPECT_GT(PeakOf(s, 0, 2000), 0.05f) << "the release carries on at the start";
    EXPECT_EQ(PeakOf(s, 12000, 33000), 0.0f);
}

TEST(ThemeComposerTest, FinishingAComposerThatIsDoneWithGivesTheSameSamples) {
    ThemeComposer composer(22050, 4);
    composer.AddLine(ThemeInstrument::LEAD, 0.0, "E5:1 G5:.5 r:.5 C5", 0.6f);
    composer.AddNote(ThemeInstrument::PAD, 2.5, 1.5, 48, 0.8f);
    // The copying call must come first, since the call on the moved composer may use up its
    // contents.
    const std::vector<float> copied = composer.Finish(0.5f);
    const std::vector<float> moved = std::move(composer).Finish(0.5f);
    ASSERT_EQ(moved.size(), 4u * 22050u);
    EXPECT_EQ(moved, copied);
    EXPECT_FLOAT_EQ(PeakOf(moved, 0, moved.size()), 0.5f);
}

TEST(ThemeComposerTest, RejectsAnEmptyLoopAndNotesOutsideTime) {
    struct Case {
        int framesPerBeat;
        int beats;
        const char* argument;
    };
    for (const Case& c : {Case{0, 4, "framesPerBeat"}, Case{100, 0, "beats"}, Case{-5, 4, "framesPerBeat"}}) {
        try {
            ThemeComposer composer(c.framesPerBeat, c.beats);
            // Reached only if the constructor did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted " << c.framesPerBeat << " x " << c.beats;
        } catch (const Engine::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), c.argument);
        }
    }
    ThemeComposer composer(100, 4);
    EXPECT_THROW(composer.AddNote(ThemeInstrument::BASS, -1.0, 1.0, 40, 1.0f),
                 Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(composer.AddNote(ThemeInstrument::BASS, 0.0, 0.0, 40, 1.0f),
                 Engine::ArgumentOutOfRangeError);
    EXPECT_NO_THROW(composer.AddNote(ThemeInstrument::KICK, 0.0, 0.0, 0, 1.0f))
        << "drums have their own length";
}

}  // namespace
}  // namespace Tamberlo
