/*
 * Plays the clips of a state machine on an object and its descendants. An update tries the
 * resolved transitions, advances the state's time, samples the clip's tracks onto their targets
 * and then fires the events that were passed. Parameter and state changes raise a counter and wake
 * the update hook; with nothing changed and nothing left to play, the animator settles and either
 * sleeps or just re-applies its last pose. Colour receivers, activation and events can run code
 * that ends this animator or replaces its controller, so the pose and event passes hold a life
 * token and the controller while such code runs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/IAnimatedColor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SameBits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

namespace {

// Bounds the work of one frame when a very short looping clip is played fast.
constexpr double kMaximumPassesPerFrame = 64.0;
constexpr std::size_t kMaximumColorTargets = 32;

// The value of a track is the same at both times when they are equal, when both lie on the same
// side beyond its keys (held first or last key) or when it has one key.
bool SameValueAt(const AnimationTrack& track, float a, float b) {
    // The track must have at least one key, as front() and back() are undefined on an empty
    // vector; both callers skip empty tracks first. With keys at 1 and 2 seconds, times 2.5 and 3
    // agree, while 0.5 and 3 do not. Two different times between the keys count as different even
    // if the values happen to match.
    const std::vector<AnimationKey>& keys = track.keys();
    if (a == b || keys.size() == 1)
        return true;
    return (a <= keys.front().time && b <= keys.front().time) ||
           (a >= keys.back().time && b >= keys.back().time);
}

glm::quat RotationZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// A transform property is written only when the target does not already hold it, bit for bit, so
// an unchanged pose costs the transforms below it nothing.
void WriteTransform(Transform& t, AnimatedProperty property, glm::vec4 value, const glm::quat& rotation) {
    // The rotation argument is read for RotationZ alone and the value for the other two, so a
    // caller may pass an empty one for what its property does not use. Colour and active flag are
    // applied elsewhere and fall to the default.
    switch (property) {
        case AnimatedProperty::LocalPosition:
            if (const glm::vec3 p(value); !SameBits(t.localPosition(), p))
                t.SetLocalPosition(p);
            break;
        case AnimatedProperty::LocalScale:
            if (const glm::vec3 s(value); !SameBits(t.localScale(), s))
                t.SetLocalScale(s);
            break;
        case AnimatedProperty::RotationZ:
            if (!SameBits(t.localRotation(), rotation))
                t.SetLocalRotation(rotation);
            break;
        default:
            break;
    }
}

}  // namespace

std::int32_t Animator::StringToHash(std::string_view name) {
    // This is the 32-bit FNV-1a hash. Unsigned arithmetic lets the product wrap modulo 2^32, and
    // reading bytes as unsigned char keeps non-ASCII characters from being sign-extended. An empty
    // name gives the start value, which is -2128831035 as a signed number.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Raising the change counter also retires heldClip_, which is not reset here and may point
    // into the old controller: OnUpdate uses it only while settledAt_ equals changes_.
    Changed();
    controller_ = std::move(controller);
    transitions_.clear();
    targets_.clear();
    colorTargets_.clear();
    // Poses are recognised by the clip's address, and a new clip could be allocated where a
    // released one was. Clearing the pointer keeps old samples from being taken for the new
    // clip's.
    posedClip_ = nullptr;
    posed_.clear();
    // Tells an event pass that is still running that its playback is over, also when the new
    // controller is null and no state is entered.
    ++entries_;
    if (!controller_) {
        values_.clear();
        state_ = -1;
        return;
    }
    const AnimatorController& c = *controller_;
    // Names are turned into indices once, so the per-frame tests need no string lookups. A target
    // state or parameter that cannot be found keeps the index -1, and TryTransition then turns the
    // transition down every time.
    auto resolve = [&](const AnimatorTransition& t) {
        ResolvedTransition r{-1, c.FindState(t.to), {}, t.exitOnClipEnd, false};
        if (!t.from.empty()) {
            r.from = c.FindState(t.from);
            if (r.from < 0)
                WarnOnce("state:" + t.from, "unknown state \"" + t.from + "\" in a transition");
        }
        if (r.to < 0)
            WarnOnce("state:" + t.to, "unknown state \"" + t.to + "\" in a transition");
        for (const AnimatorCondition& condition : t.conditions) {
            const AnimatorParameterType type = condition.kind == AnimatorConditionKind::TriggerSet
                                                   ? AnimatorParameterType::Trigger
                                                   : AnimatorParameterType::Bool;
            r.conditions.push_back(
                {condition.kind, ParameterIndex(condition.parameter, type), condition.value});
            if (condition.kind == AnimatorConditionKind::TriggerSet)
                r.testsTrigger = true;
        }
        return r;
    };
    // From-any-state transitions are tried before those of the current state.
    for (const AnimatorTransition& t : c.transitions())
        if (t.from.empty())
            transitions_.push_back(resolve(t));
    for (const AnimatorTransition& t : c.transitions())
        if (!t.from.empty())
            transitions_.push_back(resolve(t));
    Restart();
}

Runtime& Animator::OwnRuntime() {
    if (!runtime_)
        runtime_ = &runtime();
    return *runtime_;
}

void Animator::Arm(PoseGuard& guard) {
    // Armed lazily, so a pose that runs no outside code copies neither the token nor the shared
    // pointer. It has to happen before such code runs, because afterwards these members may no
    // longer exist.
    if (guard.armed)
        return;
    guard.alive = LifeToken();
    guard.keep = controller_;
    guard.armed = true;
}

void Animator::Changed() {
    // OnUpdate compares this counter with the value at which it settled. Any new method that could
    // make a transition possible has to come through here, or a sleeping animator will not notice.
    ++changes_;
    WakeHooks(kUpdateHook);
}

void Animator::SetSpeed(float speed) {
    // Zero freezes playback. Changed() is not needed: an animator settles only without a clip or
    // at the end of one that does not loop, and speed moves nothing in either case.
    speed_ = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

void Animator::Restart() {
    Changed();
    // A controller must be set, which both callers ensure. All parameters return to their
    // defaults, so a trigger still waiting to be used is dropped.
    values_.assign(controller_->parameters().size(), false);
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters()[i].defaultValue;
    const std::string& name = controller_->defaultState();
    const int state = controller_->FindState(name);
    if (state < 0) {
        WarnOnce("state:" + name, name.empty() ? std::string("the controller has no default state")
                                               : "unknown default state \"" + name + "\"");
        // Without a state the animator does nothing in OnUpdate until Play enters one or the
        // controller is set again.
        state_ = -1;
        return;
    }
    EnterState(state);
}

void Animator::EnterState(int state) {
    Changed();
    state_ = state;
    stateTime_ = 0.0;
    // Lets the first Advance fire events placed exactly at time 0, which the normal test for
    // passed events would leave out.
    atStateStart_ = true;
    // Counts entries rather than comparing states, so that re-entering the current state is
    // noticed by FireEvents as well. The pose is not touched here; it follows with the next
    // Advance, or at once in Play.
    ++entries_;
}

// --- parameters ---------------------------------------------------------------------------------

bool Animator::Ready() const {
    if (controller_)
        return true;
    WarnOnce("controller", "no controller is set");
    return false;
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    // Lookups and poses can fail anew each frame, so a key is logged the first time only. The
    // prefixes in the keys keep a state and a parameter of the same name apart.
    if (!warned_.insert(key).second)
        return;
    Log::Warning("Animator on '" + gameObject().name() + "': " + text);
}

int Animator::CheckType(int index, AnimatorParameterType type) const {
    // The index must be valid. A wrong type gives -1, the same answer as an unknown name, so
    // callers need a single check.
    const AnimatorParameter& p = controller_->parameters()[index];
    if (p.type == type)
        return index;
    WarnOnce("type:" + p.name,
             "parameter \"" + p.name + "\" is a " + ToString(p.type) + ", not a " + ToString(type));
    return -1;
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce("parameter:" + std::string(name), "unknown parameter \"" + std::string(name) + "\"");
        return -1;
    }
    return CheckType(index, type);
}

int Animator::ParameterIndex(std::int32_t id, AnimatorParameterType type) const {
    const int index = controller_->FindParameterById(id);
    if (index < 0) {
        WarnOnce("id:" + std::to_string(id), "unknown parameter id " + std::to_string(id));
        return -1;
    }
    return CheckType(index, type);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(name, AnimatorParameterType::Bool); i >= 0) {
        // Writing the value already held is not a change, so code that sets the same bool every
        // frame does not keep a settled animator busy.
        if (values_[i] != value) {
            values_[i] = value;
            Changed();
        }
    }
}

void Animator::SetBool(std::int32_t id, bool value) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(id, AnimatorParameterType::Bool); i >= 0) {
        if (values_[i] != value) {
            values_[i] = value;
            Changed();
        }
    }
}

bool Animator::GetBool(std::string_view name) const {
    if (!Ready())
        return false;
    const int i = ParameterIndex(name, AnimatorParameterType::Bool);
    // A trigger asked for by this method gives false with a warning, just as an unknown name does.
    return i >= 0 && values_[i];
}

bool Animator::GetBool(std::int32_t id) const {
    if (!Ready())
        return false;
    const int i = ParameterIndex(id, AnimatorParameterType::Bool);
    return i >= 0 && values_[i];
}

void Animator::SetTrigger(std::string_view name) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        // A trigger stays set until a transition that tests it is taken, it is reset or the
        // animator restarts. Setting it twice before that counts once.
        if (!values_[i]) {
            values_[i] = true;
            Changed();
        }
    }
}

void Animator::SetTrigger(std::int32_t id) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger); i >= 0) {
        if (!values_[i]) {
            values_[i] = true;
            Changed();
        }
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        if (values_[i]) {
            values_[i] = false;
            Changed();
        }
    }
}

void Animator::ResetTrigger(std::int32_t id) {
    if (!Ready())
        return;
    if (const int i = ParameterIndex(id, AnimatorParameterType::Trigger); i >= 0) {
        if (values_[i]) {
            values_[i] = false;
            Changed();
        }
    }
}

// --- states -------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
    if (!Ready())
        return;
    const int state = controller_->FindState(stateName);
    if (state < 0) {
        WarnOnce("state:" + std::string(stateName), "unknown state \"" + std::string(stateName) + "\"");
        return;
    }
    EnterState(state);
    // Posing at time 0 right away avoids showing the old pose until the next update. Events at
    // time 0 still wait for Advance. Nothing of this animator is read after ApplyPose, which may
    // have ended it.
    if (const AnimationClip* clip = controller_->states()[state].clip.get()) {
        PoseGuard guard;
        ApplyPose(*clip, 0.0f, guard);
    }
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || state_ < 0)
        return noState_;
    return controller_->states()[state_].name;
}

bool Animator::IsInState(std::string_view stateName) const {
    return controller_ && state_ >= 0 && controller_->states()[state_].name == stateName;
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0)
        return 0.0f;
    // No clip, or one without length, counts as finished, so a transition that waits for the
    // clip's end can leave at once. A looping clip of 2 seconds at 5 seconds gives 2.5, which
    // means that it too is finished after its first pass; a clip that does not loop stops at 1.
    const AnimationClip* clip = controller_->states()[state_].clip.get();
    if (!clip || clip->duration() <= 0.0f)
        return 1.0f;
    const double t = stateTime_ / clip->duration();
    return static_cast<float>(clip->loop() ? t : std::min(t, 1.0));
}

bool Animator::ClipFinished() const {
    return normalizedTime() >= 1.0f;
}

// --- frame --------------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Coming back after a disable starts from the default state with default parameters. The flag
    // is cleared even without a controller, since SetController restarts by itself.
    if (restartOnEnable_ && controller_)
        Restart();
    restartOnEnable_ = false;
}

void Animator::OnDisable() {
    restartOnEnable_ = true;
}

void Animator::OnUpdate() {
    if (!controller_ || state_ < 0)
        return;
    // In a state without a clip nothing moves and nothing can change until a parameter, the state or
    // the controller does: most animators (coins waiting to be collected) sit there all level long.
    // A finished clip has nothing left to do either but give its last pose back to targets that
    // other code may have moved.
    if (settledAt_ == changes_ && (!heldClip_ || Hold()))
        return;
    // A clip that had already reached its end before the transitions were tried stays where it is,
    // so with nothing changed this frame no later frame can take a transition or fire an event.
    const AnimationClip* startClip = controller_->states()[state_].clip.get();
    // Advance clamps the time to exactly the duration, so the comparison is exact. A 1-second clip
    // at 0.9 with a step of 0.2 reaches 1.0 in this frame but does not settle yet: the next frame
    // has to try the transitions with the clip finished.
    const bool finishedBefore = startClip && !startClip->loop() && stateTime_ >= startClip->duration();
    const std::uint64_t before = changes_;
    bool moved = false;
    for (const ResolvedTransition& t : transitions_)
        if (TryTransition(t)) {
            // One transition at most is taken per frame, in list order, so a chain through two
            // states needs two frames. The new state then receives this frame's full time step.
            moved = true;
            break;
        }
    const Time& clock = time();
    const float dt = updateMode_ == AnimatorUpdateMode::Unscaled ? clock.unscaledDeltaTime() : clock.deltaTime();
    // An animation event may destroy this animator: nothing of it is read once it is gone.
    if (!Advance(dt))
        return;
    // A parameter set by an event or a colour receiver during Advance shows in the counter.
    // Settling then would skip the transitions it may have opened.
    if (moved || changes_ != before || !controller_ || state_ < 0)
        return;
    const AnimationClip* clip = controller_->states()[state_].clip.get();
    if (!clip) {
        settledAt_ = changes_;
        heldClip_ = nullptr;
        // Sleeping is possible only here. A held clip needs its updates to put back targets that
        // were moved.
        SleepHooks(kUpdateHook);
    } else if (finishedBefore && clip == startClip && !clip->loop()) {
        settledAt_ = changes_;
        heldClip_ = clip;
        heldTime_ = clip->duration() > 0.0f ? static_cast<float>(stateTime_) : 0.0f;
        GatherHeldWrites(*clip);
    }
}

bool Animator::Hold() {
    // SetController and EnterState raise changes_, so heldClip_ still belongs to the current
    // controller whenever this is called. Returning false sends OnUpdate through a full update,
    // which may settle again with fresh data.
    const AnimationClip& clip = *heldClip_;
    // The clip is shared and may gain tracks, or be made to loop, while it is held; events it gains
    // lie at or before its end and never fire from here.
    if (clip.loop() || clip.tracks().size() != heldTracks_)
        return false;
    if (heldWritesReady_) {
        PoseGuard guard;
        for (const HeldWrite& write : heldWrites_) {
            GameObject* target = write.own ? &gameObject() : write.target.get();
            if (!target) {
                // Code a colour receiver ran may have taken it; the next frame poses afresh.
                if (guard.armed)
                    continue;
                return false;
            }
            if (write.property == AnimatedProperty::Color) {
                ApplyColor(*target, write.track->path(), write.value, guard);
                // True makes OnUpdate return without reading another member, which matters as the
                // animator no longer exists.
                if (Gone(guard))
                    return true;
                continue;
            }
            // The stored transform pointer is used only after the target itself was found to be
            // still there.
            WriteTransform(*write.transform, write.property, write.value, write.rotation);
        }
        return true;
    }
    // Used when no list of writes could be built, for instance because the clip drives an active
    // flag.
    PoseGuard guard;
    ApplyPose(clip, heldTime_, guard);
    return true;
}

void Animator::GatherHeldWrites(const AnimationClip& clip) {
    heldWrites_.clear();
    heldWritesReady_ = false;
    // Stored before any early return, because Hold compares the track count whether or not the
    // list is ready.
    heldTracks_ = clip.tracks().size();
    if (posedClip_ != &clip || posed_.size() != clip.tracks().size())
        return;
    std::size_t index = 0;
    for (const AnimationTrack& track : clip.tracks()) {
        const PosedTrack& posed = posed_[index++];
        if (track.keys().empty())
            continue;
        const AnimatedProperty property = track.property();
        const bool listed = property == AnimatedProperty::LocalPosition || property == AnimatedProperty::LocalScale ||
                            property == AnimatedProperty::RotationZ || property == AnimatedProperty::Color;
        const bool own = track.path().empty();
        GameObject* target = own ? &gameObject() : posed.target.get();
        // The list is all or nothing: one active-flag track, missing target or sample from another
        // moment empties it, and Hold poses the whole clip instead. That path also looks again for
        // targets that were missing.
        if (!listed || !target || !posed.sampled || !SameValueAt(track, posed.time, heldTime_)) {
            heldWrites_.clear();
            return;
        }
        // The track's address stays valid when the clip gains tracks, as they are stored in a
        // deque. An own target needs no reference, because Hold asks for the game object directly.
        heldWrites_.push_back({own ? Ref<GameObject>() : posed.target, &track, &target->transform(), property, own,
                               posed.value, posed.rotation});
    }
    heldWritesReady_ = true;
}

bool Animator::Holds(const ResolvedCondition& condition) const {
    // An unresolved parameter blocks its transition instead of letting it through.
    if (condition.parameter < 0)
        return false;
    const bool value = values_[condition.parameter];
    return condition.kind == AnimatorConditionKind::TriggerSet ? value : value == condition.value;
}

bool Animator::TryTransition(const ResolvedTransition& t) {
    if (t.to < 0)
        return false;
    // A transition from any state into the current one would restart the clip every frame while
    // its bool held. With a trigger it is allowed, since taking the transition uses the trigger
    // up.
    if (t.from >= 0 ? t.from != state_ : (t.to == state_ && !t.testsTrigger))
        return false;
    for (const ResolvedCondition& c : t.conditions)
        if (!Holds(c))
            return false;
    if (t.exitOnClipEnd && !ClipFinished())
        return false;
    // Triggers are used up only after every test has passed, so one set in the middle of a clip
    // keeps waiting for an exit at the clip's end. Triggers that this transition does not test
    // stay set.
    for (const ResolvedCondition& c : t.conditions)
        if (c.kind == AnimatorConditionKind::TriggerSet)
            values_[c.parameter] = false;
    EnterState(t.to);
    return true;
}

bool Animator::Advance(float deltaSeconds) {
    const AnimatorState& state = controller_->states()[state_];
    const AnimationClip* clip = state.clip.get();
    const double rate = std::isfinite(state.speed) && state.speed > 0.0f ? state.speed * speed_ : 0.0;
    // The time of a looping clip is not wrapped: with 2 seconds of length it goes on to 5.5, which
    // lets FireEvents work out the passes. The clip itself is sampled at 1.5.
    const double from = stateTime_;
    double to = from + static_cast<double>(std::max(deltaSeconds, 0.0f)) * rate;
    if (clip && !clip->loop())
        to = std::min(to, static_cast<double>(clip->duration()));
    // Stored before the pose and the events run, because they may call Play, and a later write
    // would overwrite the time it reset.
    stateTime_ = to;
    const bool includeStart = atStateStart_;
    atStateStart_ = false;
    if (!clip)
        return true;

    double clipTime = to;
    const double duration = clip->duration();
    if (duration <= 0.0) {
        clipTime = 0.0;
    } else if (clip->loop()) {
        clipTime = std::fmod(to, duration);
    }
    // The guard keeps the clip's controller alive through the events too, once the pose ran code.
    PoseGuard guard;
    ApplyPose(*clip, static_cast<float>(clipTime), guard);
    if (Gone(guard))
        return false;
    return FireEvents(*clip, from, to, includeStart);
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeStart) {
    if (clip.events().empty())
        return true;
    const std::weak_ptr<void> alive = LifeToken();
    // An event may replace the controller; the clip must outlive this pass.
    const std::shared_ptr<const AnimatorController> keepClip = controller_;
    // Taken before the first callback, so that any state entered by one can be told apart below.
    const std::uint64_t entry = entries_;
    const double duration = clip.duration();
    double firstPass = 0.0;
    double lastPass = 0.0;
    if (duration > 0.0 && clip.loop()) {
        firstPass = std::floor(from / duration);
        lastPass = std::floor(to / duration);
        // When the cap applies, the latest passes are kept and events of the earlier ones do not
        // fire.
        firstPass = std::max(firstPass, lastPass - kMaximumPassesPerFrame);
    } else if (duration <= 0.0 && !includeStart) {
        return true;  // a clip without length passes its events once, on entry
    }
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEvent& event : clip.events()) {
            const double at = pass * duration + event.time;
            // The start is excluded and the end included, so an event on a frame boundary fires
            // once. In a 2-second loop going from 1.5 to 4.5, passes 0 to 2 place an event of time
            // 1.0 at 1, 3 and 5, and only 3 fires.
            const bool passed = (at > from || (includeStart && at == from)) && at <= to;
            if (!passed || !event.callback)
                continue;
            try {
                event.callback(*this);
            } catch (const std::exception& e) {
                Log::Error("Exception in animation event '" + event.name + "' of clip '" + clip.name() +
                           "' on '" + gameObject().name() + "': " + e.what());
            } catch (...) {
                Log::Error("Exception in animation event '" + event.name + "' of clip '" + clip.name() +
                           "' on '" + gameObject().name() + "': unknown exception");
            }
            // A callback that entered a state ends the pass, as the remaining events belong to the
            // playback it replaced. The result still says whether the animator exists.
            if (alive.expired() || entry != entries_)
                return !alive.expired();
        }
    }
    return true;
}

// --- pose ---------------------------------------------------------------------------------------

GameObject* Animator::ResolveTarget(const std::string& path) {
    if (path.empty())
        return &gameObject();
    // A cached target that was destroyed gives null and is searched for again. Failures are not
    // cached, so an object created later is found by a following pose. A live target stays cached
    // even if it is renamed or moved.
    auto cached = targets_.find(path);
    if (cached != targets_.end())
        if (GameObject* target = cached->second.get())
            return target;
    Transform* found = transform().Find(path);
    if (!found) {
        WarnOnce("path:" + path, "no object at path \"" + path + "\"");
        return nullptr;
    }
    targets_[path] = Ref<GameObject>(&found->gameObject());
    return &found->gameObject();
}

bool Animator::SameComponents(const GameObject& target, const ColorTargets& entry) {
    std::size_t seen = 0;
    for (const auto& component : target.components()) {
        // Components about to be destroyed are left out here and in GatherReceivers alike;
        // otherwise the two lists could never match. Order counts, and the final size test catches
        // a component that was removed from the end.
        if (component->destroyRequested())
            continue;
        if (seen == entry.components.size() || entry.components[seen].get() != component.get())
            return false;
        ++seen;
    }
    return seen == entry.components.size();
}

void Animator::GatherReceivers(const GameObject& target, ColorTargets& entry) {
    entry.components.clear();
    entry.receivers.clear();
    entry.runsCode = false;
    for (const auto& component : target.components()) {
        if (component->destroyRequested())
            continue;
        entry.components.emplace_back(component.get());
        if (auto* receiver = dynamic_cast<IAnimatedColor*>(component.get())) {
            // These are plain pointers, valid only as long as the component list matches, which
            // ColorReceivers confirms before it hands them out.
            entry.receivers.push_back(receiver);
            entry.runsCode = entry.runsCode || receiver->AnimatedColorRunsCode();
        }
    }
}

const Animator::ColorTargets& Animator::ColorReceivers(GameObject& target) {
    const std::uint64_t version = OwnRuntime().hierarchyVersion();
    for (ColorTargets& entry : colorTargets_) {
        // The address alone is no proof of identity, since a new object may occupy a freed one's
        // place. The reference compared below settles that.
        if (entry.target != &target)
            continue;
        if (entry.version != version) {
            // The runtime's version moves with any change anywhere; the object's own component
            // version, on the very object the list was taken from, says whether this list is still
            // right without visiting each component.
            const bool same = entry.object.get() == &target &&
                              entry.componentsVersion == target.componentsVersion();
            if (!same) {
                if (!SameComponents(target, entry))
                    GatherReceivers(target, entry);
                entry.object = Ref<GameObject>(&target);
                entry.componentsVersion = target.componentsVersion();
            }
            entry.version = version;
        }
        return entry;
    }
    // Clips name few targets; a long list means targets were replaced, and the stale ones go.
    if (colorTargets_.size() >= kMaximumColorTargets)
        colorTargets_.clear();
    colorTargets_.push_back({&target, version, Ref<GameObject>(&target), target.componentsVersion(), {}, {}});
    GatherReceivers(target, colorTargets_.back());
    return colorTargets_.back();
}

void Animator::ApplyColor(GameObject& target, const std::string& path, glm::vec4 color, PoseGuard& guard) {
    if (colorApplier_) {
        // The applier replaces the receivers entirely and can run any code, so the guard is armed
        // before the call.
        Arm(guard);
        colorApplier_(target, color);
        return;
    }
    const ColorTargets& entry = ColorReceivers(target);
    if (entry.receivers.empty())
        WarnOnce("color:" + path, "no colour receiver on \"" + path + "\"");
    if (!entry.runsCode) {
        // Receivers that only store the colour: one that already shows it is left alone.
        for (IAnimatedColor* receiver : entry.receivers)
            if (!receiver->ShowsAnimatedColor(color))
                receiver->SetAnimatedColor(color);
        return;
    }
    // The code a receiver runs may change this animator's lists, or end it.
    Arm(guard);
    const std::vector<IAnimatedColor*> receivers = entry.receivers;
    for (IAnimatedColor* receiver : receivers) {
        if (!receiver->ShowsAnimatedColor(color))
            receiver->SetAnimatedColor(color);
        if (Gone(guard))
            return;
    }
}

Animator::PosedTrack* Animator::Posed(const AnimationClip& clip, std::size_t index) {
    // Null means that the clip was switched during the pose or has gained tracks since the cache
    // was sized. The caller then samples without a cache.
    if (posedClip_ != &clip || index >= posed_.size())
        return nullptr;
    return &posed_[index];
}

void Animator::ApplyPose(const AnimationClip& clip, float clipTime, PoseGuard& guard) {
    if (posedClip_ != &clip) {
        posedClip_ = &clip;
        posed_.clear();
        posed_.resize(clip.tracks().size());
    }
    std::size_t index = 0;
    for (const AnimationTrack& track : clip.tracks()) {
        // Looked up afresh for every track: a write below may run hooks that switch this animator's clip.
        PosedTrack* posed = Posed(clip, index++);
        if (track.keys().empty())
            continue;
        // An object found earlier is reused without a path lookup; a missing or destroyed one is
        // resolved again.
        GameObject* target = track.path().empty() ? &gameObject() : posed ? posed->target.get() : nullptr;
        if (!target && !track.path().empty()) {
            target = ResolveTarget(track.path());
            if (posed)
                posed->target = target;
        }
        if (!target)
            continue;
        const AnimatedProperty property = track.property();
        glm::vec4 v;
        const glm::quat* rotation = nullptr;
        // Past the last key the sample is reused: with keys at 0 and 1 in a 3-second clip, nothing
        // is evaluated or converted to a quaternion again after the first sample at or beyond 1.
        if (posed && posed->sampled && SameValueAt(track, posed->time, clipTime)) {
            v = posed->value;
            rotation = &posed->rotation;
        } else {
            v = posed ? track.Evaluate(clipTime, posed->segment) : track.Evaluate(clipTime);
            if (posed) {
                posed->value = v;
                posed->time = clipTime;
                posed->sampled = true;
                if (property == AnimatedProperty::RotationZ)
                    posed->rotation = RotationZ(v.x);
                rotation = &posed->rotation;
            }
        }
        // A value the target already holds is not written again: an unchanged pose costs the
        // transforms below it nothing, and a receiver showing the colour is not handed it again.
        switch (property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalScale:
                WriteTransform(target->transform(), property, v, {});
                break;
            case AnimatedProperty::RotationZ:
                WriteTransform(target->transform(), property, v, rotation ? *rotation : RotationZ(v.x));
                break;
            case AnimatedProperty::Color:
                ApplyColor(*target, track.path(), v, guard);
                break;
            case AnimatedProperty::Active: {
                // Keys from AddActiveKey hold 0 or 1, but a track filled directly may blend; from
                // 0 to 1 the flag then flips halfway.
                const bool active = v.x >= 0.5f;
                if (target->activeSelf() != active) {
                    // Changing the flag can run enable and disable hooks, those of this animator
                    // included.
                    Arm(guard);
                    target->SetActive(active);
                }
                break;
            }
        }
        // Checked after each track, before the loop reads another member. If the clip was merely
        // switched, the remaining tracks of the old one are still applied, without the cache.
        if (Gone(guard))
            return;
    }
}

}  // namespace Tamberlo::Engine
