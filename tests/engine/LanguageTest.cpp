/*
 * Checks how a language tag is reduced to its primary language and where the system's tag comes
 * from. A source set by the host is asked first, and without one the locale variables are read in
 * order. Both the variables and the source are shared by the whole process, so the fixture saves
 * the variables and restores them after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/host/Language.h"

using namespace pe;

TEST(LanguageTest, ThePrimaryLanguageOfATag) {
    // The tag is cut at its region, encoding or modifier and put in lower case. C and POSIX name
    // no language, and a tag with nothing before its separator gives an empty one.
    const std::map<std::string, std::string> cases = {
        {"fr_CA.UTF-8", "fr"}, {"fr-CA", "fr"}, {"DE", "de"}, {"pt_BR@euro", "pt"}, {"nb", "nb"},
        {"C", ""},             {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""},             {"_x", ""},
    };
    for (const auto& [tag, language] : cases) EXPECT_EQ(primaryLanguage(tag), language) << tag;
}

// The variables as the C library reads them for messages, each set or not,
// put back afterwards.
class EnvironmentLanguage : public ::testing::Test {
protected:
    // In order of precedence; set() relies on the same order.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* n : kNames)
            if (const char* v = std::getenv(n)) saved_[n] = v;
    }
    void TearDown() override {
        for (const char* n : kNames) {
            // A variable that was unset has no entry here and is unset again, not left empty.
            if (saved_.count(n)) setenv(n, saved_[n].c_str(), 1);
            else unsetenv(n);
        }
        setLanguageSource({});
    }
    static void set(std::optional<std::string> all, std::optional<std::string> messages, std::optional<std::string> lang) {
        // Pairs each argument with the name at the same index; nullopt unsets the variable, while
        // an empty string sets it to empty.
        const std::optional<std::string>* values[] = {&all, &messages, &lang};
        for (int i = 0; i < 3; ++i) {
            if (*values[i]) setenv(kNames[i], values[i]->value().c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    std::map<std::string, std::string> saved_;
};

TEST_F(EnvironmentLanguage, TheFirstSetVariableSpeaks) {
    setLanguageSource({});
    set("sv_SE.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(systemLanguage(), "sv");
    set(std::nullopt, "de_DE.UTF-8", "fr_FR.UTF-8");
    EXPECT_EQ(systemLanguage(), "de");
    set("", "", "fr_FR.UTF-8");  // empty counts as not set
    EXPECT_EQ(systemLanguage(), "fr");
    set(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(systemLanguage(), "");
}

TEST_F(EnvironmentLanguage, AHostsSourceComesBeforeTheEnvironment) {
    set(std::nullopt, std::nullopt, "fr_FR.UTF-8");
    // The host's tag is reduced like any other, so pl-PL gives pl.
    setLanguageSource([] { return std::string("pl-PL"); });
    EXPECT_EQ(systemLanguage(), "pl");
    setLanguageSource({});
    EXPECT_EQ(systemLanguage(), "fr");
}
