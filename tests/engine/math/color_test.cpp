/*
 * Checks colour conversions between float colours, HSV, 8-bit Color32 and HTML text, along with
 * blending and arithmetic. Conversions are mostly run there and back, with a small tolerance for
 * floats and exact comparison for bytes and text.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine {
namespace {

// Compares channel by channel, so a failure shows which one is off.
void ExpectNear(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(Color, HsvRoundTrips) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of a full turn. For (0.2, 0.6, 0.4) the spread is 0.4 and green leads, so
    // hue is (2 + 0.2 / 0.4) / 6 = 5/12 and saturation 0.4 / 0.6 = 2/3. For (1, 0, 0.25) the raw
    // value -0.25 / 6 is negative and wraps to 23/24. Greys have no hue and report 0.
    const Case cases[] = {
        {Color::Red(), 0, 1, 1},          {Color::Green(), 1.0f / 3, 1, 1}, {Color::Blue(), 2.0f / 3, 1, 1},
        {Color::Magenta(), 5.0f / 6, 1, 1}, {Color::Gray(), 0, 0, 0.5f},     {Color::Black(), 0, 0, 0},
        {{0.2f, 0.6f, 0.4f}, 5.0f / 12, 2.0f / 3, 0.6f}, {{1, 0, 0.25f}, 23.0f / 24, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb.ToHexRGBA());
        // Starts from -1, which no case expects, so an output left unset is noticed.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        ExpectNear(Color::HSVToRGB(h, s, v), c.rgb);
    }
    // Hue wraps around: 4/3 of a turn is the same as 1/3, which is green.
    ExpectNear(Color::HSVToRGB(1.0f + 1.0f / 3, 1, 1), Color::Green());
}

TEST(Color, Color32ConvertsWithRounding) {
    // 0.5 * 255 = 127.5 rounds up to 128, 0.999 gives 254.7 and so 255, and values outside 0 to 1
    // are clamped first.
    const Color32 bytes(Color(0.5f, 1.2f, -0.3f, 0.999f));
    EXPECT_EQ(bytes, Color32(128, 255, 0, 255));
    const Color back = Color32(51, 0, 255, 128);
    ExpectNear(back, Color(0.2f, 0, 1, 128 / 255.0f));
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(128, 128, 128, 128));
    // A factor of 3 is clamped to 1, so the result stops at the end colour.
    EXPECT_EQ(Color32::Lerp(Color32(10, 10, 10), Color32(20, 20, 20), 3.0f), Color32(20, 20, 20));
}

TEST(Color, HexTextRoundTrips) {
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHexRGBA(), "FF8000FF");
    EXPECT_EQ(Color::Clear().ToHexRGBA(), "00000000");
    Color parsed;
    // These channels are whole bytes, 51, 102, 153 and 204, so the trip through text loses
    // nothing.
    ASSERT_TRUE(Color::TryParseHtmlString("#" + Color(0.2f, 0.4f, 0.6f, 0.8f).ToHexRGBA(), parsed));
    ExpectNear(parsed, Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST(Color, ParsesHtmlStrings) {
    // In the short form each digit is doubled, so F80 becomes FF, 88, 00 or 255, 136, 0. A missing
    // alpha means 255, and names ignore case.
    const std::pair<std::string, Color32> good[] = {
        {"#F80", {255, 136, 0, 255}},        {"#ff8800", {255, 136, 0, 255}},  {"#FF880080", {255, 136, 0, 128}},
        {"red", {255, 0, 0, 255}},           {"Yellow", {255, 255, 0, 255}},   {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},      {"clear", {0, 0, 0, 0}},
    };
    for (const auto& [text, expected] : good) {
        Color color;
        ASSERT_TRUE(Color::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(Color32(color), expected) << text;
    }
    // The last entry needs its length of 7 to carry the zero byte. Its literal is split so that
    // the zeros after \0 are not read as part of the escape.
    const std::string bad[] = {"", "#", "#12", "#1234", "#12345", "#1234567", "#123456789", "#GG0000",
                               "FF0000", "#ff 000", "redd", "re", " red", "#-12345", std::string("#FF\0" "000", 7)};
    for (const std::string& text : bad) {
        // Cyan is preset to show that a failed parse leaves the caller's colour as it was.
        Color color = Color::Cyan();
        EXPECT_FALSE(Color::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, Color::Cyan()) << text;
    }
}

TEST(Color, Arithmetic) {
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1) * Color(0.5f, 1, 0, 1), Color(0.25f, 0.5f, 0, 1));
    EXPECT_EQ(2.0f * Color(0.25f, 0.5f, 0, 0.5f), Color(0.5f, 1, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    // Without clamping, 0 + 0.5 * 2 reaches exactly 1, while alpha stays 1 because both ends have
    // it.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f), 2.0f), Color::White());
    EXPECT_NEAR(Color::White().Grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color(0.1f, 0.7f, 0.3f).MaxColorComponent(), 0.7f);
}

} // namespace
} // namespace Engine
