/*
 * Picks the output for object sounds on each request: a connected one wins, otherwise a stateless
 * forwarder to the sound manager is used.
 */
#include "objects/ObjectSounds.h"

#include "presentation/SoundManager.h"

namespace Tamberlo {

namespace {

class SoundManagerOutput final : public ObjectSounds {
public:
    void PlayCoinSound() override {
        // Instance is tested again here because a caller may still hold the forwarder after the
        // manager has gone.
        if (SoundManager::Instance) SoundManager::Instance->PlayCoinSound();
    }
    void PlaySound(std::string_view soundName, bool loop) override {
        if (SoundManager::Instance) SoundManager::Instance->PlaySound(soundName, loop);
    }
};

SoundManagerOutput soundManagerOutput;
// Not owned; null selects the fallback in Current.
ObjectSounds* connected = nullptr;

}  // namespace

ObjectSounds* ObjectSounds::Current() {
    if (connected) return connected;
    return SoundManager::Instance ? &soundManagerOutput : nullptr;
}

void ObjectSounds::Connect(ObjectSounds* sounds) { connected = sounds; }

void ObjectSounds::Disconnect(ObjectSounds* sounds) {
    if (connected == sounds) connected = nullptr;
}

}  // namespace Tamberlo
