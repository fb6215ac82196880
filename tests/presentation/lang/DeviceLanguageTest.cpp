/*
 * Checks how a locale string is cut down to a language code and how the locale is found from the
 * process environment. The detection tests hold a guard object that empties four locale variables
 * for its lifetime, so the result does not hinge on the settings of the machine.
 */
#include "presentation/lang/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace Tamberlo {
namespace {

TEST(DeviceLanguageTest, PrimaryCodeDropsRegionScriptEncodingAndModifier) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // An empty result means no language: C and POSIX name none, "_US" has nothing before the
    // separator and "e1" contains a digit. "EN_us" shows that the code is lower-cased.
    const Case cases[] = {
        {"es", "es"},          {"es_MX", "es"},      {"pt-BR", "pt"},         {"fr_CA.UTF-8", "fr"},
        {"de_DE@euro", "de"},  {"EN_us", "en"},      {"zh-Hant-TW", "zh"},    {"sr_RS@latin", "sr"},
        {"C", ""},             {"C.UTF-8", ""},      {"POSIX", ""},           {"", ""},
        {"_US", ""},           {"e1_XX", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceLanguage::PrimaryCode(c.locale), c.expected) << c.locale;
}

// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const char* value = std::getenv(kNames[i]);
            // The value is copied before unsetenv, as getenv's pointer need not outlive a change
            // to the environment. An empty optional marks a variable that was not set, unlike one
            // set to "".
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(kNames[i]);
        }
    }
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // A variable that was absent is removed again, because setting it to "" would leave it
            // present.
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

private:
    static constexpr std::array<const char*, 4> kNames = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::array<std::optional<std::string>, 4> saved_;
};

TEST(DeviceLanguageTest, DetectReadsTheLanguageOfTheSession) {
    LocaleEnvironment environment;
    environment.Set("LANG", "pt_BR.UTF-8");
    EXPECT_EQ(DeviceLanguage::PrimaryCode(DeviceLanguage::Detect()), "pt");
}

TEST(DeviceLanguageTest, DetectGivesNoLanguageWhenNoneIsSet) {
    LocaleEnvironment environment;
    EXPECT_EQ(DeviceLanguage::PrimaryCode(DeviceLanguage::Detect()), "");
}

}  // namespace
}  // namespace Tamberlo
