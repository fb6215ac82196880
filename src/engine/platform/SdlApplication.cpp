/*
 * Runs a Runtime in an SDL window, holding the window, renderer, render backend and opened
 * controllers between Open and Close. Run opens the window and repeats RunFrame until a quit. Each
 * RunFrame first shows the frame drawn by the pass before, then handles events, updates the
 * input's screen size, measures the elapsed time and draws the next frame into the back buffer.
 * framePending_ says whether that buffer holds a frame not yet shown; Present and Screenshot both
 * depend on it.
 */
#include "engine/platform/SdlApplication.h"

#include <cairo.h>

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"

namespace Tamberlo::Engine {
namespace {

// Length given to the first frame after opening, when there is no earlier counter reading to
// measure from.
constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
// A minimised window is not shown, and vsync may then stop pacing the loop.
constexpr Uint32 kMinimisedDelayMs = 16;

// These are the names SDL reports for its OpenGL renderers; the swap interval calls in
// CreateRenderer are meant for them alone.
bool IsOpenGl(std::string_view name) {
    return name == "opengl" || name == "opengles2" || name == "opengles";
}

}  // namespace

SdlApplication::Options SdlApplication::OptionsFromArguments(int argc, const char* const* argv) {
    Options options;
    // Starts at 1 to skip the program name. The last matching argument wins, so "--fullscreen
    // --windowed" gives a window; others are ignored.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--fullscreen")
            options.fullscreen = true;
        if (arg == "--windowed")
            options.fullscreen = false;
    }
    return options;
}

SdlApplication::SdlApplication(Options options) : options_(std::move(options)) {}

SdlApplication::~SdlApplication() {
    Close();
}

void SdlApplication::Fail(std::string message) {
    lastError_ = std::move(message);
    Log::Error(lastError_);
}

bool SdlApplication::Open() {
    if (isOpen())
        return true;
    lastError_.clear();
    if (options_.videoDriver.empty()) {
        // Drops a driver forced by an earlier Open, so that SDL chooses by itself or by its
        // environment variable again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    } else {
        // Override priority is needed to win over a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options_.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(std::string("Could not start SDL video: ") + SDL_GetError());
        return false;
    }
    // Records what has been started, so that Close quits just those subsystems.
    subsystems_ = SDL_INIT_VIDEO;
    // The 2D renderer never reads depth or stencil. Without those buffers a software GL driver
    // neither clears nor tests one for every pixel it fills.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Controllers are optional: a failure here is logged, and opening goes on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        subsystems_ |= SDL_INIT_GAMECONTROLLER;
    } else {
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The GL attributes are set before this call because SDL applies them when it creates the
    // window and its context.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    // Remembered even for a full-screen start, so that leaving full screen later has a size to go
    // back to.
    windowedWidth_ = options_.width;
    windowedHeight_ = options_.height;
    if (!window_) {
        // The SDL error is read before Close, whose own SDL calls could replace it.
        Fail(std::string("Could not open the window: ") + SDL_GetError());
        Close();
        return false;
    }
    if (!CreateRenderer()) {
        Close();
        return false;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    quitRequested_ = false;
    framePending_ = false;
    focused_ = true;
    // Zero means "no reading yet" and makes RunFrame use kFirstFrameSeconds; time spent closed is
    // not counted.
    lastCounter_ = 0;
    return true;
}

// Tries an accelerated renderer first, then a software one with render targets, then a software
// one without. On failure it only records the error; Open does the cleaning up.
bool SdlApplication::CreateRenderer() {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (options_.vsync)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (renderer_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        const std::string name = info.name ? info.name : "unknown";
        std::string vsync = "no vsync";
        if (options_.vsync) {
            // The GL renderers have the context current here, so the swap interval applies to them.
            if (IsOpenGl(name) && SDL_GL_SetSwapInterval(-1) == 0) {
                vsync = "adaptive vsync";
            } else {
                // Adaptive vsync, which swaps a late frame at once, was refused or does not apply.
                // OpenGL renderers then get the plain interval of 1; the others keep what the
                // renderer flag achieved.
                if (IsOpenGl(name))
                    SDL_GL_SetSwapInterval(1);
                vsync =
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) ? "vsync" : "no vsync (refused by the driver)";
            }
        }
        rendererDescription_ = name + ", " + vsync;
        Log::Info("Renderer: " + rendererDescription_);
        return true;
    }
    // Copied now because the software attempts below can overwrite SDL's error text.
    const std::string reason = SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Fail("Could not create a renderer (accelerated: " + reason + "; software: " + SDL_GetError() + ")");
        return false;
    }
    rendererDescription_ = "software";
    Log::Info("Renderer: software (no accelerated renderer: " + reason + ")");
    return true;
}

// Takes things down in reverse order of dependence: the runtime lets go of the backend before it
// is destroyed, the backend goes before the renderer it was built on, the renderer before its
// window, and the subsystems last. Each step copes with something absent, so this also serves a
// half-finished Open and repeated calls.
void SdlApplication::Close() {
    Detach();
    backend_.reset();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    framePending_ = false;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (subsystems_ & SDL_INIT_GAMECONTROLLER)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (subsystems_ & SDL_INIT_VIDEO)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    subsystems_ = 0;
}

void SdlApplication::Attach(Runtime& runtime) {
    // RunFrame calls this every frame, so the runtime already attached must cost nothing. Without
    // a backend there is nothing to hand over.
    if (attached_ == &runtime || !backend_)
        return;
    Detach();
    attached_ = &runtime;
    // The runtime may go first; its render system then tells us, so Detach never reaches it.
    RenderSystem::Of(runtime).SetBackend(backend_.get(), [this] { attached_ = nullptr; });
    Input::Of(runtime);
}

void SdlApplication::Detach() {
    if (!attached_)
        return;
    Runtime& runtime = *attached_;
    // Cleared before the call below, so a Detach reached from inside it would return at once.
    attached_ = nullptr;
    RenderSystem::Of(runtime).SetBackend(nullptr);
}

// Returns 1 when the window could not be opened and 0 after a quit. The window stays open on
// return, so a last frame left unshown can still go to Screenshot until Close.
int SdlApplication::Run(Runtime& runtime) {
    if (!Open())
        return 1;
    while (RunFrame(runtime)) {
    }
    Detach();
    return 0;
}

bool SdlApplication::RunFrame(Runtime& runtime) {
    // quitRequested_ stays set until Open creates a window again, so later calls keep returning
    // false.
    if (!isOpen() || quitRequested_)
        return false;
    Attach(runtime);
    Input& input = Input::Of(runtime);

    // With a quit already queued the last frame stays unshown, so that it can still be saved.
    SDL_PumpEvents();
    if (!SDL_HasEvent(SDL_QUIT))
        Present();
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, &input);
    // Leaves before a new frame is drawn over the one that may still be pending.
    if (quitRequested_)
        return false;

    // The output size is in pixels, the window size in SDL's window units. On a high-DPI screen a
    // 1280x720 window may have a 2560x1440 output, which gives 2 pixels per point both ways.
    int drawableW = 0, drawableH = 0;
    SDL_GetRendererOutputSize(renderer_, &drawableW, &drawableH);
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    input.SetScreenSize({drawableW, drawableH});
    // A zero size would divide by zero; the input then keeps its previous ratio.
    if (windowW > 0 && windowH > 0)
        input.SetPixelsPerPoint(
            {static_cast<float>(drawableW) / windowW, static_cast<float>(drawableH) / windowH});

    // Read at the same place in each pass, so the difference covers a whole pass, including any
    // wait for vsync in Present.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Divided in double and narrowed last: 166,667 ticks at 10,000,000 per second give about
    // 0.0167 s.
    const float seconds = lastCounter_ == 0
                              ? kFirstFrameSeconds
                              : static_cast<float>(static_cast<double>(now - lastCounter_) /
                                                   static_cast<double>(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;

    // The frame goes straight to the back buffer: a frame texture copied to the window would cost
    // a whole extra screen of fill every frame.
    if (SDL_GetRenderTarget(renderer_))
        SDL_SetRenderTarget(renderer_, nullptr);
    runtime.Frame(seconds);
    if (backend_)
        backend_->Flush();
    // A runtime that draws nothing leaves the back buffer undefined, so there is nothing to show,
    // and vsync does not pace the loop either.
    framePending_ = RenderSystem::Of(runtime).drawing();
    // Nothing else may slow the loop in these cases; 16 ms holds it to about 62 passes a second.
    if (!framePending_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED))
        SDL_Delay(kMinimisedDelayMs);
    // It was false above, so this returns false only if a quit was requested while the frame ran.
    return !quitRequested_;
}

void SdlApplication::Present() {
    if (!renderer_ || !framePending_)
        return;
    // Presenting leaves the back buffer undefined, so the frame counts as gone from here on.
    framePending_ = false;
    SDL_RenderPresent(renderer_);
}

// Minimising can send both a minimise and a focus-lost event; focused_ lets only the first act, so
// onFocusLost runs once per loss. Held keys are released because their key-up events may go to
// another window.
void SdlApplication::LoseFocus(Input* input) {
    if (!focused_)
        return;
    focused_ = false;
    if (input)
        input->ReleaseAll();
    if (onFocusLost)
        onFocusLost();
}

// Cases that return are finished here; those that break go on to the input at the end.
void SdlApplication::HandleEvent(const SDL_Event& event, Input* input) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    LoseFocus(input);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    focused_ = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            LoseFocus(input);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            focused_ = true;
            return;
        // A targets reset loses the contents of render targets, a device reset all textures; the
        // backend gets the same call for both.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            ++deviceResets_;
            Log::Info(event.type == SDL_RENDER_DEVICE_RESET ? "Render device reset; rebuilding textures"
                                                            : "Render targets reset; rebuilding textures");
            if (backend_)
                backend_->OnDeviceReset();
            // The back buffer may have gone with the device.
            framePending_ = false;
            return;
        // The event's "which" is a device index here but an instance id on removal, so the map is
        // keyed by the instance id, which stays the same while the device is connected.
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                Log::Warning(std::string("Could not open a game controller: ") + SDL_GetError());
                return;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // Opening a controller that is already open adds a reference to the same handle;
            // closing it drops that extra one and leaves the stored handle usable.
            if (controllers_.count(id)) {
                SDL_GameControllerClose(controller);
                return;
            }
            controllers_[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(event.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                Log::Info("Game controller disconnected");
            }
            // Forwarded even when the controller was not in the map.
            if (input)
                input->HandleEvent(event);
            return;
        }
        // Key repeats are skipped, or holding F11 would keep flipping the mode. The key press
        // still reaches the input.
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
                SetFullscreen(!fullscreen());
            break;
        default:
            break;
    }
    if (input)
        input->HandleEvent(event);
}

void SdlApplication::SetFullscreen(bool fullscreen) {
    if (!window_)
        return;
    // Saved only on the way from windowed to full screen; a repeated request would store the
    // desktop size instead.
    if (fullscreen && !this->fullscreen())
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    // On failure the window size is left alone, as the mode has not changed.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Could not change full screen: ") + SDL_GetError());
        return;
    }
    // Without a window manager (a bare X server) nothing gives the window its size back when it
    // leaves the desktop-sized mode, so it is set here; with one this asks for the size it restores.
    if (!fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

// The desktop flag consists of several bits, one shared with exclusive full screen, so the whole
// mask must match.
bool SdlApplication::fullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Writes the pending frame to a PNG file, so it works only between the drawing of a frame and its
// Present. Failures are logged and return false.
bool SdlApplication::Screenshot(const std::string& path) {
    if (!renderer_) {
        Log::Error("Could not save a screenshot to '" + path + "': no window is open");
        return false;
    }
    // Once shown, the back buffer holds nothing defined.
    if (!framePending_) {
        Log::Error("Could not save a screenshot to '" + path + "': no drawn frame is waiting to be shown");
        return false;
    }
    if (backend_)
        backend_->Flush();
    // Pixels are read from the current target, so the window's buffer is selected for the copy and
    // the previous target put back at the end.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (previous)
        SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports failure through the surface's status, not a null pointer. A zero-sized surface
    // can be valid, hence the separate size test.
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0;
    std::string reason = ok ? "" : "the frame is empty";
    if (ok) {
        // Cairo requires a flush before its pixels are touched directly and a mark_dirty
        // afterwards.
        cairo_surface_flush(surface);
        // SDL's ARGB8888 and cairo's ARGB32 are both native-endian 32-bit words with alpha on top.
        unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so they are addressed by stride and not by width times 4.
        const int stride = cairo_image_surface_get_stride(surface);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) != 0) {
            ok = false;
            reason = std::string("reading the frame failed: ") + SDL_GetError();
        } else {
            // The frame is opaque on screen whatever alpha the clear colour had.
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
                // Sets the alpha byte and keeps the colour: 0x00336699 becomes 0xFF336699. Cairo's
                // colours are premultiplied by alpha, which at full alpha leaves them as read.
                for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
            }
            cairo_surface_mark_dirty(surface);
            const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
            if (status != CAIRO_STATUS_SUCCESS) {
                ok = false;
                reason = cairo_status_to_string(status);
            }
        }
    }
    // Reached on failure too; cairo accepts a surface in an error state here.
    cairo_surface_destroy(surface);
    if (previous)
        SDL_SetRenderTarget(renderer_, previous);
    if (!ok)
        Log::Error("Could not save a screenshot to '" + path + "': " + reason);
    return ok;
}

}  // namespace Tamberlo::Engine
