// Replay file, plain text, one statement per line; '#' starts a comment, blank lines are skipped.
//
//   tamberlo-replay 1              first line: the format and its version
//   level E01-05                   the level
//   vehicle N                      vehicle index for levels without a delivery task
//   cargo-vehicle N                vehicle index for levels with a delivery task (default: vehicle)
//   seed N                         random seed set when the level is asked for
//   frames COUNT SECONDS           COUNT frames of SECONDS real time each, in order, from the moment
//                                  the level is asked for; SECONDS as a C hexadecimal float (%a) or
//                                  a decimal; frames past the last ones given last 1/60 s
//   play AFTER                     the start popup's play button, after AFTER frames
//   press AFTER BUTTON             a driving button (BACK, FRONT, BOOST) goes down after AFTER frames
//   release AFTER BUTTON           and comes up
//   result JSON                    the line the run printed at its end (kept for reference)
//
// level and seed are required; actions come in the order they happened, AFTER never decreasing.
#include "devtools/ReplayFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Tamberlo {

namespace {

// Length given to every frame beyond the recorded ones.
constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;
// A day of frames at 60 a second: 60 * 60 * 60 * 24 = 5,184,000.
constexpr std::int64_t kMaxFrames = 60LL * 60 * 60 * 24;

// Succeeds only when the number takes up the whole text: for "12x" from_chars stops at the 'x', so
// ptr differs from end. A value too large for T fails through ec, and a leading '+' is refused
// too.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// strtof reads both the hexadecimal form ToText writes and plain decimals. It also accepts "inf"
// and "nan", hence the isfinite test, and it reports overflow only through errno, which must be
// cleared first.
bool ParseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0f;
}

// Compares with the names ToString gives, so what ToText writes for a button is what is read back
// here.
std::optional<VehicleButtonType> ParseButton(const std::string& text) {
    for (std::int32_t i = 0; i < kVehicleButtonTypeCount; ++i)
        if (ToString(static_cast<VehicleButtonType>(i)) == text) return static_cast<VehicleButtonType>(i);
    return std::nullopt;
}

// The %a form holds the exact binary value, so a frame length survives saving and loading bit for
// bit; a rounded decimal could make the replay drift from the recorded run.
std::string HexFloat(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// Splits at any white space, which includes the '\r' that a Windows line ending leaves at the end
// of a line.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace

// A negative count, or one at or past the end of the list, gets the default length.
float ReplayFile::FrameSeconds(std::int64_t framesDone) const {
    if (framesDone >= 0 && framesDone < static_cast<std::int64_t>(frameSeconds.size()))
        return frameSeconds[static_cast<std::size_t>(framesDone)];
    return kDefaultFrameSeconds;
}

// Writes the statements in a fixed order that Parse accepts. The cargo vehicle is always written,
// even when it equals the vehicle.
std::string ReplayFile::ToText() const {
    std::string text = "tamberlo-replay " + std::to_string(kVersion) + "\n";
    text += "level " + level.ToString() + "\n";
    text += "vehicle " + std::to_string(vehicle) + "\n";
    text += "cargo-vehicle " + std::to_string(cargoVehicle) + "\n";
    text += "seed " + std::to_string(seed) + "\n";
    // Joins runs of equal neighbouring lengths into one statement: lengths a, a, b become "frames
    // 2 a" and "frames 1 b". Only exactly equal floats are joined, so no length changes.
    for (std::size_t i = 0; i < frameSeconds.size();) {
        std::size_t j = i;
        while (j < frameSeconds.size() && frameSeconds[j] == frameSeconds[i]) ++j;
        text += "frames " + std::to_string(j - i) + " " + HexFloat(frameSeconds[i]) + "\n";
        i = j;
    }
    for (const ReplayEvent& event : events) {
        text += ToString(event.kind) + " " + std::to_string(event.afterFrames);
        // A play action has no button, and Parse refuses a third word on its line.
        if (event.kind != ReplayEvent::Kind::Play) text += " " + ToString(event.button);
        text += "\n";
    }
    if (!result.empty()) text += "result " + result + "\n";
    return text;
}

// Binary mode keeps the line ends as written on every platform. The flush comes before the test so
// that an error while writing out buffered text is seen as well.
bool ReplayFile::Save(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToText();
    out.flush();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Reads line by line. The header must be the first statement; the others may come in any order,
// except that actions must not go back in time. A repeated level, seed or vehicle replaces the
// earlier one, while frames and actions are appended.
std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, const std::string& name, std::string& error) {
    ReplayFile file;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool haveHeader = false;
    bool haveLevel = false;
    bool haveSeed = false;
    bool haveCargo = false;
    std::int64_t lastAfter = 0;
    // Captures by reference, so the message carries the line being read at the time of the call.
    auto fail = [&](const std::string& message) {
        error = name + ":" + std::to_string(lineNumber) + ": " + message;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // A line that begins with "result " keeps its '#', since the JSON text may contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos && line.rfind("result ", 0) != 0)
            line.erase(hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (!haveHeader) {
            if (key != "tamberlo-replay") return fail("not a replay file: the first line must be 'tamberlo-replay 1'");
            int version = 0;
            if (words.size() != 2 || !ParseWhole(words[1], version))
                return fail("the first line must be 'tamberlo-replay 1'");
            if (version != kVersion)
                return fail("version " + words[1] + " is not known (this build reads " + std::to_string(kVersion) + ")");
            haveHeader = true;
            continue;
        }
        if (key == "result") {
            // A bare "result" line has no text after the key.
            const std::size_t text = line.find("result") + 7;
            // Skips the six letters and one separator: "result {}" gives "{}", while a bare
            // "result" has length 6, below 7, and gives an empty text.
            file.result = text < line.size() ? line.substr(text) : std::string();
            // Load reads in binary mode, so a '\r' from a Windows line ending is still here.
            while (!file.result.empty() && (file.result.back() == '\r' || file.result.back() == ' '))
                file.result.pop_back();
            continue;
        }
        if (key == "level") {
            if (words.size() != 2) return fail("'level' needs one level like E01-05");
            const auto level = LevelId::Parse(words[1]);
            if (!level) return fail("'" + words[1] + "' is not a level like E01-05");
            file.level = *level;
            haveLevel = true;
        } else if (key == "vehicle" || key == "cargo-vehicle") {
            int index = -1;
            if (words.size() != 2 || !ParseWhole(words[1], index) || index < 0)
                return fail("'" + key + "' needs a vehicle index");
            if (key == "vehicle") {
                file.vehicle = index;
                // The vehicle also serves as cargo vehicle until one is named, whichever line
                // comes first: "vehicle 3" alone sets both to 3, and with "cargo-vehicle 2" before
                // or after it the cargo vehicle is 2.
                if (!haveCargo) file.cargoVehicle = index;
            } else {
                file.cargoVehicle = index;
                haveCargo = true;
            }
        } else if (key == "seed") {
            if (words.size() != 2 || !ParseWhole(words[1], file.seed)) return fail("'seed' needs a whole number");
            haveSeed = true;
        } else if (key == "frames") {
            std::int64_t count = 0;
            float seconds = 0.0f;
            if (words.size() != 3 || !ParseWhole(words[1], count) || count <= 0)
                return fail("'frames' needs a positive count and a length in seconds");
            if (!ParseSeconds(words[2], seconds)) return fail("'" + words[2] + "' is not a frame length in seconds");
            if (static_cast<std::int64_t>(file.frameSeconds.size()) + count > kMaxFrames)
                return fail("more frames than a day of play");
            file.frameSeconds.insert(file.frameSeconds.end(), static_cast<std::size_t>(count), seconds);
        } else if (key == "play" || key == "press" || key == "release") {
            ReplayEvent event;
            event.kind = key == "play" ? ReplayEvent::Kind::Play
                                       : (key == "press" ? ReplayEvent::Kind::Press : ReplayEvent::Kind::Release);
            // Words on the line, keyword included: "play 0" has two, "press 12 FRONT" three.
            const std::size_t expected = event.kind == ReplayEvent::Kind::Play ? 2 : 3;
            if (words.size() != expected)
                return fail(event.kind == ReplayEvent::Kind::Play ? "'play' needs a frame count"
                                                                  : "'" + key + "' needs a frame count and a button");
            if (!ParseWhole(words[1], event.afterFrames) || event.afterFrames < 0)
                return fail("'" + words[1] + "' is not a frame count");
            // Equal frame counts are allowed, as several actions can fall between the same two
            // frames.
            if (event.afterFrames < lastAfter) return fail("actions must come in order: frame " + words[1] +
                                                           " is before " + std::to_string(lastAfter));
            if (expected == 3) {
                const auto button = ParseButton(words[2]);
                if (!button) return fail("'" + words[2] + "' is not a driving button (BACK, FRONT, BOOST)");
                event.button = *button;
            }
            lastAfter = event.afterFrames;
            file.events.push_back(event);
        } else {
            return fail("unknown statement '" + key + "'");
        }
    }
    // With no lines at all the counter is still 0, so it is raised to 1 to give the message a real
    // line.
    if (!haveHeader) {
        lineNumber = std::max(lineNumber, 1);
        return fail("empty file: a replay starts with 'tamberlo-replay 1'");
    }
    // These two faults belong to no single line; the message carries the number of the last line
    // read.
    if (!haveLevel) return fail("no 'level' given");
    if (!haveSeed) return fail("no 'seed' given");
    return file;
}

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ":0: cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), error);
}

}  // namespace Tamberlo
