/*
 * Plays stereo samples by pushing them into the queue of SDL's default playback device. Open has
 * to succeed before Queue accepts samples; it settles on float or signed 16-bit and records the
 * choice in format_, which BytesPerFrame and Queue rely on. A device_ of 0 marks the closed state,
 * so Close can be repeated.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Tamberlo::Engine {

SdlAudioOutput::~SdlAudioOutput() {
    Close();
    if (subsystemStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open() {
    Close();
    // Started once and kept across reopens, to match the single SDL_QuitSubSystem in the
    // destructor.
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            lastError_ = SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
    }
    // Only the sample format may differ from the request; SDL converts rate and channel count
    // itself, so the mixer's frames fit as they are.
    if (OpenWith(AUDIO_F32SYS, SDL_AUDIO_ALLOW_FORMAT_CHANGE)) {
        if (format_ == AUDIO_F32SYS || format_ == AUDIO_S16SYS)
            return true;
        // Any other native format is left to SDL's converter rather than handled here.
        Close();
        return OpenWith(AUDIO_F32SYS, 0);
    }
    return false;
}

bool SdlAudioOutput::OpenWith(SDL_AudioFormat format, int allowedChanges) {
    SDL_AudioSpec want{};
    want.freq = AudioClip::kDefaultSampleRate;
    want.format = format;
    want.channels = 2;
    want.samples = 1024;
    // A null callback selects SDL's queueing mode, which SDL_QueueAudio requires.
    want.callback = nullptr;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowedChanges);
    if (device_ == 0) {
        lastError_ = SDL_GetError();
        return false;
    }
    format_ = have.format;
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    format_ = 0;
}

bool SdlAudioOutput::isLost() const {
    return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
}

std::uint32_t SdlAudioOutput::QueuedBytes() const {
    return device_ != 0 ? SDL_GetQueuedAudioSize(device_) : 0;
}

int SdlAudioOutput::BytesPerFrame() const {
    return format_ == AUDIO_S16SYS ? 2 * static_cast<int>(sizeof(std::int16_t))
                                   : 2 * static_cast<int>(sizeof(float));
}

std::int16_t SdlAudioOutput::ToS16(float sample) {
    if (std::isnan(sample))
        return 0;
    // Clamping first keeps the result within 16 bits: 1 gives 32767, -1 gives -32767 and 0.5
    // rounds to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

bool SdlAudioOutput::Queue(std::span<const float> interleavedStereo) {
    if (device_ == 0) {
        lastError_ = "no audio device is open";
        return false;
    }
    if (interleavedStereo.empty())
        return true;
    int result;
    if (format_ == AUDIO_S16SYS) {
        // A member, so its storage is reused from block to block.
        converted_.resize(interleavedStereo.size());
        std::transform(interleavedStereo.begin(), interleavedStereo.end(), converted_.begin(), ToS16);
        result = SDL_QueueAudio(device_, converted_.data(),
                                static_cast<Uint32>(converted_.size() * sizeof(std::int16_t)));
    } else {
        result = SDL_QueueAudio(device_, interleavedStereo.data(),
                                static_cast<Uint32>(interleavedStereo.size() * sizeof(float)));
    }
    if (result != 0) {
        lastError_ = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace Tamberlo::Engine
