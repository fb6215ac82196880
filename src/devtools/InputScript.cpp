// Input scripts: plain text, one step per line; '#' starts a comment (outside quotes), blank lines
// are skipped. Each line is
//
//     [WHEN] ACTION ARGUMENTS...
//
// Steps run strictly in order: a step starts once the step before it is done and its WHEN has come.
//     frame N      at frame N of the run (the first frame is 1)
//     time S       once the game clock has reached S seconds (it stops while the game is frozen)
//     real S       once S real seconds have passed since the run began
//     after S      S real seconds after the step before it was done
//     (nothing)    straight after the step before it, in the same frame when it can
// Actions. A TARGET is a point "X Y" in 1920 x 1080 canvas units (origin top-left, y down; the
// 16:9 layout is centred on the screen, as the interface is) or the name of an active interface
// element, tapped at its middle. A NAME is an object's name or the end of its path
// ("CoinCounter/CoinsValue"); names with spaces go in double quotes.
//     tap TARGET                  a finger down, and up again on the next frame
//     hold F TARGET               finger F (0..9) down, kept down until lifted
//     lift F                      finger F up where it is
//     keydown KEY / keyup KEY     a key down or up by its SDL name ("Right", "Space", "Escape", "F3")
//     key KEY                     a key down, and up again on the next frame
//     screenshot FILE.png         the last finished frame, relative to --artefacts DIR (else the
//                                 working folder)
//     wait scene NAME [T]         until the scene is active and no fade runs (T: timeout, real
//                                 seconds, default 30)
//     wait object NAME [T]        until an object of that name is active
//     wait gone NAME [T]          until no object of that name is active
//     wait frames N / wait seconds S
//     check NAME                  logs "check NAME: active|inactive|missing [text="..."]"
//     quit                        ends the run
// A script that cannot be parsed is refused as a whole with "file:line: message"; a wait that times
// out or a target that is not there at run time ends the run as a failure.
#include "devtools/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace Tamberlo {

namespace {

struct Tokens {
    std::vector<std::string> words;
    std::string error;
};

Tokens Split(std::string_view line) {
    Tokens out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                out.error = "a quoted name is not closed";
                return out;
            }
            out.words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#')
                ++end;
            out.words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseWhole(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

SDL_Keycode KeyFromName(const std::string& name) {
    // SDL's name table also answers for single characters ("a"), and needs no initialised video.
    return SDL_GetKeyFromName(name.c_str());
}

class LineParser {
public:
    LineParser(std::vector<std::string> words, InputScriptStep& step) : words_(std::move(words)), step_(step) {}

    // An empty string when the line is good, else what is wrong with it.
    std::string Parse() {
        if (std::string error = ParseTiming(); !error.empty()) return error;
        if (at_ >= words_.size()) return "a time needs an action after it";
        const std::string action = words_[at_++];
        std::string error;
        if (action == "tap") {
            step_.action = InputScriptAction::Tap;
            error = ParseTarget("tap");
        } else if (action == "hold") {
            step_.action = InputScriptAction::Hold;
            error = ParseFinger("hold");
            if (error.empty()) error = ParseTarget("hold F");
        } else if (action == "lift") {
            step_.action = InputScriptAction::Lift;
            error = ParseFinger("lift");
        } else if (action == "keydown" || action == "keyup" || action == "key") {
            step_.action = action == "keydown" ? InputScriptAction::KeyDown
                           : action == "keyup" ? InputScriptAction::KeyUp
                                               : InputScriptAction::Key;
            error = ParseKey(action);
        } else if (action == "screenshot") {
            step_.action = InputScriptAction::Screenshot;
            error = ParseFile();
        } else if (action == "wait") {
            error = ParseWait();
        } else if (action == "check") {
            step_.action = InputScriptAction::Check;
            error = ParseName("check");
        } else if (action == "quit") {
            step_.action = InputScriptAction::Quit;
        } else {
            return "unknown action '" + action +
                   "' (tap, hold, lift, keydown, keyup, key, screenshot, wait, check, quit)";
        }
        if (!error.empty()) return error;
        if (at_ < words_.size()) return "unexpected '" + words_[at_] + "' after " + ToString(step_.action);
        return {};
    }

private:
    std::string ParseTiming() {
        const std::string& first = words_[0];
        if (first == "frame") {
            int frame = 0;
            if (words_.size() < 2 || !ParseWhole(words_[1], frame) || frame < 1)
                return "frame needs a frame number from 1, got '" + (words_.size() < 2 ? "" : words_[1]) + "'";
            step_.timing = InputScriptTiming::Frame;
            step_.when = frame;
            at_ = 2;
        } else if (first == "time" || first == "real" || first == "after") {
            double seconds = 0.0;
            if (words_.size() < 2 || !ParseNumber(words_[1], seconds) || seconds < 0.0)
                return first + " needs seconds (a number from 0), got '" + (words_.size() < 2 ? "" : words_[1]) + "'";
            step_.timing = first == "time"   ? InputScriptTiming::GameTime
                           : first == "real" ? InputScriptTiming::RealTime
                                             : InputScriptTiming::After;
            step_.when = seconds;
            at_ = 2;
        }
        return {};
    }

    std::string ParseTarget(const std::string& what) {
        const std::size_t left = words_.size() - at_;
        double x = 0.0;
        double y = 0.0;
        if (left >= 2 && ParseNumber(words_[at_], x) && ParseNumber(words_[at_ + 1], y)) {
            at_ += 2;
            if (x < 0.0 || x > 1920.0 || y < 0.0 || y > 1080.0)
                return "point (" + words_[at_ - 2] + ", " + words_[at_ - 1] + ") lies outside the 1920 x 1080 canvas";
            step_.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
            return {};
        }
        if (left == 0) return what + " needs a point (X Y) or an object name";
        double ignored = 0.0;
        if (ParseNumber(words_[at_], ignored)) return what + " needs both X and Y of a point";
        step_.target = words_[at_++];
        return {};
    }

    std::string ParseFinger(const std::string& what) {
        int finger = -1;
        if (at_ >= words_.size() || !ParseWhole(words_[at_], finger) || finger < 0 || finger >= InputScript::kFingers)
            return what + " needs a finger number 0.." + std::to_string(InputScript::kFingers - 1) + ", got '" +
                   (at_ < words_.size() ? words_[at_] : "") + "'";
        ++at_;
        step_.finger = finger;
        return {};
    }

    std::string ParseKey(const std::string& what) {
        if (at_ >= words_.size()) return what + " needs an SDL key name (Right, Left, Space, Escape, F3)";
        step_.target = words_[at_++];
        step_.key = KeyFromName(step_.target);
        if (step_.key == SDLK_UNKNOWN) return "'" + step_.target + "' is not an SDL key name";
        return {};
    }

    std::string ParseFile() {
        if (at_ >= words_.size()) return "screenshot needs a file name";
        step_.target = words_[at_++];
        const std::filesystem::path path(step_.target);
        if (path.extension() != ".png") return "screenshot file '" + step_.target + "' must end in .png";
        return {};
    }

    std::string ParseName(const std::string& what) {
        if (at_ >= words_.size() || words_[at_].empty()) return what + " needs an object name";
        const std::string& name = words_[at_];
        if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
            return "'" + name + "' is not an object name or path";
        step_.target = name;
        ++at_;
        return {};
    }

    std::string ParseTimeout() {
        step_.amount = InputScript::kDefaultTimeoutSeconds;
        if (at_ >= words_.size()) return {};
        double seconds = 0.0;
        if (!ParseNumber(words_[at_], seconds) || seconds <= 0.0)
            return "a wait's timeout must be a positive number of seconds, got '" + words_[at_] + "'";
        step_.amount = seconds;
        ++at_;
        return {};
    }

    std::string ParseWait() {
        if (at_ >= words_.size()) return "wait needs scene, object, gone, frames or seconds";
        const std::string kind = words_[at_++];
        if (kind == "scene" || kind == "object" || kind == "gone") {
            step_.action = kind == "scene"    ? InputScriptAction::WaitScene
                           : kind == "object" ? InputScriptAction::WaitObject
                                              : InputScriptAction::WaitGone;
            if (std::string error = ParseName("wait " + kind); !error.empty()) return error;
            if (kind == "scene" && step_.target.find('/') != std::string::npos)
                return "'" + step_.target + "' is not a scene name";
            return ParseTimeout();
        }
        if (kind == "frames") {
            step_.action = InputScriptAction::WaitFrames;
            int frames = 0;
            if (at_ >= words_.size() || !ParseWhole(words_[at_], frames) || frames < 1)
                return "wait frames needs a whole number from 1, got '" + (at_ < words_.size() ? words_[at_] : "") + "'";
            ++at_;
            step_.amount = frames;
            return {};
        }
        if (kind == "seconds") {
            step_.action = InputScriptAction::WaitSeconds;
            double seconds = 0.0;
            if (at_ >= words_.size() || !ParseNumber(words_[at_], seconds) || seconds <= 0.0)
                return "wait seconds needs a positive number, got '" + (at_ < words_.size() ? words_[at_] : "") + "'";
            ++at_;
            step_.amount = seconds;
            return {};
        }
        return "wait needs scene, object, gone, frames or seconds, got '" + kind + "'";
    }

    std::vector<std::string> words_;
    InputScriptStep& step_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName, std::string& error) {
    InputScript script;
    script.fileName_ = fileName;
    std::set<int> heldFingers;
    std::set<SDL_Keycode> heldKeys;
    int quitLine = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto fail = [&](const std::string& message) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
            return std::nullopt;
        };
        Tokens tokens = Split(line);
        if (!tokens.error.empty()) return fail(tokens.error);
        if (tokens.words.empty()) continue;
        if (quitLine > 0) return fail("nothing runs after the quit on line " + std::to_string(quitLine));

        InputScriptStep step;
        step.line = lineNumber;
        if (std::string message = LineParser(std::move(tokens.words), step).Parse(); !message.empty())
            return fail(message);

        switch (step.action) {
            case InputScriptAction::Hold:
                if (!heldFingers.insert(step.finger).second)
                    return fail("finger " + std::to_string(step.finger) + " is already held");
                break;
            case InputScriptAction::Lift:
                if (heldFingers.erase(step.finger) == 0)
                    return fail("finger " + std::to_string(step.finger) + " is not held");
                break;
            case InputScriptAction::KeyDown:
                if (!heldKeys.insert(step.key).second) return fail("key " + step.target + " is already down");
                break;
            case InputScriptAction::KeyUp:
                if (heldKeys.erase(step.key) == 0) return fail("key " + step.target + " is not down");
                break;
            case InputScriptAction::Key:
                if (heldKeys.count(step.key)) return fail("key " + step.target + " is already down");
                break;
            case InputScriptAction::Quit:
                quitLine = lineNumber;
                break;
            default:
                break;
        }
        script.steps_.push_back(std::move(step));
    }
    if (script.steps_.empty()) {
        error = fileName + ":1: the script has no steps";
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text.str(), path.string(), error);
}

}  // namespace Tamberlo
