#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

namespace Tamberlo::Engine {

class Runtime;
class Input;
class SdlRenderBackend;

/// The desktop and mobile front end: one resizable high-density window with an accelerated,
/// vsynced renderer (software when no accelerated one can be had), and the loop that feeds SDL
/// events to Input, runs the runtime's frames with real frame times and presents them.
class SdlApplication {
public:
    /// How the window is opened.
    struct Options {
        std::string title = "Tamberlo";  ///< window title
        int width = 1280;                ///< window width, window coordinates
        int height = 720;                ///< window height, window coordinates
        bool fullscreen = false;         ///< start on the whole desktop
        bool vsync = true;               ///< wait for the display between frames
        std::string
            videoDriver;  ///< SDL video driver to use ("x11", "offscreen", "dummy"); empty: SDL's choice
    };

    /// Options from a command line: "--fullscreen" and "--windowed" (the last one wins); other
    /// arguments are left to their own readers.
    static Options OptionsFromArguments(int argc, const char* const* argv);

    /// An application that opens its window with options (nothing happens before Open).
    explicit SdlApplication(Options options);
    SdlApplication() : SdlApplication(Options{}) {}
    /// Closes the window (and detaches from the runtime) if still open.
    ~SdlApplication();
    SdlApplication(const SdlApplication&) = delete;
    SdlApplication& operator=(const SdlApplication&) = delete;

    /// Starts SDL video (and game controllers when available), opens the window and the renderer.
    /// False, with lastError() set and an error logged, when there is no display or no renderer.
    bool Open();
    /// Detaches, frees the renderer and the window, and stops what Open started.
    void Close();
    /// True between a successful Open and Close.
    bool isOpen() const { return renderer_ != nullptr; }
    /// Why Open failed.
    const std::string& lastError() const { return lastError_; }

    /// Draws the runtime's frames into this window and feeds its Input from now on. Either may be
    /// destroyed first: a runtime going away detaches itself.
    void Attach(Runtime& runtime);
    /// Gives the runtime back its headless back end.
    void Detach();
    /// The runtime drawn into this window, null when none.
    Runtime* attachedRuntime() const { return attached_; }
    /// Opens if needed, then loops RunFrame until a quit; detaches at the end. Returns 0 after a
    /// quit, 1 when the window could not be opened.
    int Run(Runtime& runtime);
    /// One pass of the loop: the previous pass's frame is shown, then events, then one runtime frame
    /// of the real time since the last pass is drawn into the window's back buffer, where it waits
    /// for the next pass (so Screenshot can read it). Attaches the runtime if needed. False once a
    /// quit was requested (the frame is then not run, and the last one drawn is still readable).
    bool RunFrame(Runtime& runtime);
    /// Ends Run after the current pass.
    void RequestQuit() { quitRequested_ = true; }
    /// True after SDL_QUIT or RequestQuit.
    bool quitRequested() const { return quitRequested_; }

    /// Saves the frame drawn by the last RunFrame as a PNG file; false (with an error logged) when
    /// it cannot, or when no drawn frame is waiting to be shown.
    bool Screenshot(const std::string& path);
    /// Shows the frame drawn by the last RunFrame now rather than at the start of the next pass.
    void Present();
    /// True while a drawn frame waits to be shown.
    bool framePending() const { return framePending_; }

    /// Switches between a window and the whole desktop (F11 does the same).
    void SetFullscreen(bool fullscreen);
    /// True while on the whole desktop.
    bool fullscreen() const;

    /// Called when the window loses focus or is minimised (once per loss); the game pauses there.
    std::function<void()> onFocusLost;

    /// The window, null while closed.
    SDL_Window* window() const { return window_; }
    /// The renderer, null while closed.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The renderer and vsync mode chosen, as logged at Open ("opengl, adaptive vsync").
    const std::string& rendererDescription() const { return rendererDescription_; }
    /// Times the cached textures were remade after SDL reported lost targets or a device reset.
    int deviceResets() const { return deviceResets_; }
    /// Game controllers open now.
    int gamepadCount() const { return static_cast<int>(controllers_.size()); }

private:
    bool CreateRenderer();
    void HandleEvent(const SDL_Event& event, Input* input);
    void LoseFocus(Input* input);
    void Fail(std::string message);

    Options options_;
    std::uint32_t subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    Runtime* attached_ = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::string lastError_;
    std::string rendererDescription_;
    std::uint64_t lastCounter_ = 0;
    bool quitRequested_ = false;
    bool focused_ = true;
    bool framePending_ = false;
    int deviceResets_ = 0;
    int windowedWidth_ = 0;   // the window's size to come back to from full screen, points
    int windowedHeight_ = 0;
};

}  // namespace Tamberlo::Engine
