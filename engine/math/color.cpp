/*
 * Converts colours between RGB and HSV, writes them as hex text and parses HTML-style text back.
 * Text passes through Color32 bytes both ways, except for named colours, which are copied straight
 * from a constant table. Parsing checks the whole text before it writes the result.
 */
#include "engine/math/color.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only a is lowered, so b must already be lower case, as the names in kNamedColors are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    return true;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array kNamedColors = {
    NamedColor{"red", Color::Red()},         NamedColor{"green", Color::Green()},
    NamedColor{"blue", Color::Blue()},       NamedColor{"white", Color::White()},
    NamedColor{"black", Color::Black()},     NamedColor{"yellow", Color::Yellow()},
    NamedColor{"cyan", Color::Cyan()},       NamedColor{"magenta", Color::Magenta()},
    NamedColor{"grey", Color::Gray()},       NamedColor{"gray", Color::Gray()},
    NamedColor{"clear", Color::Clear()},
};

} // namespace

// Hue is measured in sixths of the colour wheel, offset by which channel is largest: red 0, green
// 2, blue 4. The difference of the other two channels shifts it by up to one sixth either way.
void Color::RGBToHSV(const Color& color, float& h, float& s, float& v) {
    const float max = color.MaxColorComponent();
    const float min = Mathf::Min(Mathf::Min(color.r, color.g), color.b);
    const float range = max - min;
    v = max;
    s = max > 0.0f ? range / max : 0.0f;
    // Greys have no hue; returning here also avoids dividing by a zero range.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (max == color.r)
        sixths = (color.g - color.b) / range;
    else if (max == color.g)
        sixths = 2.0f + (color.b - color.r) / range;
    else
        sixths = 4.0f + (color.r - color.g) / range;
    // Reds leaning to blue come out negative and must wrap: (1, 0, 0.5) gives -0.5 sixths, so a
    // hue of about 0.917.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    // Repeat can return exactly 1 when a tiny negative value rounds up, and that is the same hue
    // as 0.
    if (h >= 1.0f) h = 0.0f;
}

// For h = 0.25 and s = v = 1, sixths is 1.5, so sector is 1, f is 0.5 and the result is (0.5, 1,
// 0).
Color Color::HSVToRGB(float h, float s, float v) {
    const float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The clamp covers a wrapped hue that rounds to 1: sector stays 5 with f = 1, which yields the
    // same red as hue 0.
    const int sector = Mathf::Clamp(Mathf::FloorToInt(sixths), 0, 5);
    const float f = sixths - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// (1, 0.5, 0, 1) becomes the bytes 255, 128, 0, 255 and so "FF8000FF".
std::string Color::ToHexRGBA() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 bytes(*this);
    std::string text;
    for (const std::uint8_t value : {bytes.r, bytes.g, bytes.b, bytes.a}) {
        text += kDigits[value >> 4];
        text += kDigits[value & 0xF];
    }
    return text;
}

bool Color::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& named : kNamedColors) {
            if (EqualsIgnoringCase(text, named.name)) {
                color = named.color;
                return true;
            }
        }
        return false;
    }
    const std::string_view digits = text.substr(1);
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return false;
    std::array<int, 8> values{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0) return false;
    }
    // Alpha stays opaque unless eight digits supply it.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    if (digits.size() == 3) {
        // Each digit stands for a doubled pair: #F80 is #FF8800.
        for (int i = 0; i < 3; ++i) channels[i] = static_cast<std::uint8_t>(values[i] * 17);
    } else {
        for (std::size_t i = 0; i < digits.size() / 2; ++i)
            channels[i] = static_cast<std::uint8_t>(values[i * 2] * 16 + values[i * 2 + 1]);
    }
    color = Color32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace Engine
