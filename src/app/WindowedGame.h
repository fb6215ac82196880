#pragma once

namespace Tamberlo {

struct AppOptions;

/// The game in a window: the player's data folder, the window with its renderer, input, interface
/// and audio, the content, and the frame loop until the window closes.
class WindowedGame {
public:
    /// Runs until the player quits; returns the process exit status.
    static int Run(const AppOptions& options);
};

}  // namespace Tamberlo
