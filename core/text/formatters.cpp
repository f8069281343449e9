#include "core/text/formatters.h"

#include "core/math/math_utils.h"
#include "core/text/roman_numerals.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cmath>
#include <string>

namespace Veltra::TextUtils {

namespace {

constexpr char kDecimalSeparator = '.';
constexpr int kMostDecimalPlaces = 99;

// bytes / 2^shift, exactly, rounded half away from zero to `places` decimals: the digits
// before and after the point. Dividing by a power of two ends in finitely many decimals, so
// every digit comes out of the remainder without rounding error.
struct Decimal {
    unsigned __int128 whole = 0;
    std::string fraction;
};

Decimal Divide(std::uint64_t bytes, int shift, int places) {
    const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
    Decimal result{bytes / one, std::string(static_cast<std::size_t>(places), '0')};
    unsigned __int128 rest = bytes % one;
    for (int i = 0; i < places; ++i) {
        rest *= 10;
        result.fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(rest / one));
        rest %= one;
    }
    if (rest * 10 / one >= 5) {
        int i = places - 1;
        for (; i >= 0 && result.fraction[static_cast<std::size_t>(i)] == '9'; --i)
            result.fraction[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++result.fraction[static_cast<std::size_t>(i)];
        else
            ++result.whole;
    }
    return result;
}

std::string SizeOfMagnitude(std::uint64_t bytes, int places) {
    int magnitude = static_cast<int>(std::log2(static_cast<float>(bytes)) / 10.0);
    Decimal adjusted = Divide(bytes, 10 * magnitude, places);
    // Never four digits before the unit (1023.96 KB shows as 1.00 MB), so no thousands separator.
    if (adjusted.whole >= 1000) adjusted = Divide(bytes, 10 * ++magnitude, places);
    std::string text = std::to_string(static_cast<std::uint64_t>(adjusted.whole));
    if (places > 0) text += kDecimalSeparator + adjusted.fraction;
    return text + ' ' + std::string(Formatters::SizeSuffixes[static_cast<std::size_t>(magnitude)]);
}

// Rounded half away from zero, without grouping (the "0.0" pattern).
std::string Fixed(double value, int places) {
    std::string text = Engine::format("{:.{}f}", std::round(value * std::pow(10.0, places)) / std::pow(10.0, places),
                                      places);
    for (char& c : text)
        if (c == '.') c = kDecimalSeparator;
    return text;
}

} // namespace

std::string Formatters::SizeSuffix(std::int64_t value, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > kMostDecimalPlaces) {
        Engine::Debug::LogWarning(
            Engine::format("[Formatters] {} decimal places is outside 0 to {}", decimalPlaces, kMostDecimalPlaces));
        decimalPlaces = decimalPlaces < 0 ? 0 : kMostDecimalPlaces;
    }
    // The magnitude as an unsigned number, so that the smallest value (-2^63) has one too.
    if (value < 0) return "-" + SizeOfMagnitude(0 - static_cast<std::uint64_t>(value), decimalPlaces);
    if (value == 0) return "0.0 bytes";
    return SizeOfMagnitude(static_cast<std::uint64_t>(value), decimalPlaces);
}

std::string Formatters::ToRoman(int number) { return RomanNumerals::ToRoman(number); }

std::string Formatters::ToInchesLabel(float meters) {
    return Fixed(Utilities::MathUtils::MetersToInches(meters), 1) + "in";
}

std::string Formatters::ToFeetAndInchesLabel(float meters) {
    float feet = 0, inches = 0;
    Utilities::MathUtils::MetersToFeetAndInches(meters, feet, inches);
    return Fixed(feet, 0) + "ft " + Fixed(inches, 0) + "in";
}

} // namespace Veltra::TextUtils
