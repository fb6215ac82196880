#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo::Engine {

/// Severity of a log line.
enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

/// One captured log line.
struct LogLine {
    LogLevel level;     ///< severity
    std::string text;   ///< the message exactly as given
};

/// The engine log: plain lines on stderr ("info: ...", "warning: ...", "error: ...").
/// Tests install a capture to read the lines instead.
class Log {
public:
    /// Receives every line; replaces the stderr writer while installed.
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes an information line.
    static void Info(std::string_view text);
    /// Writes a warning line.
    static void Warning(std::string_view text);
    /// Writes an error line.
    static void Error(std::string_view text);
    /// Writes a line of the given level.
    static void Write(LogLevel level, std::string_view text);

    /// Installs a sink (empty restores stderr); returns the previous one.
    static Sink SetSink(Sink sink);
    /// Lower-case name of a level: "info", "warning", "error".
    static const char* LevelName(LogLevel level);
};

/// Collects every log line while it lives (scoped; nests by restoring the previous sink).
class LogCapture {
public:
    /// Starts capturing; when echo is true the lines still reach stderr.
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line captured so far, in order.
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Lines of one level.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some line of the level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of lines of the level.
    int Count(LogLevel level) const;
    /// Drops what was captured.
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
    bool echo_;
};

}  // namespace Tamberlo::Engine
