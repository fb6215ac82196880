#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class AnimatedButton;

/// A settings button that steps through the translated languages: each press chooses the next
/// enabled language by hand (stored, see LanguageChoice) and shows that language's own name.
class LanguageButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Label> label;  ///< shows the current language's name; may be unset
    /// Runs after each change with the new code; texts already built keep their language until
    /// their screen is built again, so the owner typically rebuilds its scene here.
    std::function<void(const std::string&)> onChanged;

    /// Adds a LanguageButton to button's object, showing its name on label, and makes every click
    /// of button press it.
    static LanguageButton& Attach(AnimatedButton& button, Engine::Label* label);

    /// Chooses the next language, refreshes the label and calls onChanged; returns the new code.
    std::string Press();
    /// Writes the current language's name on the label.
    void Refresh();

    /// Shows the name once the language of the scene has been chosen.
    void OnStart() override;
};

}  // namespace Tamberlo
