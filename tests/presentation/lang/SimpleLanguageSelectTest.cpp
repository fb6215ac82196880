/*
 * Checks how a component picks the current language at start or on request. A stored choice comes
 * first; without a usable one, the device's locale decides when detection is on, with a default
 * behind it, and the configured selection decides when detection is off. The tests replace the
 * device's locale with a function of their own and register tables to say which languages exist.
 * They then run a frame or call the component directly, and read the result from the localization
 * service and the warning log.
 */
#include "presentation/lang/SimpleLanguageSelect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PersistManager.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "presentation/lang/LanguageChoice.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAre;
using Testing::TestRuntime;

constexpr const char* kWarningPrefix = "[SimpleLanguageSelect:IsLanguageSupported] Language: ";

class SimpleLanguageSelectTest : public ::testing::Test {
protected:
    void SetUp() override { PersistManager::SetStore(&store_); }
    void TearDown() override { PersistManager::SetStore(nullptr); }

    Engine::Localization& localization() { return Engine::Localization::Of(test_.runtime()); }

    // Having a table is what makes a language supported, so a test leaves a code out to make it
    // unsupported.
    void Enable(const std::vector<std::string>& codes) {
        for (const std::string& code : codes) localization().SetTable(code, {{"greeting", "hello " + code}});
    }

    // A selector whose device reports locale; hooks have run, its first frame has not.
    SimpleLanguageSelect& Selector(const std::string& locale) {
        auto& select = test_.CreateObject("Language").AddComponent<SimpleLanguageSelect>();
        // Captured by value, because the component can call this after the locale argument is
        // gone.
        select.deviceLocale = [locale] { return locale; };
        return select;
    }

    // The cast only removes the const this method adds; test_ itself is not a const object, so
    // calling log() on it is well defined.
    int Warnings() const { return const_cast<TestRuntime&>(test_).log().Count(Engine::LogLevel::Warning); }

    Engine::MemoryPlayerPrefs store_;
    TestRuntime test_;
};

TEST(SimpleLanguageSelectRulesTest, TheLanguageFollowsTheDeviceTheSelectionOrTheStoredChoice) {
    const std::vector<std::string> all = {"en", "es", "fr", "de", "pt", "it"};
    struct Case {
        const char* name;
        std::vector<std::string> enabled;
        bool autoDetect;
        Lang selected;
        Lang fallback;
        const char* device;
        const char* stored;
        const char* expected;
        std::vector<std::string> warnedCodes;
    };
    // Only es, pt and fr are taken from the device. The it_IT row ends on Italian because the
    // default is it, not because of the device, just as en_GB ends on de. "es_AR" without a
    // Spanish table warns about es and falls to the default en. A stored "de" without its table
    // warns about de, then the device gets its turn and gives es.
    const Case cases[] = {
        {"a Spanish device", all, true, Lang::en, Lang::en, "es_ES.UTF-8", "", "es", {}},
        {"a Portuguese device", all, true, Lang::en, Lang::en, "pt", "", "pt", {}},
        {"a French device", all, true, Lang::en, Lang::en, "fr_FR", "", "fr", {}},
        {"a Brazilian region", all, true, Lang::en, Lang::en, "pt-BR", "", "pt", {}},
        {"a Mexican region in capitals", all, true, Lang::en, Lang::en, "ES_MX", "", "es", {}},
        {"a Canadian region with a modifier", all, true, Lang::en, Lang::en, "fr_CA.UTF-8@euro", "", "fr", {}},
        {"a German device is not followed", all, true, Lang::en, Lang::en, "de_DE.UTF-8", "", "en", {}},
        {"an Italian device takes the default", all, true, Lang::en, Lang::it, "it_IT", "", "it", {}},
        {"an English device takes the default", all, true, Lang::en, Lang::de, "en_GB", "", "de", {}},
        {"a device naming no language", all, true, Lang::en, Lang::fr, "C", "", "fr", {}},
        {"a device with no locale", all, true, Lang::en, Lang::en, "", "", "en", {}},
        {"Spanish without its table", {"en", "fr"}, true, Lang::en, Lang::en, "es_AR", "", "en", {"es"}},
        {"detection off keeps the selection", all, false, Lang::de, Lang::en, "es_ES", "", "de", {}},
        {"a stored choice beats the device", all, true, Lang::en, Lang::en, "es_ES", "it", "it", {}},
        {"a stored choice beats the selection", all, false, Lang::fr, Lang::en, "fr_FR", "pt", "pt", {}},
        {"a stored choice without its table", {"en", "es"}, true, Lang::en, Lang::en, "es_ES", "de", "es", {"de"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime test;
        Engine::MemoryPlayerPrefs store;
        PersistManager::SetStore(&store);
        // An empty entry leaves the key unwritten, so the row stands for a player who has not
        // chosen yet.
        if (*c.stored != '\0')
            store.SetString(LanguageChoice::kPreferenceKey, c.stored);
        auto& service = Engine::Localization::Of(test.runtime());
        for (const std::string& code : c.enabled) service.SetTable(code, {{"greeting", "hello"}});
        auto& select = test.CreateObject("Language").AddComponent<SimpleLanguageSelect>();
        select.autoDetect = c.autoDetect;
        select.selectedLanguage = c.selected;
        select.defaultLanguage = c.fallback;
        select.deviceLocale = [device = std::string(c.device)] { return device; };
        // All fields are set before this frame, since the component applies the language during
        // it.
        test.Step();
        EXPECT_EQ(service.currentLanguage(), c.expected);
        std::vector<std::string> warnings;
        for (const std::string& code : c.warnedCodes) warnings.push_back(kWarningPrefix + code + " NOT supported.");
        // The whole list is compared, so a row without warned codes also demands that no warning
        // was logged.
        EXPECT_EQ(test.log().Texts(Engine::LogLevel::Warning), warnings);
        // The store is declared after the runtime and is destroyed first, so the manager must drop
        // it while both still exist.
        PersistManager::SetStore(nullptr);
    }
}

TEST_F(SimpleLanguageSelectTest, SetLanguageListsTheServicesLanguages) {
    Enable({"en", "es", "fr"});
    auto& select = Selector("de_DE");
    select.SetLanguage();
    EXPECT_THAT(select.supportedLanguages, ElementsAre("en", "es", "fr"));
    // A comma follows each code, the last one included.
    EXPECT_EQ(select.supportedLanguagesString, "en,es,fr,");
}

TEST_F(SimpleLanguageSelectTest, WithoutSetOnStartNothingChangesUntilAsked) {
    Enable({"en", "es"});
    auto& select = Selector("es_ES");
    select.autoDetect = true;
    select.setOnStart = false;
    test_.Step(3);
    EXPECT_EQ(localization().currentLanguage(), "en");
    // The list is filled by SetLanguage, so an empty list shows that the three frames did not run
    // it.
    EXPECT_TRUE(select.supportedLanguages.empty());
    select.SetLanguage();
    EXPECT_EQ(localization().currentLanguage(), "es");
}

TEST_F(SimpleLanguageSelectTest, SetLanguageCanBeCalledAgainAfterAChange) {
    Enable({"en", "es", "pt"});
    auto& select = Selector("es_ES");
    select.autoDetect = true;
    test_.Step();
    ASSERT_EQ(localization().currentLanguage(), "es");
    ASSERT_TRUE(LanguageChoice::Choose(test_.runtime(), "pt"));
    // Moves the current language off pt but leaves the stored choice alone, so the return to pt
    // below can only come from the store.
    localization().SetCurrentLanguage("en");
    select.SetLanguage();
    EXPECT_EQ(localization().currentLanguage(), "pt");
    // With the choice forgotten, the next call falls back to the Spanish device.
    LanguageChoice::Clear();
    select.SetLanguage();
    EXPECT_EQ(localization().currentLanguage(), "es");
}

TEST_F(SimpleLanguageSelectTest, IsLanguageSupportedWarnsOnlyAboutMissingLanguages) {
    Enable({"en", "es"});
    auto& select = Selector("");
    select.SetLanguage();
    EXPECT_TRUE(select.IsLanguageSupported("es"));
    // Nothing so far may have warned, so the one message below belongs to the query for pt.
    EXPECT_EQ(Warnings(), 0);
    EXPECT_FALSE(select.IsLanguageSupported("pt"));
    EXPECT_THAT(test_.log().Texts(Engine::LogLevel::Warning),
                ElementsAre("[SimpleLanguageSelect:IsLanguageSupported] Language: pt NOT supported."));
}

TEST_F(SimpleLanguageSelectTest, InstallFollowsTheDeviceFromTheFirstFrame) {
    Enable({"en", "es", "fr", "de", "pt", "it"});
    auto& select = SimpleLanguageSelect::Install(test_.runtime().scenes().GetActiveScene());
    select.deviceLocale = [] { return std::string("fr_BE.UTF-8"); };
    EXPECT_EQ(select.gameObject().name(), "LanguageSelect");
    EXPECT_TRUE(select.autoDetect);
    EXPECT_EQ(select.defaultLanguage, Lang::en);
    // Install alone changes nothing yet, which leaves room to replace deviceLocale before the
    // first frame reads it.
    EXPECT_EQ(localization().currentLanguage(), "en");
    test_.Step();
    EXPECT_EQ(localization().currentLanguage(), "fr");
}

TEST(SimpleLanguageSelectMapTest, OnlySpanishPortugueseAndFrenchAreFollowed) {
    struct Case {
        const char* code;
        std::optional<Lang> expected;
    };
    // English, German and Italian have Lang values but still map to nothing, which sends the
    // component to its default language.
    const Case cases[] = {{"es", Lang::es}, {"pt", Lang::pt}, {"fr", Lang::fr}, {"en", std::nullopt},
                          {"de", std::nullopt}, {"it", std::nullopt}, {"ca", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(SimpleLanguageSelect::MapDeviceLanguage(c.code), c.expected) << c.code;
}

}  // namespace
}  // namespace Tamberlo
