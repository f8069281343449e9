#pragma once

#include <string>

namespace Veltra::TextUtils {

struct RomanNumerals {
    // 1994 gives "MCMXCIV" and 0 the empty text; outside 0 to 3999 throws std::out_of_range.
    static std::string ToRoman(int number);
};

} // namespace Veltra::TextUtils
