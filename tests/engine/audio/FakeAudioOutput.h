#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace Tamberlo::Engine {

/// A sound device the test controls: it plays only when told to, can fail to open, and can vanish.
class FakeAudioOutput : public AudioOutput {
public:
    /// Device id this output answers to in removal events.
    static constexpr std::uint32_t kDeviceId = 7;

    bool Open() override {
        ++openCalls;
        const bool ok = openResults.empty() ? true : openResults.front();
        if (!openResults.empty())
            openResults.pop_front();
        open = ok;
        lost = false;
        queuedFrames = 0;
        error = ok ? "" : "no such device";
        return ok;
    }
    void Close() override {
        if (open)
            ++closeCalls;
        open = false;
        queuedFrames = 0;
    }
    bool isOpen() const override { return open; }
    bool isLost() const override { return open && lost; }
    std::uint32_t QueuedBytes() const override {
        return static_cast<std::uint32_t>(queuedFrames * bytesPerFrame);
    }
    int BytesPerFrame() const override { return bytesPerFrame; }
    bool Queue(std::span<const float> samples) override {
        if (refuseQueue) {
            error = "queue refused";
            return false;
        }
        queuedFrames += static_cast<std::int64_t>(samples.size() / 2);
        queueSizes.push_back(static_cast<int>(samples.size() / 2));
        played.insert(played.end(), samples.begin(), samples.end());
        return true;
    }
    bool Owns(std::uint32_t deviceId) const override { return open && deviceId == kDeviceId; }
    const std::string& lastError() const override { return error; }

    /// The device plays frames from its queue.
    void Consume(std::int64_t frames) { queuedFrames = frames >= queuedFrames ? 0 : queuedFrames - frames; }

    std::deque<bool> openResults;  ///< answers of the next Open calls; true once they run out
    int openCalls = 0;
    int closeCalls = 0;
    bool open = false;
    bool lost = false;
    bool refuseQueue = false;
    int bytesPerFrame = 8;
    std::int64_t queuedFrames = 0;
    std::vector<int> queueSizes;  ///< frames of each Queue call
    std::vector<float> played;    ///< everything queued, interleaved stereo
    std::string error;
};

}  // namespace Tamberlo::Engine
