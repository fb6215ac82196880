#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>
#include <glm/glm.hpp>

#include "devtools/InputScript.h"

namespace Tamberlo {

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

/// Plays an input script into a runtime. Called between frames, it turns the due steps into SDL
/// events (fingers, keys) that it hands to the input path, so buttons, pedals and popups take them
/// as they take a player's; it also saves screenshots, waits for scenes and objects and logs checks.
/// A wait that times out, a missing target or a screenshot that cannot be saved is logged as an
/// error ("input script FILE:LINE: ...") and ends the run as failed.
class InputScriptPlayer {
public:
    /// SDL touch device id of the script's fingers.
    static constexpr SDL_TouchID kTouchId = 7071;

    /// What the player needs from the program around it.
    struct Hooks {
        std::function<void(const SDL_Event&)> deliver;                 ///< hands an event to the input path
        std::function<bool(const std::filesystem::path&)> screenshot;  ///< saves the last finished frame
    };

    /// A player of script; relative screenshot paths are taken from artefactDir.
    InputScriptPlayer(InputScript script, Hooks hooks, std::filesystem::path artefactDir);

    /// Runs every step that is due before the next frame begins (possibly several, a tap's second
    /// half included). Does nothing once finished.
    void BeforeFrame(Engine::Runtime& runtime);

    /// Every step has run (quit included) or the run failed.
    bool finished() const { return failed_ || next_ >= script_.steps().size(); }
    /// A quit step ran, or the run failed: the program should end.
    bool quitRequested() const { return quit_ || failed_; }
    /// A step failed; failure() says why.
    bool failed() const { return failed_; }
    /// The error of the failed step, "" when none failed.
    const std::string& failure() const { return failure_; }

    /// The first object matching a name or the end of a slash path ("Grid/Level02"): an active one
    /// when there is one, else (unless activeOnly) an inactive one; null when none. Scenes in load
    /// order, each depth first.
    static Engine::GameObject* FindObject(Engine::Runtime& runtime, std::string_view nameOrPath, bool activeOnly);
    /// Where a 1920 x 1080 canvas point (origin top-left, y down) lies on a screen, pixels: the
    /// reference layout scaled by the smaller ratio and centred, as the interface is.
    static glm::vec2 CanvasPointToPixels(glm::vec2 canvasPoint, glm::ivec2 screenPixels);
    /// The middle of an active interface element on the screen, pixels; nothing for an object that is
    /// not laid out on a canvas.
    static std::optional<glm::vec2> ElementCentrePixels(Engine::GameObject& object);
    /// The line a check step logs for an object (null: missing): "check NAME: active text=\"12\"".
    static std::string DescribeForCheck(std::string_view name, Engine::GameObject* object);

private:
    // True when the step is done; false when it must be tried again before a later frame.
    bool Run(const InputScriptStep& step, Engine::Runtime& runtime);
    bool Due(const InputScriptStep& step, Engine::Runtime& runtime) const;
    std::optional<glm::vec2> TargetFraction(const InputScriptStep& step, Engine::Runtime& runtime);
    bool TimedOut(const InputScriptStep& step, Engine::Runtime& runtime, const std::string& what);
    void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 fraction);
    void KeyEvent(const InputScriptStep& step, bool down);
    void Fail(const InputScriptStep& step, const std::string& message);

    InputScript script_;
    Hooks hooks_;
    std::filesystem::path artefactDir_;
    std::size_t next_ = 0;
    bool started_ = false;       // the current step has begun (its start time is set)
    bool halfDone_ = false;      // a tap or key step has sent its down and owes its up
    double startReal_ = 0.0;     // real time the current step began, seconds
    std::int64_t startFrame_ = 0;
    double previousDoneReal_ = 0.0;
    std::array<std::optional<glm::vec2>, InputScript::kFingers> held_{};
    glm::vec2 tapFraction_{0.0f};
    SDL_FingerID nextTapFinger_ = InputScript::kFingers;
    bool quit_ = false;
    bool failed_ = false;
    std::string failure_;
};

}  // namespace Tamberlo
