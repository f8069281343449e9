/*
 * Turns civil times into text and back with DateText, and checks that text which doesn't fit its
 * pattern gives no value instead of a nearby date.
 */
#include "engine/core/date_text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(DateTextTest, FormatsAndParsesTheCultureDefault) {
    DateTime time = DateText::FromCivil({2026, 3, 7, 21, 5, 9, 0});
    struct Case {
        const char* pattern;
        const char* text;
    };
    for (Case c : {Case{"G", "3/7/2026 9:05:09 PM"}, Case{"d", "3/7/2026"}, Case{"t", "9:05 PM"},
                   Case{"s", "2026-03-07T21:05:09"}, Case{"HH:mm", "21:05"}, Case{"yyyyMMdd", "20260307"}}) {
        EXPECT_EQ(DateText::Format(time, c.pattern), c.text) << c.pattern;
    }
    EXPECT_EQ(DateText::ParseExact("3/7/2026 9:05:09 PM", "G"), time);
    // Hour 0 is written as 12 AM and must be read back as 0. The call below names no pattern and
    // still reads the "G" form.
    EXPECT_EQ(DateText::Format(DateText::FromCivil({2026, 1, 1, 0, 30, 0, 0}), "G"), "1/1/2026 12:30:00 AM");
    EXPECT_EQ(DateText::ParseExact("1/1/2026 12:30:00 AM"), DateText::FromCivil({2026, 1, 1, 0, 30, 0, 0}));
}

TEST(DateTextTest, RejectsTextThatDoesNotMatch) {
    // Covers days and months that don't exist, a missing or overlong PM, and hour 13 on a
    // twelve-hour clock.
    for (const char* bad : {"", "2/30/2026 1:00:00 PM", "13/1/2026 1:00:00 PM", "3/7/2026 9:05:09", "3/7/2026 9:05:09 PMX",
                            "3/7/2026 13:05:09 PM", "garbage"})
        EXPECT_FALSE(DateText::ParseExact(bad, "G").has_value()) << bad;
    EXPECT_FALSE(DateText::ParseExact("24:00", "HH:mm").has_value());
    EXPECT_TRUE(DateText::ParseExact("23:59", "HH:mm").has_value());
}

} // namespace
