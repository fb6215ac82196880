/*
 * Ties a click on a menu button to choosing the next language. The click listener holds a Ref and
 * calls Press, which switches through LanguageChoice, rewrites the label and then tells the owner
 * through onChanged. OnStart shows the name before any press.
 */
#include "presentation/lang/LanguageButton.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Label.h"
#include "presentation/lang/LanguageChoice.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {

LanguageButton& LanguageButton::Attach(AnimatedButton& button, Engine::Label* label) {
    auto& languageButton = button.gameObject().AddComponent<LanguageButton>();
    languageButton.label = label;
    // The button's callbacks may outlive this behaviour if it is removed on its own.
    button.onClick().AddListener([target = Engine::Ref<LanguageButton>(&languageButton)] {
        if (LanguageButton* self = target.get())
            self->Press();
    });
    return languageButton;
}

std::string LanguageButton::Press() {
    const std::string code = LanguageChoice::ChooseNext(runtime());
    // The label is rewritten first, so onChanged runs with the new language already current and
    // shown.
    Refresh();
    if (onChanged)
        onChanged(code);
    return code;
}

void LanguageButton::Refresh() {
    if (Engine::Label* text = label.get())
        text->SetText(Engine::Localization::Of(runtime()).Translate(LanguageChoice::kLanguageNameTerm));
}

void LanguageButton::OnStart() {
    Refresh();
}

}  // namespace Tamberlo
