#pragma once

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;

/// Builds the breakable objects of the route (crate, barrel, cactus, fence, sign, mailbox) with their
/// prepared fragments and the dust they raise, and registers them in the runtime's resources. The art
/// comes from the sprite library when one is installed.
///
/// Each template is a root with a DamageableObjectController, a child "Whole" (a light dynamic body,
/// its colliders, the intact art and the contact reporter) and a child "Fractured" holding one
/// "Fragment_<n>" per piece (art, box collider, dynamic body). Roots are placed where the object
/// stands: the centre of the crate and the barrel, the foot of the others.
class BreakableTemplates {
public:
    BreakableTemplates() = delete;

    /// Resource path of the crate.
    static constexpr const char* kCratePath = "Objects/Crate";
    /// Resource path of the barrel.
    static constexpr const char* kBarrelPath = "Objects/Barrel";
    /// Resource path of the cactus.
    static constexpr const char* kCactusPath = "Objects/Cactus";
    /// Resource path of the fence.
    static constexpr const char* kFencePath = "Objects/Fence";
    /// Resource path of the sign.
    static constexpr const char* kSignPath = "Objects/Sign";
    /// Resource path of the mailbox.
    static constexpr const char* kMailboxPath = "Objects/Mailbox";
    /// Resource path of the dust burst a breaking object raises.
    static constexpr const char* kBreakDustPath = "Objects/BreakDust";

    /// Name of the intact part of a breakable.
    static constexpr const char* kWholeName = "Whole";
    /// Name of the group of fragments of a breakable.
    static constexpr const char* kFracturedName = "Fractured";
    /// Seconds the dust burst stays before it removes itself.
    static constexpr float kDustSeconds = 1.5f;

    /// Registers every breakable and the dust burst, with the destroy-action channel of channels
    /// wired in. Registering again replaces the templates in place, so pointers taken earlier (the
    /// spawn data's stand-ins among them) see the real ones.
    static void Register(Engine::Runtime& runtime, const GameChannels& channels);
};

}  // namespace Tamberlo
