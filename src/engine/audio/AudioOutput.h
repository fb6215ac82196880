#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Tamberlo::Engine {

/// Where the mixer sends its samples: a sound device fed by queueing, always stereo at
/// AudioClip::kDefaultSampleRate. Used from the main thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Opens the device; false (with lastError() set) when there is none or it refuses.
    virtual bool Open() = 0;
    /// Closes the device and drops whatever was still queued; harmless when not open.
    virtual void Close() = 0;
    /// True between a successful Open and Close.
    virtual bool isOpen() const = 0;
    /// True when an open device has gone away (unplugged, server stopped).
    virtual bool isLost() const = 0;
    /// Bytes queued and not yet played.
    virtual std::uint32_t QueuedBytes() const = 0;
    /// Bytes one stereo frame takes in the device's format.
    virtual int BytesPerFrame() const = 0;
    /// Converts interleaved stereo float samples to the device's format and queues them.
    virtual bool Queue(std::span<const float> interleavedStereo) = 0;
    /// True when the device id of an SDL_AUDIODEVICEREMOVED event is this output's open device.
    virtual bool Owns(std::uint32_t deviceId) const = 0;
    /// Why the last Open or Queue failed.
    virtual const std::string& lastError() const = 0;
};

}  // namespace Tamberlo::Engine
