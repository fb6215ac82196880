/*
 * Turns two songs written as note strings and chord names into sample loops. Each song gives one
 * composer its melody, section by section, then walks the bars and turns each chord name into
 * bass, chord and drum notes at that bar's beat. Melody calls, chord table and bar loop share a
 * bar numbering from 0, so a change to a section's length has to be carried through all three. The
 * composer is consumed at the end, which scales the finished loop to a peak of 0.5.
 */
#include "content/sound/ThemeScores.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/sound/ThemeComposer.h"

namespace Tamberlo {

namespace {

constexpr int kBeatsPerBar = 4;

struct Chord {
    int root;                    ///< pitch class, 0 is C
    std::vector<int> intervals;  ///< semitones above the root
};

// Splits a name into root and quality: F#m gives the root F#, read as note 18 in octave 0 and
// reduced to pitch class 6, and a minor triad. A quality other than none, m or 7 throws.
Chord ChordNamed(std::string_view name) {
    // The root is read as a note of octave 0, so that the composer's note names serve here too.
    const std::size_t quality = name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1;
    const int root = ThemeComposer::Midi(std::string(name.substr(0, quality)) + "0") % 12;
    const std::string_view rest = name.substr(quality);
    if (rest.empty())
        return {root, {0, 4, 7}};
    if (rest == "m")
        return {root, {0, 3, 7}};
    if (rest == "7")
        return {root, {0, 4, 7, 10}};
    throw std::invalid_argument("Unknown chord '" + std::string(name) + "'");
}

// The lowest note of a pitch class at or above floor.
int Above(int floor, int pitchClass) {
    // Starts from the C at or below floor and adds the pitch class. That can still fall short by
    // less than an octave, so one lift is enough: floor 43 with pitch class 0 gives 36, then 48.
    int note = floor - floor % 12 + pitchClass;
    while (note < floor) note += 12;
    return note;
}

// Lifts each chord note to the floor separately, so the notes stay within floor to floor + 11
// whatever the root, and come in interval order, not by pitch. F major above 60 gives 65, 69, 60.
std::vector<int> Voicing(const Chord& chord, int floor) {
    std::vector<int> notes;
    for (int interval : chord.intervals) notes.push_back(Above(floor, (chord.root + interval) % 12));
    return notes;
}

// Plays a melody and checks that it fills exactly the bars it was written for; a miscounted bar
// would shift everything after it against the chords.
void Melody(ThemeComposer& composer, ThemeInstrument instrument, int firstBar, int bars,
            std::string_view line, float gain, int transpose = 0) {
    const double start = firstBar * kBeatsPerBar;
    const double end = composer.AddLine(instrument, start, line, gain, transpose);
    // The tolerance absorbs rounding in the summed lengths. The bar in the message counts from 1,
    // unlike firstBar.
    if (std::fabs(end - (start + bars * kBeatsPerBar)) > 1e-9)
        throw std::logic_error("A melody from bar " + std::to_string(firstBar + 1) + " lasts " +
                               std::to_string(end - start) + " beats instead of " +
                               std::to_string(bars * kBeatsPerBar));
}

// Six bars, one to a line, heard twice with a different two-bar ending each time.
constexpr std::string_view kMenuA =
    "G4:.5 C5:.5 E5:1 D5:.5 C5:.5 E5:1 "
    "D5:1 B4:.5 G4:.5 D5:1.5 r:.5 "
    "C5:.5 E5:.5 A5:1 G5:.5 E5:.5 C5:1 "
    "F5:1 E5:.5 D5:.5 C5:1.5 r:.5 "
    "G4:.5 C5:.5 E5:1 G5:.5 E5:.5 C6:1 "
    "B5:1 G5:.5 D5:.5 B4:1.5 r:.5 ";
constexpr std::string_view kMenuAEnd =
    "A5:.5 G5:.5 F5:.5 E5:.5 D5:1 F5:1 "
    "E5:.5 D5:.5 B4:.5 D5:.5 G5:2 ";
constexpr std::string_view kMenuB =
    "E5:1.5 C5:.5 A4:1 C5:1 "
    "F5:1.5 E5:.5 C5:2 "
    "G5:1.5 E5:.5 C5:1 E5:1 "
    "D5:3 r:1 "
    "A5:1 G5:.5 E5:.5 C5:1 E5:1 "
    "F5:1 A5:1 C6:1.5 A5:.5 "
    "A5:1 F5:.5 D5:.5 F5:1 A5:1 "
    "G5:1 B5:.5 D6:.5 B5:1 G5:1 ";
constexpr std::string_view kMenuClose =
    "B4:.5 C5:.5 D5:.5 E5:.5 D5:1 B4:1 "
    "C5:2.5 r:1.5 ";
// One chord per bar, eight to a row to match the melody's sections. A table shorter than kBars
// would still compile and leave null pointers at its end.
const char* const kMenuChords[ThemeScores::kBars] = {"C",  "G", "Am", "F", "C",  "G", "F",  "G",   //
                                                     "Am", "F", "C",  "G", "Am", "F", "Dm", "G7",  //
                                                     "C",  "G", "Am", "F", "C",  "G", "G",  "C"};

// Seven bars, one to a line; the eighth comes from kGameAEnd the first time and from kGameClose
// the second.
constexpr std::string_view kGameA =
    "D5:.5 G5:.5 B5:.5 A5:.5 G5:1 D5:1 "
    "F#5:.5 A5:.5 D6:1 A5:.5 F#5:.5 D5:1 "
    "E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1 "
    "G5:1 E5:.5 C5:.5 D5:2 "
    "D5:.5 G5:.5 B5:.5 D6:.5 B5:1 G5:1 "
    "A5:1 F#5:.5 A5:.5 D6:1.5 r:.5 "
    "B5:.5 A5:.5 G5:.5 E5:.5 G5:1 B5:1 ";
constexpr std::string_view kGameAEnd = "C6:1 B5:.5 A5:.5 G5:1 A5:1 ";
constexpr std::string_view kGameB =
    "E6:1.5 D6:.5 C6:1 G5:1 "
    "A5:1.5 F#5:.5 D5:1 A5:1 "
    "B5:1.5 A5:.5 F#5:1 D5:1 "
    "E5:1 G5:1 B5:2 "
    "C6:1 B5:.5 A5:.5 G5:1 E5:1 "
    "F#5:1 G5:.5 A5:.5 D6:2 "
    "B5:1 A5:.5 G5:.5 D5:1 G5:1 "
    "A5:2 F#5:1 r:1 ";
constexpr std::string_view kGameClose = "A5:1 F#5:.5 E5:.5 D5:1 r:1 ";
const char* const kGameChords[ThemeScores::kBars] = {"G", "D", "Em", "C",  "G", "D", "Em", "C",  //
                                                     "C", "D", "Bm", "Em", "C", "D", "G",  "D",  //
                                                     "G", "D", "Em", "C",  "G", "D", "Em", "D"};

}  // namespace

std::vector<float> ThemeScores::MenuTheme() {
    ThemeComposer song(kMenuFramesPerBeat, kBars * kBeatsPerBar);
    // The sections must meet without a gap: 6 + 2 + 8 + 6 + 2 bars make the 24. Melody checks each
    // length, but not that the starts line up.
    Melody(song, ThemeInstrument::MARIMBA, 0, 6, kMenuA, 0.55f);
    Melody(song, ThemeInstrument::MARIMBA, 6, 2, kMenuAEnd, 0.55f);
    Melody(song, ThemeInstrument::MARIMBA, 8, 8, kMenuB, 0.55f);
    Melody(song, ThemeInstrument::MARIMBA, 16, 6, kMenuA, 0.55f);
    Melody(song, ThemeInstrument::MARIMBA, 22, 2, kMenuClose, 0.55f);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = ChordNamed(kMenuChords[bar]);
        const double at = bar * kBeatsPerBar;
        const bool middle = bar >= 8 && bar < 16;
        // Roots land in 43 to 54, so a C chord's bass plays 48, its fifth 55 and its octave 60.
        const int root = Above(43, chord.root);
        const int fifth = root + 7;
        if (middle) {
            song.AddNote(ThemeInstrument::BASS, at, 2.0, root, 0.45f);
            song.AddNote(ThemeInstrument::BASS, at + 2.0, 1.5, fifth, 0.4f);
            song.AddNote(ThemeInstrument::BASS, at + 3.5, 0.5, root + 12, 0.35f);
            for (int note : Voicing(chord, 57)) song.AddNote(ThemeInstrument::PAD, at, 4.0, note, 0.13f);
            // Eight half-beat steps cycle through the chord: a triad starts over after three steps
            // and so shifts against the beat, while the four notes of G7 fit exactly twice.
            const std::vector<int> arpeggio = Voicing(chord, 67);
            for (int step = 0; step < 8; ++step)
                song.AddNote(ThemeInstrument::PLUCK, at + 0.5 * step, 0.5,
                             arpeggio[static_cast<std::size_t>(step) % arpeggio.size()], 0.07f);
        } else {
            song.AddNote(ThemeInstrument::BASS, at, 1.0, root, 0.45f);
            song.AddNote(ThemeInstrument::BASS, at + 1.5, 0.5, root, 0.35f);
            song.AddNote(ThemeInstrument::BASS, at + 2.0, 1.0, fifth, 0.4f);
            song.AddNote(ThemeInstrument::BASS, at + 3.0, 0.5, root + 12, 0.35f);
            song.AddNote(ThemeInstrument::BASS, at + 3.5, 0.5, fifth, 0.35f);
            for (int offbeat = 0; offbeat < 4; ++offbeat)
                for (int note : Voicing(chord, 60))
                    song.AddNote(ThemeInstrument::PLUCK, at + offbeat + 0.5, 0.5, note, 0.1f);
            // The returning melody gets a quiet pad that the first eight bars lack.
            if (bar >= 16)
                for (int note : Voicing(chord, 57)) song.AddNote(ThemeInstrument::PAD, at, 4.0, note, 0.08f);
        }
        song.AddNote(ThemeInstrument::KICK, at, 1.0, 0, 0.5f);
        song.AddNote(ThemeInstrument::KICK, at + 2.0, 1.0, 0, 0.45f);
        song.AddNote(ThemeInstrument::SNARE, at + 1.0, 1.0, 0, middle ? 0.12f : 0.2f);
        song.AddNote(ThemeInstrument::SNARE, at + 3.0, 1.0, 0, middle ? 0.12f : 0.2f);
        for (int eighth = 0; eighth < 8; ++eighth)
            song.AddNote(ThemeInstrument::HIHAT, at + 0.5 * eighth, 0.5, 0, eighth % 2 ? 0.09f : 0.05f);
    }
    // Moving the composer picks the overload that takes the loop out of it.
    return std::move(song).Finish(0.5f);
}

std::vector<float> ThemeScores::GameTheme() {
    ThemeComposer song(kGameFramesPerBeat, kBars * kBeatsPerBar);
    // Written an octave up for readability; played an octave down so the lead sits below the effects.
    constexpr int kDown = -12;
    Melody(song, ThemeInstrument::LEAD, 0, 7, kGameA, 0.5f, kDown);
    Melody(song, ThemeInstrument::LEAD, 7, 1, kGameAEnd, 0.5f, kDown);
    Melody(song, ThemeInstrument::LEAD, 8, 8, kGameB, 0.5f, kDown);
    Melody(song, ThemeInstrument::LEAD, 16, 7, kGameA, 0.5f, kDown);
    Melody(song, ThemeInstrument::LEAD, 23, 1, kGameClose, 0.5f, kDown);

    // Semitones above the root for the eight half-beats of a bar: octave leaps on the third and
    // seventh, and the fifth last, leading into the next bar.
    static constexpr int kPump[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = ChordNamed(kGameChords[bar]);
        const double at = bar * kBeatsPerBar;
        const bool middle = bar >= 8 && bar < 16;
        const int root = Above(40, chord.root);
        for (int eighth = 0; eighth < 8; ++eighth)
            song.AddNote(ThemeInstrument::BASS, at + 0.5 * eighth, 0.5, root + kPump[eighth],
                         eighth % 2 ? 0.32f : 0.42f);
        for (int note : Voicing(chord, 55)) song.AddNote(ThemeInstrument::PAD, at, 4.0, note, 0.1f);
        if (middle)
            for (double stab : {1.5, 3.5})
                for (int note : Voicing(chord, 60))
                    song.AddNote(ThemeInstrument::PLUCK, at + stab, 0.5, note, 0.11f);
        for (int beat = 0; beat < kBeatsPerBar; ++beat)
            song.AddNote(ThemeInstrument::KICK, at + beat, 1.0, 0, 0.5f);
        song.AddNote(ThemeInstrument::SNARE, at + 1.0, 1.0, 0, 0.28f);
        song.AddNote(ThemeInstrument::SNARE, at + 3.0, 1.0, 0, 0.28f);
        const int hats = middle ? 16 : 8;
        for (int hit = 0; hit < hats; ++hit) {
            // The cast keeps the division fractional: with 16 hits the fourth falls at 0.75, which
            // integer division would cut to 0.
            const double where = at + static_cast<double>(hit) * kBeatsPerBar / hats;
            // An exact comparison works because the positions are multiples of a quarter beat,
            // which doubles hold without rounding.
            const bool offbeat = std::fmod(where - at, 1.0) == 0.5;
            song.AddNote(ThemeInstrument::HIHAT, where, 0.25, 0, offbeat ? 0.11f : 0.05f);
        }
    }
    return std::move(song).Finish(0.5f);
}

}  // namespace Tamberlo
