/*
 * Checks the text produced for byte sizes, Roman numerals and metre lengths shown in feet or
 * inches. Most cases are tables of input and exact expected text, chosen around rounding and unit
 * boundaries. Bad decimal counts are bounded and logged, while numbers outside the Roman range
 * throw.
 */
#include "core/text/formatters.h"

#include "core/text/roman_numerals.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using Veltra::TextUtils::Formatters;
using Veltra::TextUtils::RomanNumerals;

TEST(FormattersTest, SizesInTheLargestUnitUnderAThousand) {
    struct Case {
        std::int64_t value;
        int places;
        const char* text;
    };
    // Units step by 1024, but a value moves up once it would need four digits: 1000 / 1024 is
    // 0.98, printed as 1.0 KB. Zero keeps a single decimal even when three are asked for.
    const Case cases[] = {
        {1536, 1, "1.5 KB"},
        {999, 1, "999.0 bytes"},
        {1000, 1, "1.0 KB"},
        {1023, 1, "1.0 KB"},
        {1048576, 2, "1.00 MB"},
        {-1536, 2, "-1.50 KB"},
        {0, 3, "0.0 bytes"},
        {1, 0, "1 bytes"},
        {1280, 1, "1.3 KB"},         // exactly 1.25: half away from zero
        {1048575, 2, "1.00 MB"},     // 1024.00 KB would show four digits
        {1048575, 6, "0.999999 MB"}, // so would 1023.999023 KB
        {5368709120, 1, "5.0 GB"},
        {std::numeric_limits<std::int64_t>::max(), 3, "8.000 EB"},
        {std::numeric_limits<std::int64_t>::min(), 1, "-8.0 EB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Formatters::SizeSuffix(c.value, c.places), c.text) << c.value;
}

TEST(FormattersTest, DecimalPlacesOutsideTheRangeAreBoundedWithAWarning) {
    Engine::LogCapture log;
    EXPECT_EQ(Formatters::SizeSuffix(1536, -2), "2 KB");
    // The count is capped at 99 decimals, so the text is 2 + 99 + 3 = 104 characters long.
    EXPECT_EQ(Formatters::SizeSuffix(1536, 1 << 30).size(), std::string("1.").size() + 99 + std::string(" KB").size());
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 2);
}

TEST(FormattersTest, RomanNumerals) {
    struct Case {
        int number;
        const char* roman;
    };
    for (Case c : {Case{1994, "MCMXCIV"}, Case{3999, "MMMCMXCIX"}, Case{4, "IV"}, Case{0, ""}, Case{1, "I"},
                   Case{2024, "MMXXIV"}, Case{444, "CDXLIV"}})
        EXPECT_EQ(Formatters::ToRoman(c.number), c.roman) << c.number;
    for (int outside : {4000, -1}) {
        // The exception is caught by hand so that its message can be compared as well as its type.
        try {
            RomanNumerals::ToRoman(outside);
            ADD_FAILURE() << outside << " was converted";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "insert value betwheen 1 and 3999");
        }
    }
}

TEST(FormattersTest, LengthLabels) {
    // 1.8 m is about 70.87 inches, or 5 ft 10.87 in; the inches are cut, not rounded to 11.
    EXPECT_EQ(Formatters::ToFeetAndInchesLabel(1.8f), "5ft 10in");
    EXPECT_EQ(Formatters::ToFeetAndInchesLabel(0.3048f), "1ft 0in");
    EXPECT_EQ(Formatters::ToInchesLabel(1), "39.4in");
    EXPECT_EQ(Formatters::ToInchesLabel(0), "0.0in");
}

} // namespace
