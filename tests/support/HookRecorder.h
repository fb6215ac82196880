#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "support/HookJournal.h"

namespace Tamberlo::Testing {

/// A behaviour that writes its lifecycle hooks ("label:Create", "label:Enable", "label:Start",
/// "label:Disable", "label:Destroy") to a journal, counts its frame hooks, and runs optional actions
/// from them so a test can destroy, create or deactivate things from inside a hook.
class HookRecorder : public Engine::Behaviour {
public:
    using Action = std::function<void(HookRecorder&)>;

    HookRecorder(HookJournal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    int updates = 0;       ///< OnUpdate calls
    int fixedUpdates = 0;  ///< OnFixedUpdate calls
    int lateUpdates = 0;   ///< OnLateUpdate calls
    Action onCreate;       ///< run inside OnCreate, after the entry is written
    Action onEnable;
    Action onStart;
    Action onUpdate;
    Action onDisable;
    Action onDestroy;

    void OnCreate() override { Record("Create", onCreate); }
    void OnEnable() override { Record("Enable", onEnable); }
    void OnStart() override { Record("Start", onStart); }
    void OnDisable() override { Record("Disable", onDisable); }
    void OnDestroy() override { Record("Destroy", onDestroy); }
    void OnUpdate() override {
        ++updates;
        if (onUpdate)
            onUpdate(*this);
    }
    void OnFixedUpdate() override { ++fixedUpdates; }
    void OnLateUpdate() override { ++lateUpdates; }

private:
    void Record(const char* hook, const Action& action) {
        journal_->Add(label_ + ":" + hook);
        if (action)
            action(*this);
    }

    HookJournal* journal_;
    std::string label_;
};

}  // namespace Tamberlo::Testing
