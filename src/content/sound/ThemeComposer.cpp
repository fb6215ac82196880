/*
 * Composes a looping piece of music from notes synthesised in code. AddLine splits a text line
 * into tokens and passes each pitch to AddNote, which gets the sound from Rendered and mixes it
 * into loop_, wrapping past the end to the start. Rendered synthesises a sound once per
 * instrument, pitch and gate and keeps it in cache_; tuned instruments are built on Additive,
 * drums on Kick and NoiseHit. Finish comes last and sets the level of the whole mix, so note gains
 * only matter relative to each other.
 */
#include "content/sound/ThemeComposer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <string>

#include "content/sound/Biquad.h"
#include "engine/audio/Adsr.h"
#include "engine/audio/Synth.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Random.h"

namespace Tamberlo {

namespace {

using Buffer = std::vector<float>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = Engine::Synth::kSampleRate;
// Lies a little under half the sample rate, the highest frequency samples can represent; partials
// from here up are left out because they would fold back as false lower tones.
constexpr double kHighestPartialHz = 0.45 * kRate;

int FramesOf(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Note 69 is 440 Hz and twelve steps double the frequency: 81 gives 880 Hz, 60 about 261.6 Hz.
double MidiHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Partial {
    double ratio;
    double amplitude;
    double tau;  ///< seconds for the partial to fall to 1/e; 0 holds it
};

// Sums partials of hz under an envelope; a vibrato of depth (fraction of the pitch) starts after
// vibratoDelay seconds. Each partial turns its own phasor and decays by a constant factor per
// sample, which keeps start-up synthesis to a few multiplications per partial and sample; with a
// vibrato the partials must be whole multiples of hz and follow the fundamental's phase.
Buffer Additive(double hz, int frames, const std::vector<Partial>& partials, const Engine::Adsr& envelope,
                float gateSeconds, double vibratoDepth = 0.0, float vibratoDelay = 0.0f) {
    // The phasor starts at angle zero and its imaginary part is the output, so every partial
    // begins at a zero crossing. The vibrato path uses only amplitude, level, decayStep and
    // harmonic.
    struct Voice {
        double cosStep, sinStep;  ///< rotation per sample
        double re = 1.0, im = 0.0;
        double amplitude;
        double decayStep;  ///< factor per sample
        double level = 1.0;
        int harmonic;  ///< whole multiple of hz, for the vibrato path
    };
    std::vector<Voice> voices;
    for (const Partial& p : partials) {
        if (hz * p.ratio >= kHighestPartialHz)
            continue;
        const double w = kTwoPi * hz * p.ratio / kRate;
        // After tau * kRate samples the repeated factor has multiplied up to 1/e. A tau of 0 would
        // divide by zero, so it is mapped to a factor of 1, which holds the level.
        voices.push_back({std::cos(w), std::sin(w), 1.0, 0.0, p.amplitude,
                          p.tau > 0.0 ? std::exp(-1.0 / (p.tau * kRate)) : 1.0, 1.0,
                          static_cast<int>(std::lround(p.ratio))});
    }
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        double sum = 0.0;
        // The recurrence only climbs, so the partials must also be listed in ascending order:
        // going from harmonic 3 to 5 runs the inner loop twice, through sin 4x to sin 5x. A lower
        // harmonic after a higher one would get the higher one's value.
        if (vibratoDepth > 0.0) {
            // sin(k x) by the recurrence sin(k x) = 2 cos(x) sin((k-1) x) - sin((k-2) x).
            const double c = std::cos(kTwoPi * phase);
            double previous = 0.0;
            double current = std::sin(kTwoPi * phase);
            int k = 1;
            for (Voice& v : voices) {
                while (k < v.harmonic) {
                    const double next = 2.0 * c * current - previous;
                    previous = current;
                    current = next;
                    ++k;
                }
                sum += v.amplitude * v.level * current;
                v.level *= v.decayStep;
            }
            double rate = hz;
            if (t > vibratoDelay) {
                // The depth grows over 0.1 s, so the pitch doesn't jump when the vibrato sets in.
                // At full depth 0.004 a 440 Hz note swings between about 438.2 and 441.8 Hz.
                const double depth = vibratoDepth * std::min(1.0, (t - vibratoDelay) / 0.1);
                rate *= 1.0 + depth * std::sin(kTwoPi * 5.5 * (t - vibratoDelay));
            }
            phase += rate / kRate;
            // Phase counts turns and is kept in 0..1. Dropping whole turns is inaudible only
            // because the partials are whole multiples; a ratio such as 3.93 would click here.
            phase -= std::floor(phase);
        } else {
            for (Voice& v : voices) {
                sum += v.amplitude * v.level * v.im;
                // The new real part waits in a local because the imaginary part still needs the
                // old one.
                const double re = v.re * v.cosStep - v.im * v.sinStep;
                v.im = v.re * v.sinStep + v.im * v.cosStep;
                v.re = re;
                v.level *= v.decayStep;
            }
            // Rounding would slowly change the phasors' length; pull them back to the unit circle.
            if ((i & 1023) == 1023)
                for (Voice& v : voices) {
                    const double norm = std::sqrt(v.re * v.re + v.im * v.im);
                    v.re /= norm;
                    v.im /= norm;
                }
        }
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(sum * envelope.LevelAt(static_cast<float>(t), gateSeconds));
    }
    return out;
}

// The gate is capped at 0.9 s, when the fundamental has decayed to about 0.14 of its start, so
// long notes cost no extra frames. The 3.93 ratio is possible because no vibrato is used.
Buffer Marimba(double hz, float gate) {
    const Engine::Adsr env{0.002f, 0.0f, 1.0f, 0.08f};
    const float length = std::min(gate, 0.9f);
    return Additive(hz, FramesOf(length + env.release),
                    {{1.0, 1.0, 0.45}, {3.93, 0.22, 0.05}, {2.0, 0.08, 0.2}}, env, length);
}

// Uses Additive's vibrato path, hence whole ratios in ascending order. Vibrato starts 0.18 s into
// the note, so with the 0.08 s release a gate of 0.1 s or less ends before it is heard.
Buffer Lead(double hz, float gate) {
    const Engine::Adsr env{0.012f, 0.12f, 0.75f, 0.08f};
    return Additive(hz, FramesOf(gate + env.release),
                    {{1.0, 1.0, 0.0}, {2.0, 0.16, 0.0}, {3.0, 0.28, 0.0}, {5.0, 0.09, 0.0}, {7.0, 0.03, 0.0}},
                    env, gate, 0.004, 0.18f);
}

// The fundamental holds while the upper partials die away, higher ones faster, so a note starts
// bright and grows duller.
Buffer Bass(double hz, float gate) {
    const Engine::Adsr env{0.004f, 0.18f, 0.6f, 0.05f};
    return Additive(hz, FramesOf(gate + env.release),
                    {{1.0, 1.0, 0.0}, {2.0, 0.45, 0.3}, {3.0, 0.18, 0.15}, {4.0, 0.07, 0.1}}, env, gate);
}

// The outer voices lie 0.4 % off the middle one: at 220 Hz that is 0.88 Hz, slightly less than one
// beat per second.
Buffer Pad(double hz, float gate) {
    const Engine::Adsr env{0.12f, 0.2f, 0.8f, 0.25f};
    // Three slightly detuned voices beat slowly against each other: warmth without movement.
    Buffer out =
        Additive(hz, FramesOf(gate + env.release),
                 {{1.0, 1.0, 0.0}, {1.004, 0.8, 0.0}, {0.996, 0.8, 0.0}, {2.0, 0.2, 0.0}, {3.0, 0.08, 0.0}},
                 env, gate);
    Engine::Synth::LowPass(out, 1800.0f);
    return out;
}

Buffer Pluck(double hz, float gate) {
    const Engine::Adsr env{0.003f, 0.0f, 1.0f, 0.04f};
    const float length = std::min(gate, 0.22f);
    return Additive(hz, FramesOf(length + env.release),
                    {{1.0, 1.0, 0.09}, {2.0, 0.5, 0.06}, {3.0, 0.25, 0.04}, {4.0, 0.12, 0.03}}, env, length);
}

// The pitch drops from 120 Hz towards 48 Hz and is near 74.5 Hz after 0.03 s. Phase is summed
// sample by sample because multiplying a changing frequency by t would bend the sweep. The last
// 200 frames fade out to avoid a click.
Buffer Kick() {
    const int frames = FramesOf(0.35);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        const double hz = 48.0 + 72.0 * std::exp(-t / 0.03);
        const double level =
            std::min(1.0, t / 0.001) * std::exp(-t / 0.11) * std::min(1.0, (frames - i) / 200.0);
        out[static_cast<std::size_t>(i)] = static_cast<float>(level * std::sin(kTwoPi * phase));
        phase += hz / kRate;
    }
    return out;
}

// The fixed seed makes each hit identical on every run, and the filter comes by value, so the
// caller's Biquad is not advanced. tau shapes only the noise; the tone has its own 0.05 s decay,
// and a toneLevel of 0 leaves pure noise.
Buffer NoiseHit(std::uint64_t seed, double seconds, double tau, Biquad filter, double toneHz,
                double toneLevel) {
    const int frames = FramesOf(seconds);
    Buffer out(static_cast<std::size_t>(frames), 0.0f);
    Engine::Random random(seed);
    for (int i = 0; i < frames; ++i) {
        const double t = i / kRate;
        const double level = std::min(1.0, t / 0.001) * std::min(1.0, (frames - i) / 200.0);
        const double noise = filter.Process(random.Range(-1.0f, 1.0f)) * std::exp(-t / tau);
        const double tone = toneLevel * std::sin(kTwoPi * toneHz * t) * std::exp(-t / 0.05);
        out[static_cast<std::size_t>(i)] = static_cast<float>(level * (noise + tone));
    }
    return out;
}

Buffer Snare() {
    Biquad band;
    band.SetBandPass(2000.0f, 0.7f);
    return NoiseHit(7001, 0.22, 0.06, band, 190.0, 0.5);
}

Buffer HiHat() {
    Biquad high;
    high.SetHighPass(7000.0f, 0.7f);
    return NoiseHit(7002, 0.08, 0.018, high, 0.0, 0.0);
}

// Rendered shares one sound per drum across all pitches and lengths, and AddNote skips the length
// check. An instrument whose sound depends on midi or gate must stay out of this list, or its
// first render would serve every note.
bool IsDrum(ThemeInstrument instrument) {
    return instrument == ThemeInstrument::KICK || instrument == ThemeInstrument::SNARE ||
           instrument == ThemeInstrument::HIHAT;
}

}  // namespace

// Both factors must be positive so that the loop has at least one frame, which AddNote's modulo
// relies on. They are widened before multiplying so the product is not limited to int.
ThemeComposer::ThemeComposer(int framesPerBeat, int beats) : framesPerBeat_(framesPerBeat), beats_(beats) {
    if (framesPerBeat <= 0)
        throw Engine::ArgumentOutOfRangeError("framesPerBeat");
    if (beats <= 0)
        throw Engine::ArgumentOutOfRangeError("beats");
    loop_.assign(static_cast<std::size_t>(framesPerBeat) * static_cast<std::size_t>(beats), 0.0f);
}

// The gate is keyed in whole frames, so equal lengths match exactly. The reference points into
// cache_ and ends when the rvalue Finish clears it.
const std::vector<float>& ThemeComposer::Rendered(ThemeInstrument instrument, int midi, int gateFrames) {
    const auto key =
        std::make_tuple(instrument, IsDrum(instrument) ? 0 : midi, IsDrum(instrument) ? 0 : gateFrames);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    const double hz = MidiHz(midi);
    const float gate = static_cast<float>(gateFrames / kRate);
    Buffer note;
    switch (instrument) {
        case ThemeInstrument::MARIMBA:
            note = Marimba(hz, gate);
            break;
        case ThemeInstrument::LEAD:
            note = Lead(hz, gate);
            break;
        case ThemeInstrument::BASS:
            note = Bass(hz, gate);
            break;
        case ThemeInstrument::PAD:
            note = Pad(hz, gate);
            break;
        case ThemeInstrument::PLUCK:
            note = Pluck(hz, gate);
            break;
        case ThemeInstrument::KICK:
            note = Kick();
            break;
        case ThemeInstrument::SNARE:
            note = Snare();
            break;
        case ThemeInstrument::HIHAT:
            note = HiHat();
            break;
        default:
            throw Engine::ArgumentOutOfRangeError("instrument");
    }
    return cache_.emplace(key, std::move(note)).first->second;
}

// Gain is applied while mixing and is not part of the cached sound, so one render serves loud and
// soft notes alike.
void ThemeComposer::AddNote(ThemeInstrument instrument, double beat, double lengthBeats, int midi,
                            float gain) {
    if (!std::isfinite(beat) || beat < 0.0)
        throw Engine::ArgumentOutOfRangeError("beat");
    if (!IsDrum(instrument) && (!std::isfinite(lengthBeats) || lengthBeats <= 0.0))
        throw Engine::ArgumentOutOfRangeError("lengthBeats");
    // Notes are slightly detached, as a player would phrase them.
    const int gateFrames = static_cast<int>(std::lround(lengthBeats * 0.92 * framesPerBeat_));
    const Buffer& note = Rendered(instrument, midi, gateFrames);
    const std::size_t size = loop_.size();
    // A start past the end wraps too. With 100 frames per beat and 4 beats, a 120-frame note at
    // beat 3.5 starts at 350, fills 350..399, then continues in 0..69. A note longer than the loop
    // goes round again and adds to itself.
    std::size_t at = static_cast<std::size_t>(std::llround(beat * framesPerBeat_)) % size;
    std::size_t done = 0;
    while (done < note.size()) {
        const std::size_t run = std::min(note.size() - done, size - at);
        for (std::size_t i = 0; i < run; ++i) loop_[at + i] += gain * note[done + i];
        done += run;
        at = 0;
    }
}

// A length stays in force until the next one, even when set on a rest. From beat 0, "C4:0.5 E4 r:2
// G4" places C4 at 0, E4 at 0.5 and G4 at 3, and returns 5, where a following line can start. If a
// token throws, the notes before it are already in the loop.
double ThemeComposer::AddLine(ThemeInstrument instrument, double beat, std::string_view line, float gain,
                              int transpose) {
    double length = 1.0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size())
            break;
        // For the last token find returns npos, which the minimum turns into the line's end.
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        const std::string_view token = line.substr(pos, end - pos);
        pos = end;
        const std::size_t colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        if (colon != std::string_view::npos) {
            const std::string text(token.substr(colon + 1));
            std::size_t used = 0;
            double value = 0.0;
            try {
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole text must be consumed, so "1.5x" is refused. Empty text needs its own test
            // because used and size are then both 0, and the negated comparison also catches NaN.
            if (used != text.size() || text.empty() || !(value > 0.0))
                throw std::invalid_argument("Unreadable note length in '" + std::string(token) + "'");
            length = value;
        }
        // Drum lines need a valid note name as well, since Midi parses it before AddNote
        // disregards the pitch.
        if (pitch != "r")
            AddNote(instrument, beat, length, Midi(pitch) + transpose, gain);
        beat += length;
    }
    return beat;
}

// Works on a copy, so notes can still be added and the piece finished again.
std::vector<float> ThemeComposer::Finish(float peak) const& {
    std::vector<float> out = loop_;
    Engine::Synth::Normalize(out, peak);
    return out;
}

// Leaves loop_ empty, so the composer is spent: AddNote needs a loop with frames in it.
std::vector<float> ThemeComposer::Finish(float peak) && {
    // The loop is handed over rather than copied, and the notes are let go first: composing a
    // theme otherwise holds three buffers of its length at its end.
    cache_.clear();
    std::vector<float> out = std::move(loop_);
    loop_.clear();
    Engine::Synth::Normalize(out, peak);
    return out;
}

// Counts from C, with C4 as 60: "A4" is 12 * 5 + 9 = 69 and "Bb3" is 12 * 4 + 11 - 1 = 58.
// Accidentals may cross the octave, so "Cb4" gives 59, the same as "B3".
int ThemeComposer::Midi(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const auto fail = [name]() {
        return std::invalid_argument("Not a note name: '" + std::string(name) + "'");
    };
    // The length test comes first so that name[0] and the later read of name[1] exist.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw fail();
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one character, the octave digit, must remain. For "C#" the position is already at
    // the end, and the first comparison fails before the digit is read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8')
        throw fail();
    const int octave = name[pos] - '0';
    return 12 * (octave + 1) + semitone;
}

}  // namespace Tamberlo
