/*
 * Checks choosing a language, storing the choice and stepping through the languages with a button.
 * A choice shows in two places, the localization service's current language and the stored
 * preference, so the tests look at both. The fixture puts an in-memory store behind the static
 * persist manager and registers three small language tables before each test.
 */
#include "presentation/lang/LanguageChoice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PersistManager.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/ui/Label.h"
#include "presentation/lang/LanguageButton.h"
#include "support/TestRuntime.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {
namespace {

using Testing::TestRuntime;

class LanguageChoiceTest : public ::testing::Test {
protected:
    // The order of registration matters: stepping and the refusal message are both expected to
    // follow en, es, de. Each table holds just the language's own name, which is what the button's
    // label shows.
    void SetUp() override {
        PersistManager::SetStore(&store_);
        const std::pair<const char*, const char*> names[] = {{"en", "English"}, {"es", "Español"}, {"de", "Deutsch"}};
        for (const auto& [code, name] : names)
            localization().SetTable(code, {{std::string(LanguageChoice::kLanguageNameTerm), name}});
    }
    // The manager is used through static calls and outlasts the fixture, so it must let go of
    // store_ before that member is destroyed.
    void TearDown() override { PersistManager::SetStore(nullptr); }

    Engine::Localization& localization() { return Engine::Localization::Of(test_.runtime()); }
    std::string Stored() const { return store_.GetString(LanguageChoice::kPreferenceKey, "<none>"); }

    Engine::MemoryPlayerPrefs store_;
    TestRuntime test_;
};

TEST_F(LanguageChoiceTest, ChooseMakesTheLanguageCurrentAndStoresIt) {
    EXPECT_EQ(LanguageChoice::Stored(), "");
    ASSERT_TRUE(LanguageChoice::Choose(test_.runtime(), "de"));
    EXPECT_EQ(localization().currentLanguage(), "de");
    EXPECT_EQ(Stored(), "de");
    EXPECT_EQ(LanguageChoice::Stored(), "de");
}

TEST_F(LanguageChoiceTest, ALanguageWithoutTranslationsIsRefusedAndNothingChanges) {
    ASSERT_TRUE(LanguageChoice::Choose(test_.runtime(), "es"));
    // Codes must match exactly: "ES" differs in case and "es_ES" carries a region, so neither
    // finds the es table. Clearing the log each time ties one error to one refused code.
    for (const char* code : {"fr", "", "ES", "es_ES"}) {
        SCOPED_TRACE(code);
        test_.log().Clear();
        EXPECT_FALSE(LanguageChoice::Choose(test_.runtime(), code));
        EXPECT_EQ(localization().currentLanguage(), "es");
        EXPECT_EQ(Stored(), "es");
        EXPECT_EQ(test_.log().Texts(Engine::LogLevel::Error),
                  std::vector<std::string>{"[LanguageChoice] Language \"" + std::string(code) +
                                           "\" has no translations; choose one of: en es de"});
    }
}

TEST_F(LanguageChoiceTest, ChooseNextStepsThroughTheEnabledLanguagesAndWraps) {
    std::vector<std::string> seen;
    // Stepping starts from en, so the third step wraps from de back to en and the fourth goes on
    // to es.
    for (int i = 0; i < 4; ++i) seen.push_back(LanguageChoice::ChooseNext(test_.runtime()));
    EXPECT_EQ(seen, (std::vector<std::string>{"es", "de", "en", "es"}));
    EXPECT_EQ(localization().currentLanguage(), "es");
    EXPECT_EQ(Stored(), "es");
}

TEST_F(LanguageChoiceTest, ClearForgetsTheChoiceButKeepsTheCurrentLanguage) {
    ASSERT_TRUE(LanguageChoice::Choose(test_.runtime(), "de"));
    LanguageChoice::Clear();
    EXPECT_EQ(LanguageChoice::Stored(), "");
    EXPECT_EQ(localization().currentLanguage(), "de");
}

TEST(LanguageChoiceWithoutStoreTest, ChoosingWorksForTheSessionWithoutAStore) {
    PersistManager::SetStore(nullptr);
    TestRuntime test;
    Engine::Localization::Of(test.runtime()).SetTable("it", {{"a", "b"}});
    EXPECT_TRUE(LanguageChoice::Choose(test.runtime(), "it"));
    EXPECT_EQ(Engine::Localization::Of(test.runtime()).currentLanguage(), "it");
    EXPECT_EQ(LanguageChoice::Stored(), "");
}

TEST_F(LanguageChoiceTest, TheButtonShowsEachLanguageInItsOwnNameAndReportsTheChange) {
    Engine::GameObject& object = test_.CreateObject("LanguageButton");
    auto& button = object.AddComponent<AnimatedButton>();
    Engine::GameObject& text = test_.CreateObject("Text");
    auto& label = text.AddComponent<Engine::Label>();
    LanguageButton& language = LanguageButton::Attach(button, &label);
    std::vector<std::string> changes;
    language.onChanged = [&](const std::string& code) { changes.push_back(code); };
    test_.Step();
    EXPECT_EQ(label.text(), "English");

    button.onClick().Invoke();
    EXPECT_EQ(label.text(), "Español");
    button.onClick().Invoke();
    EXPECT_EQ(label.text(), "Deutsch");
    EXPECT_EQ(changes, (std::vector<std::string>{"es", "de"}));
    EXPECT_EQ(Stored(), "de");

    // With the component gone, a click must leave German in place; a handler still subscribed
    // would wrap on to English.
    test_.runtime().DestroyImmediate(language);
    button.onClick().Invoke();
    EXPECT_EQ(localization().currentLanguage(), "de");
}

}  // namespace
}  // namespace Tamberlo
