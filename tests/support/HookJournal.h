#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tamberlo::Testing {

/// An ordered list of "label:Hook" entries written by HookRecorder behaviours.
class HookJournal {
public:
    /// Appends an entry.
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    /// Every entry so far, in order.
    const std::vector<std::string>& entries() const { return entries_; }
    /// Entries that end with ":<hook>", in order (e.g. Only("Create")).
    std::vector<std::string> Only(const std::string& hook) const {
        std::vector<std::string> out;
        const std::string suffix = ":" + hook;
        for (const auto& e : entries_)
            if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }
    /// Forgets every entry.
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace Tamberlo::Testing
