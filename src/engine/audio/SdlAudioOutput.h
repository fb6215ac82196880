#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"

namespace Tamberlo::Engine {

/// The default playback device through SDL's queueing interface, in 32-bit float or, when the
/// device insists, signed 16-bit samples.
class SdlAudioOutput : public AudioOutput {
public:
    /// Nothing is opened until Open.
    SdlAudioOutput() = default;
    /// Closes the device and releases SDL's audio subsystem if this output started it.
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Starts SDL's audio subsystem if needed and opens the default playback device, unpaused.
    bool Open() override;
    /// Closes the device; SDL drops what was queued.
    void Close() override;
    /// True while a device is open.
    bool isOpen() const override { return device_ != 0; }
    /// True when SDL reports the open device stopped, which it does once the device is gone.
    bool isLost() const override;
    /// SDL_GetQueuedAudioSize of the device.
    std::uint32_t QueuedBytes() const override;
    /// 8 for float32 stereo, 4 for 16-bit stereo.
    int BytesPerFrame() const override;
    /// Converts if the device is 16-bit, then SDL_QueueAudio.
    bool Queue(std::span<const float> interleavedStereo) override;
    /// True when deviceId is the open device's SDL id.
    bool Owns(std::uint32_t deviceId) const override { return device_ != 0 && deviceId == device_; }
    /// SDL's message for the last failure.
    const std::string& lastError() const override { return lastError_; }

    /// A float sample as a signed 16-bit one: clamped to -1..1, scaled by 32767, NaN as silence.
    static std::int16_t ToS16(float sample);

    /// The format the device was opened with (AUDIO_F32SYS or AUDIO_S16SYS); 0 while closed.
    SDL_AudioFormat format() const { return device_ != 0 ? format_ : 0; }

private:
    bool OpenWith(SDL_AudioFormat format, int allowedChanges);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioFormat format_ = 0;
    bool subsystemStarted_ = false;
    std::vector<std::int16_t> converted_;
    std::string lastError_;
};

}  // namespace Tamberlo::Engine
