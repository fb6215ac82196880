#pragma once

#include <functional>
#include <vector>

namespace Tamberlo::Engine {

/// A scene load or unload, or a resource request, that completes at the end of a later frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// True once the operation has completed.
    bool isDone() const { return isDone_; }
    /// 0 until done, then 1.
    float progress() const { return isDone_ ? 1.0f : 0.0f; }
    /// Runs fn when the operation completes (at once if it already has).
    void OnCompleted(std::function<void()> fn) {
        if (isDone_) {
            fn();
        } else {
            completed_.push_back(std::move(fn));
        }
    }
    /// Marks the operation done and runs the completion callbacks (engine use).
    void Complete() {
        isDone_ = true;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& fn : callbacks) fn();
    }

private:
    bool isDone_ = false;
    std::vector<std::function<void()>> completed_;
};

}  // namespace Tamberlo::Engine
