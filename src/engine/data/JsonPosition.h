#pragma once

namespace Tamberlo::Engine {

/// A place in a text file: 1-based line, and 1-based column counted in characters (UTF-8 code points).
struct JsonPosition {
    int line = 1;    ///< line number, from 1
    int column = 1;  ///< column number, from 1; a tab counts as one character

    /// Same line and column.
    bool operator==(const JsonPosition&) const = default;
};

}  // namespace Tamberlo::Engine
