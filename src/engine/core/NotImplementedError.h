#pragma once

#include <stdexcept>
#include <string>

namespace Tamberlo::Engine {

/// Thrown by operations that exist in the interface but have no behaviour.
class NotImplementedError : public std::logic_error {
public:
    /// What is not implemented.
    explicit NotImplementedError(const std::string& what) : std::logic_error("Not implemented: " + what) {}
};

}  // namespace Tamberlo::Engine
