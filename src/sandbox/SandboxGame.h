#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tamberlo::Engine {
class AsyncOperation;
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct AppOptions;

/// The free-drive sandbox: the game's content with "SandboxScene" in place of the menu and the levels,
/// in a window or in a runtime without one. Nothing it does reaches the player's stored progress.
class SandboxGame {
public:
    /// Opens the window and runs the sandbox until it closes (Esc quits); returns the process exit
    /// status. Takes the first vehicle from options.vehicle (an index) and the episode from options.level
    /// ("E02-05" or "E02"); honours the asset folder, language, seed, frame limit and screenshot options.
    static int Run(const AppOptions& options);
    /// Installs the game's content into runtime and registers "SandboxScene" to start with the given
    /// vehicle and episode; returns the content's problems ("file:line:column: message").
    static std::vector<std::string> Install(Engine::Runtime& runtime, const std::filesystem::path& assetDir,
                                            const AppOptions& options);
    /// Asks for "SandboxScene"; the scene is loaded at the end of the next frame and should then be made
    /// the active scene.
    static std::shared_ptr<Engine::AsyncOperation> Load(Engine::Runtime& runtime);
};

}  // namespace Tamberlo
