/*
 * Plays a parsed script step by step, from calls made between frames. BeforeFrame holds a step
 * until Due accepts it, stamps its start, then calls Run until that reports the step done, so a
 * step may span several frames while several quick ones share a call. Steps that aim at something
 * resolve a canvas point or a named object to a fraction of the screen, and the finger and key
 * steps end as SDL events passed to the deliver hook. Fail ends playback from wherever it is
 * called, because failed_ makes finished() true.
 */
#include "devtools/InputScriptPlayer.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "shell/SceneController.h"

namespace Tamberlo {

namespace {

// "Grid/Level02" gives {"Grid", "Level02"}. Empty segments are kept: "" gives one and "Grid/"
// gives two, the last of them empty. The views point into path, which must outlive them.
std::vector<std::string_view> PathSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        segments.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}

// The object's name is the last segment and its parents, nearest first, carry the ones before.
bool MatchesPath(const Engine::GameObject& object, const std::vector<std::string_view>& segments) {
    const Engine::Transform* at = &object.transform();
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        // Running out of parents is a mismatch, so "Grid/Level02" fits Menu/Grid/Level02 but not a
        // root named Level02. Ancestors above the first segment are not looked at.
        if (!at || at->gameObject().name() != *it) return false;
        at = at->parent();
    }
    return true;
}

// Pushes the parent before its children, which gives FindObject its depth-first order.
void Collect(Engine::Transform& transform, std::vector<Engine::GameObject*>& out) {
    out.push_back(&transform.gameObject());
    for (Engine::Transform* child : transform.children()) Collect(*child, out);
}

// Escapes quotes, backslashes and line breaks, so a label of several lines still logs as a single
// line with clear ends.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// %g drops trailing zeros: 30.0 prints as 30 and 2.5 as 2.5.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script, Hooks hooks, std::filesystem::path artefactDir)
    : script_(std::move(script)), hooks_(std::move(hooks)), artefactDir_(std::move(artefactDir)) {}

Engine::GameObject* InputScriptPlayer::FindObject(Engine::Runtime& runtime, std::string_view nameOrPath,
                                                  bool activeOnly) {
    const std::vector<std::string_view> segments = PathSegments(nameOrPath);
    Engine::GameObject* inactiveMatch = nullptr;
    auto& scenes = runtime.scenes();
    std::vector<Engine::GameObject*> objects;
    for (int s = 0; s < scenes.sceneCount(); ++s) {
        Engine::Scene* scene = scenes.GetSceneAt(s);
        if (!scene) continue;
        objects.clear();
        for (Engine::GameObject* root : scene->GetRootGameObjects()) Collect(root->transform(), objects);
        for (Engine::GameObject* object : objects) {
            // An object already marked for destruction counts as absent, so a wait for it to go
            // can end before it is actually removed.
            if (object->destroyRequested() || !MatchesPath(*object, segments)) continue;
            if (object->activeInHierarchy()) return object;
            // Only remembered, not returned: an active match may still turn up later in this scene
            // or in the next one.
            if (!inactiveMatch) inactiveMatch = object;
        }
    }
    return activeOnly ? nullptr : inactiveMatch;
}

glm::vec2 InputScriptPlayer::CanvasPointToPixels(glm::vec2 canvasPoint, glm::ivec2 screenPixels) {
    const glm::vec2 screen(screenPixels);
    const float scale =
        Engine::Canvas::ComputeScaleFactor(screen, Engine::CanvasScaleMode::ShrinkToFit);
    // The space left over is split evenly between both sides. On a 2400 x 1080 screen the scale is
    // 1 and the margin (240, 0), so canvas x 960 lands on pixel 1200.
    const glm::vec2 margin = (screen - Engine::Canvas::kReferenceResolution * scale) * 0.5f;
    return margin + canvasPoint * scale;
}

std::optional<glm::vec2> InputScriptPlayer::ElementCentrePixels(Engine::GameObject& object) {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    Engine::Canvas* canvas = rect->canvas();
    if (!canvas) return std::nullopt;
    glm::vec2 centre(0.0f);
    // The mean of the corners is the middle even when the element is rotated; the weight of 0.25
    // relies on there being four.
    for (const glm::vec2& corner : rect->GetWorldCorners()) centre += corner * 0.25f;
    return canvas->rootCanvas().CanvasToScreen(centre);
}

std::string InputScriptPlayer::DescribeForCheck(std::string_view name, Engine::GameObject* object) {
    std::string line = "check " + std::string(name) + ": ";
    if (!object) return line + "missing";
    line += object->activeInHierarchy() ? "active" : "inactive";
    const Engine::Label* label = object->GetComponent<Engine::Label>();
    // A button usually carries its text on a child, so the object's own label is tried first and
    // its children's after.
    if (!label) label = object->GetComponentInChildren<Engine::Label>(true);
    if (label) line += " text=" + Quoted(label->text());
    return line;
}

// Only records and logs the failure. Callers still report the step as done, and the loop in
// BeforeFrame then stops on failed_.
void InputScriptPlayer::Fail(const InputScriptStep& step, const std::string& message) {
    failed_ = true;
    failure_ = "input script " + script_.fileName() + ":" + std::to_string(step.line) + ": " + message;
    Engine::Log::Error(failure_);
}

bool InputScriptPlayer::Due(const InputScriptStep& step, Engine::Runtime& runtime) const {
    const Engine::Time& time = runtime.time();
    switch (step.timing) {
        case InputScriptTiming::Next:
            return true;
        case InputScriptTiming::Frame:
            // The events go into the frame that begins next.
            return static_cast<double>(time.frameCount() + 1) >= step.when;
        case InputScriptTiming::GameTime:
            return time.time() >= step.when;
        case InputScriptTiming::RealTime:
            return time.unscaledTime() >= step.when;
        case InputScriptTiming::After:
            // Measured from the end of the step before, or from real time 0 for the first step.
            // With 0.5 after a step that ended at 12.0, it runs on the first call at 12.5 or
            // later.
            return time.unscaledTime() - previousDoneReal_ >= step.when;
    }
    return true;
}

void InputScriptPlayer::BeforeFrame(Engine::Runtime& runtime) {
    while (!finished() && !quit_) {
        const InputScriptStep& step = script_.steps()[next_];
        // Due is asked only until the step starts. A step that Run leaves unfinished goes straight
        // back to Run on the next call, with its start time and frame unchanged.
        if (!started_) {
            if (!Due(step, runtime)) return;
            started_ = true;
            startReal_ = runtime.time().unscaledTime();
            startFrame_ = runtime.time().frameCount();
        }
        if (!Run(step, runtime)) return;
        // Both flags belong to the current step and must be cleared before next_ moves on, or the
        // next step would skip its timing check or send an up without a down.
        started_ = false;
        halfDone_ = false;
        previousDoneReal_ = runtime.time().unscaledTime();
        ++next_;
    }
}

std::optional<glm::vec2> InputScriptPlayer::TargetFraction(const InputScriptStep& step, Engine::Runtime& runtime) {
    const glm::ivec2 screen = Engine::Input::Of(runtime).screenSize();
    // Also keeps the division at the end from dividing by zero.
    if (screen.x <= 0 || screen.y <= 0) {
        Fail(step, ToString(step.action) + ": the screen has no size yet");
        return std::nullopt;
    }
    glm::vec2 pixels(0.0f);
    if (step.point) {
        pixels = CanvasPointToPixels(*step.point, screen);
    } else {
        // Only active objects will do, and there is no waiting: a target that is not there yet
        // fails the run, so a script has to wait for it first.
        Engine::GameObject* object = FindObject(runtime, step.target, true);
        if (!object) {
            Fail(step, ToString(step.action) + ": no active object '" + step.target + "'");
            return std::nullopt;
        }
        const auto centre = ElementCentrePixels(*object);
        if (!centre) {
            Fail(step, ToString(step.action) + ": '" + step.target + "' is not an interface element");
            return std::nullopt;
        }
        pixels = *centre;
    }
    // SDL finger positions run from 0 to 1 across the window, so pixel 1200 of 2400 becomes 0.5.
    // Points beyond the screen are pulled to its edge.
    return glm::clamp(pixels / glm::vec2(screen), glm::vec2(0.0f), glm::vec2(1.0f));
}

void InputScriptPlayer::Finger(Uint32 type, SDL_FingerID finger, glm::vec2 fraction) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = kTouchId;
    event.tfinger.fingerId = finger;
    event.tfinger.x = fraction.x;
    event.tfinger.y = fraction.y;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    if (hooks_.deliver) hooks_.deliver(event);
}

void InputScriptPlayer::KeyEvent(const InputScriptStep& step, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.sym = step.key;
    // The scan code is derived from the key, so code reading either field sees the same key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(step.key);
    if (hooks_.deliver) hooks_.deliver(event);
}

// The limit is step.amount in real seconds since the step began. Returns false to keep waiting and
// true once the run has failed, which callers pass on as their own result.
bool InputScriptPlayer::TimedOut(const InputScriptStep& step, Engine::Runtime& runtime, const std::string& what) {
    const double waited = runtime.time().unscaledTime() - startReal_;
    if (waited < step.amount) return false;
    Fail(step, "timed out after " + Seconds(step.amount) + " s waiting for " + what);
    return true;
}

bool InputScriptPlayer::Run(const InputScriptStep& step, Engine::Runtime& runtime) {
    switch (step.action) {
        case InputScriptAction::Tap: {
            if (halfDone_) {
                // The up reuses the id and position of the down, even if the element has moved
                // since. Ids start at kFingers (10) and grow by one per tap, so they stay clear of
                // the held fingers 0 to 9.
                Finger(SDL_FINGERUP, nextTapFinger_++, tapFraction_);
                return true;
            }
            const auto fraction = TargetFraction(step, runtime);
            if (!fraction) return true;
            tapFraction_ = *fraction;
            Finger(SDL_FINGERDOWN, nextTapFinger_, tapFraction_);
            halfDone_ = true;
            // Ends this call of BeforeFrame, so that a frame passes between down and up.
            return false;
        }
        case InputScriptAction::Hold: {
            const auto fraction = TargetFraction(step, runtime);
            if (!fraction) return true;
            // Kept so that Lift can release the finger where it went down. The finger number must
            // lie in 0 to kFingers - 1, as it indexes the array.
            held_[static_cast<std::size_t>(step.finger)] = *fraction;
            Finger(SDL_FINGERDOWN, step.finger, *fraction);
            return true;
        }
        case InputScriptAction::Lift: {
            auto& held = held_[static_cast<std::size_t>(step.finger)];
            if (held) Finger(SDL_FINGERUP, step.finger, *held);
            held.reset();
            return true;
        }
        case InputScriptAction::KeyDown:
        case InputScriptAction::KeyUp:
            KeyEvent(step, step.action == InputScriptAction::KeyDown);
            return true;
        case InputScriptAction::Key:
            // The first pass sends the down and returns false; the second, on the next call, finds
            // halfDone_ set and sends the up.
            KeyEvent(step, !halfDone_);
            if (halfDone_) return true;
            halfDone_ = true;
            return false;
        case InputScriptAction::Screenshot: {
            std::filesystem::path path(step.target);
            if (path.is_relative()) path = artefactDir_ / path;
            std::error_code error;
            // The error_code overload does not throw, and its result is not read: whether the step
            // fails depends on the hook alone.
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
            if (!hooks_.screenshot) {
                Fail(step, "screenshots need a window");
            } else if (!hooks_.screenshot(path)) {
                Fail(step, "the screenshot could not be saved to " + path.string());
            } else {
                Engine::Log::Info("input script: screenshot " + path.string());
            }
            return true;
        }
        case InputScriptAction::WaitScene: {
            const SceneController* controller = SceneController::Instance();
            // Without a scene controller no fade is assumed, and the scene name alone decides.
            const bool fading = controller && controller->isFading;
            if (runtime.scenes().GetActiveScene().name() == step.target && !fading) return true;
            return TimedOut(step, runtime, "scene '" + step.target + "'");
        }
        case InputScriptAction::WaitObject:
            // The condition is tested before the timeout, so an object that appears on the very
            // frame the limit is reached still counts.
            if (FindObject(runtime, step.target, true)) return true;
            return TimedOut(step, runtime, "object '" + step.target + "'");
        case InputScriptAction::WaitGone:
            if (!FindObject(runtime, step.target, true)) return true;
            return TimedOut(step, runtime, "object '" + step.target + "' to go");
        case InputScriptAction::WaitFrames:
            // Started at frame count 100 with an amount of 3, this is done at 103; an amount of 0
            // is done at once.
            return static_cast<double>(runtime.time().frameCount() - startFrame_) >= step.amount;
        case InputScriptAction::WaitSeconds:
            return runtime.time().unscaledTime() - startReal_ >= step.amount;
        case InputScriptAction::Check:
            // Inactive objects are looked up too, so the log can tell inactive from missing.
            // Neither fails the run.
            Engine::Log::Info("input script: " + DescribeForCheck(step.target, FindObject(runtime, step.target, false)));
            return true;
        case InputScriptAction::Quit:
            // Stops the loop in BeforeFrame once this step has been counted as done.
            quit_ = true;
            return true;
    }
    return true;
}

}  // namespace Tamberlo
