/*
 * Sends log lines to one process-wide sink, or to stderr while none is installed. Info, Warning
 * and Error pass through Write, which looks the sink up on each call. LogCapture installs a sink
 * that stores lines in its own vector and puts the earlier sink back on destruction, so nested
 * captures must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Tamberlo::Engine {

namespace {
Log::Sink& CurrentSink() {
    // Built on first use, so logging also works from static initialisers in other files.
    static Log::Sink sink;
    return sink;
}

void WriteToStderr(LogLevel level, std::string_view text) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s: %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& sink = CurrentSink();
    if (sink) {
        sink(level, text);
    } else {
        WriteToStderr(level, text);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    return "info";
}

LogCapture::LogCapture(bool echo) : echo_(echo) {
    // The sink holds this, so the capture must stay at one address while installed.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (echo_) WriteToStderr(level, text);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace Tamberlo::Engine
