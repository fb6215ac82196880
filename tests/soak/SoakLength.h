#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace Tamberlo::Testing {

/// How long the soak, monkey and kill tests run, from TAMBERLO_SOAK: "full" (the `make soak` run),
/// "quick" (the sanitizer build, several times slower) or anything else for the short run of
/// `make test`. Every test names the length it ran in its output, so a shortened run is never mistaken
/// for the long one.
class SoakLength {
public:
    /// The length asked for in the environment.
    static SoakLength FromEnvironment() {
        const char* value = std::getenv("TAMBERLO_SOAK");
        const std::string_view text = value ? value : "";
        if (text == "full") return SoakLength(Kind::Full);
        if (text == "quick") return SoakLength(Kind::Quick);
        return SoakLength(Kind::Short);
    }

    /// One of the three values, by length.
    template <class T>
    T Pick(T quick, T shortRun, T full) const {
        return kind_ == Kind::Full ? full : kind_ == Kind::Quick ? quick : shortRun;
    }
    /// "full", "short" or "quick".
    std::string Name() const { return Pick<std::string>("quick", "short", "full"); }
    /// True for the long run.
    bool IsFull() const { return kind_ == Kind::Full; }

private:
    enum class Kind : int { Quick, Short, Full };
    explicit SoakLength(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace Tamberlo::Testing
