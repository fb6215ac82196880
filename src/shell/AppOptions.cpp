/*
 * Turns the argument list into one options record, or into an error message and no record. A
 * single pass reads the arguments from left to right, taking a following value where an option
 * needs one and stopping at the first bad one. Checks between options come after the pass, so the
 * order in which options are typed does not affect them. Their own order does matter: the replay
 * check may change the mode that later checks look at. The help text is separate and has to be
 * kept in step with the parser by hand.
 */
#include "shell/AppOptions.h"

#include <charconv>
#include <cmath>

namespace Tamberlo {

namespace {

// Accepts plain decimal digits only. std::from_chars takes no leading space or plus sign, and no
// minus sign for an unsigned type, and it reports a number too large for 64 bits as an error. The
// ptr == end test refuses trailing text: "12x" fails although 12 has by then been written to out,
// so out means nothing after a failure.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Works as ParseUnsigned does, but a leading minus sign is accepted. Callers that need a positive
// or non-negative number must test the range themselves.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// std::from_chars also reads "inf" and "nan" as floats, hence the finite test. Without it a NaN
// would pass the caller's s <= 0 check, since every ordered comparison with NaN is false.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

// The arguments must come without the program's name: reading starts at index 0, and a word that
// is no known option is refused. The error text is written only on failure and is otherwise left
// as the caller passed it.
std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    // Fetches the argument after the option and moves i onto it, so the loop's own increment then
    // steps past the value. With "--frames" as the last argument there is nothing to fetch and the
    // parse fails. The value is not examined: in "--lang --stats" the language becomes "--stats"
    // and the overlay stays off. The pointer refers into args and stays valid throughout the
    // parse.
    auto value = [&](std::size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help, validate and headless share one field, so the last of them on the command line
            // wins.
            options.mode = Mode::Help;
        } else if (arg == "--validate") {
            options.mode = Mode::Validate;
        } else if (arg == "--headless") {
            options.mode = Mode::Headless;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--windowed") {
            // The default is already windowed; this matters after an earlier --fullscreen, as the
            // later of the two wins.
            options.fullscreen = false;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--sandbox") {
            options.sandbox = true;
        } else if (arg == "--input-script") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            // An empty value is refused because the checks after the loop use emptiness to tell
            // whether the option was given.
            if (v->empty()) {
                error = "option --input-script needs a file";
                return std::nullopt;
            }
            options.inputScript = *v;
        } else if (arg == "--artefacts") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "option --artefacts needs a folder";
                return std::nullopt;
            }
            options.artefactDir = *v;
        } else if (arg == "--levels-doc") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "option --levels-doc needs a file";
                return std::nullopt;
            }
            options.levelsDoc = *v;
        } else if (arg == "--record" || arg == "--replay") {
            // One branch serves both options, so the messages are built from arg. It still names
            // the option after value() has moved i, because it refers to the element and not to
            // the index.
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "option " + arg + " needs a file";
                return std::nullopt;
            }
            (arg == "--record" ? options.record : options.replay) = *v;
        } else if (arg == "--lang") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            // An empty value is accepted and stored, which equals leaving the option out. The same
            // goes for --assets, --level and --screenshot.
            options.language = *v;
        } else if (arg == "--data-dir") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "option --data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (arg == "--assets") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            options.assetDir = *v;
        } else if (arg == "--level") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            options.level = *v;
        } else if (arg == "--screenshot") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            options.screenshot = *v;
        } else if (arg == "--frames") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            // Parses straight into the options, which is harmless on failure because the whole
            // record is then dropped. Zero is refused since that value stands for running until
            // closed.
            if (!ParseInt(*v, options.quitAfterFrames) || options.quitAfterFrames <= 0) {
                error = "option --frames needs a positive whole number, got '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            if (!ParseUnsigned(*v, options.seed)) {
                error = "option --seed needs a whole number, got '" + *v + "'";
                return std::nullopt;
            }
            // The default seed is 1, so the number alone could not tell "--seed 1" from no seed at
            // all; the replay check needs to know.
            options.seedGiven = true;
        } else if (arg == "--vehicle") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            int n = 0;
            // Index 0 is valid, unlike a frame count of 0. The upper limit is not checked here, as
            // the number of vehicles is not known to the parser.
            if (!ParseInt(*v, n) || n < 0) {
                error = "option --vehicle needs a vehicle index, got '" + *v + "'";
                return std::nullopt;
            }
            options.vehicle = n;
        } else if (arg == "--max-seconds") {
            const auto* v = value(i, arg);
            if (!v) return std::nullopt;
            float s = 0.0f;
            if (!ParseFloat(*v, s) || s <= 0.0f) {
                error = "option --max-seconds needs a positive number, got '" + *v + "'";
                return std::nullopt;
            }
            options.maxSeconds = s;
        } else {
            error = "unknown option '" + arg + "' (see --help)";
            return std::nullopt;
        }
    }
    // Runs before a replay is switched to headless, so the mode seen here is the one asked for on
    // the command line.
    if (!options.inputScript.empty() && (options.mode == Mode::Headless || options.mode == Mode::Validate)) {
        error = "--input-script plays into the window; it does not go with --headless or --validate";
        return std::nullopt;
    }
    if (!options.replay.empty()) {
        // The file says what to play; anything else would make the replay differ from the run.
        if (!options.record.empty() || !options.level.empty() || options.vehicle || options.seedGiven ||
            options.autopilot || !options.inputScript.empty() || options.sandbox || options.mode == Mode::Validate) {
            error = "--replay takes the level, vehicle, seed and input from its file; it goes with no other of these";
            return std::nullopt;
        }
        // A replay has no window, so the default mode becomes headless. Help is left alone, which
        // lets --help win over --replay.
        if (options.mode == Mode::Play) options.mode = Mode::Headless;
    }
    if (!options.record.empty() && (options.mode == Mode::Validate || options.sandbox)) {
        error = "--record records a level run; it does not go with --validate or --sandbox";
        return std::nullopt;
    }
    // Sandbox and validate have been refused already, so this message reaches only those who
    // forgot the level.
    if (!options.record.empty() && options.level.empty()) {
        error = "--record needs --level, e.g. --level E01-05";
        return std::nullopt;
    }
    // A replay is exempt because its level comes from the file: "--headless --replay run.txt"
    // passes, "--headless" alone does not.
    if (options.mode == Mode::Headless && options.level.empty() && options.replay.empty()) {
        error = "--headless needs --level, e.g. --level E01-05";
        return std::nullopt;
    }
    return options;
}

// The adjacent literals join into a single string, so each printed line needs its own line break
// at the end. Defaults and key names are written out as text here and do not follow changes made
// elsewhere.
std::string AppOptions::HelpText() {
    return "usage: tamberlo [options]\n"
           "\n"
           "Starts the game in a window.\n"
           "\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --windowed            start in a window (the default)\n"
           "  --lang CODE           language: en es fr de pt it\n"
           "  --data-dir DIR        where progress is kept (default: $TAMBERLO_DATA_DIR, else the\n"
           "                        per-user data folder)\n"
           "  --seed N              seed of the random generator\n"
           "  --stats               show the level statistics overlay (F3 toggles)\n"
           "  --assets DIR          read the game data from DIR instead of the built-in folder\n"
           "  --level E01-05        go straight to a level (also with --headless)\n"
           "  --frames N            quit after N frames\n"
           "  --screenshot FILE     save the window as a PNG when quitting\n"
           "  --sandbox             free driving in the sandbox scene instead of the menu\n"
           "  --artefacts DIR       folder for the relative screenshot paths of an input script\n"
           "  --input-script FILE   play timed input from FILE into the window, then go on as usual.\n"
           "                        One step per line, '#' comments, names with spaces in \"quotes\":\n"
           "                          [frame N | time S | real S | after S] ACTION ...\n"
           "                        (frame number; game seconds; real seconds since start; real seconds\n"
           "                        after the step before; none: straight after it). Actions:\n"
           "                          tap X Y | tap NAME      X Y in 1920x1080 canvas units, top-left\n"
           "                          hold F X Y | hold F NAME, lift F   finger F 0..9\n"
           "                          keydown KEY, keyup KEY, key KEY    SDL key names: Right Space F3\n"
           "                          screenshot FILE.png\n"
           "                          wait scene NAME [T], wait object NAME [T], wait gone NAME [T]\n"
           "                          wait frames N, wait seconds S\n"
           "                          check NAME   logs \"check NAME: active|inactive|missing text=...\"\n"
           "                          quit\n"
           "                        NAME is an object name or the end of its path (Grid/Level02).\n"
           "                        A bad script is refused with file:line: message (exit 2); a wait\n"
           "                        that times out (T real seconds, default 30) ends the run (exit 1).\n"
           "\n"
           "  --validate            check every content file and reference; exit 1 on any problem\n"
           "  --headless --level E01-05 [--vehicle N] [--autopilot] [--max-seconds S]\n"
           "                        play one level without a window and print one JSON line\n"
           "  --record FILE         with --level (in a window or --headless): write the run to FILE,\n"
           "                        its frame lengths and driving-button presses; a window run prints\n"
           "                        the JSON line and quits when the level ends\n"
           "  --replay FILE         play a recorded run back without a window and print its JSON line;\n"
           "                        a bad file is refused with file:line: message (exit 2)\n"
           "  --levels-doc FILE     write a Markdown table of every level to FILE: length, coins placed,\n"
           "                        tasks, and the par time of its solution in tests/solutions\n"
           "  --help                show this text\n";
}

}  // namespace Tamberlo
