/*
 * Converts an integer to Roman numerals by repeatedly taking the largest value that still fits.
 */
#include "core/text/roman_numerals.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace Veltra::TextUtils {

std::string RomanNumerals::ToRoman(int number) {
    if (number < 0 || number >= 4000) throw std::out_of_range("insert value betwheen 1 and 3999");
    // Must stay in descending order: 49 takes "XL", then 9 takes "IX". With 1 ahead of 4, the
    // latter would become "IIII".
    static constexpr std::pair<int, std::string_view> kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    std::string roman;
    for (const auto& [value, letters] : kNumerals)
        for (; number >= value; number -= value) roman += letters;
    return roman;
}

} // namespace Veltra::TextUtils
