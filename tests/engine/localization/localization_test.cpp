/*
 * Checks the Localization service: its start-up promise, the list of locales, the selected locale
 * with its change event, and the system language. The calls are static, while the fixture supplies
 * the Runtime whose step completes initialization. Locale names from the environment are parsed by
 * a free function, which is tested without a Runtime.
 */
#include "engine/localization/localization.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // Declared before the runtime, so the capture exists while the Runtime is built and until
    // after it is destroyed.
    LogCapture log;
    Runtime runtime;
};

TEST_F(LocalizationTest, InitializationResolvesAfterOneFrameAndIsShared) {
    Promise<void> first = Localization::Initialize();
    EXPECT_TRUE(first.IsPending());
    EXPECT_FALSE(Localization::IsInitialized());
    // A second call while the first is pending gives the same promise, so several callers can wait
    // for one start.
    EXPECT_EQ(Localization::Initialize(), first);

    runtime.Step();
    EXPECT_TRUE(first.IsResolved());
    EXPECT_TRUE(Localization::IsInitialized());
}

TEST_F(LocalizationTest, SelectingALocaleRaisesTheChangeOnceAndRefusesUnknownOnes) {
    Localization::RegisterLocale({"en-US", "English (United States)"});
    Localization::RegisterLocale({"fr-FR", "French (France)"});
    ASSERT_EQ(Localization::AvailableLocales().size(), 2u);
    EXPECT_FALSE(Localization::SelectedLocale().has_value());

    std::vector<std::string> changes;
    // The handler refers to the local vector, so no locale change may be raised after the test
    // body has ended.
    Localization::SelectedLocaleChanged().Add([&](const Locale& locale) { changes.push_back(locale.cultureCode); });

    // Three calls leave one entry in changes. Selecting French again succeeds without raising the
    // event, and the unknown locale is refused with a warning while French stays selected.
    EXPECT_TRUE(Localization::SetSelectedLocale(Localization::AvailableLocales()[1]));
    EXPECT_TRUE(Localization::SetSelectedLocale({"fr-FR", "French (France)"})); // already selected
    EXPECT_FALSE(Localization::SetSelectedLocale({"xx-XX", "Nowhere"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"fr-FR"}));
    EXPECT_EQ(Localization::SelectedLocale()->englishName, "French (France)");
    EXPECT_TRUE(log.Contains("'xx-XX' is not an available locale", LogLevel::Warning));
}

TEST_F(LocalizationTest, ContentWithoutLocalesGetsADefaultListThatStartsWithEnglish) {
    const auto& locales = Localization::AvailableLocales();
    ASSERT_FALSE(locales.empty());
    EXPECT_EQ(locales[0].englishName, "English");

    // Registering a locale replaces the default list. Of the three tried here one stays: the
    // nameless one and the second "de" each draw a warning, and hence the size of 1 and the two
    // warnings.
    Localization::RegisterLocale({"", "Nameless"});
    Localization::RegisterLocale({"de", "German"});
    Localization::RegisterLocale({"de", "German again"});
    ASSERT_EQ(Localization::AvailableLocales().size(), 1u);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

// A headless run starts out as English rather than following the machine, which keeps results the
// same everywhere until a test sets another language.
TEST_F(LocalizationTest, HeadlessRunsReportTheirFixedLanguage) {
    EXPECT_EQ(Localization::SystemLanguage(), SystemLanguage::English);
    Localization::SetHeadlessSystemLanguage(SystemLanguage::Dutch);
    EXPECT_EQ(Localization::SystemLanguage(), SystemLanguage::Dutch);
    EXPECT_EQ(SystemLanguageName(Localization::SystemLanguage()), "Dutch");
}

TEST(SystemLanguageTest, LocaleNamesGiveTheirLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Encoding, modifier and letter case do not matter, and the region counts only for Chinese:
    // zh_CN is simplified, zh_TW traditional, and zh alone stays general. The three-letter tlh
    // must give Unknown and not be cut down to two letters.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr_CA", SystemLanguage::French},
        {"pt_BR.utf8@euro", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"DE_de", SystemLanguage::German},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"tlh_KL", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSystemLanguage(c.locale), c.language) << c.locale;
}

} // namespace
