#pragma once

#include <stdexcept>
#include <string>

namespace Tamberlo::Engine {

/// Thrown when an argument lies outside its allowed range; names the argument.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    /// The name of the rejected argument, e.g. "episode".
    explicit ArgumentOutOfRangeError(std::string argumentName)
        : std::out_of_range("Argument out of range: " + argumentName), argumentName_(std::move(argumentName)) {}
    /// The rejected argument's name.
    const std::string& ArgumentName() const { return argumentName_; }

private:
    std::string argumentName_;
};

}  // namespace Tamberlo::Engine
