/*
 * Hands a sound name on to the sound manager, which looks up the clip.
 */
#include "presentation/PlaySound.h"

#include "presentation/SoundManager.h"

namespace Tamberlo {

void PlaySound::Play(const std::string& soundName) {
    if (SoundManager::Instance)
        SoundManager::Instance->PlaySound(soundName, false);
}

}  // namespace Tamberlo
