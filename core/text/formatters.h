#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Veltra::TextUtils {

// Sizes, Roman numerals and lengths as text, with the device culture's decimal point (the
// desktop default here: "1.5").
struct Formatters {
    // Index = power of 1024.
    static constexpr std::array<std::string_view, 9> SizeSuffixes = {"bytes", "KB", "MB", "GB", "TB",
                                                                     "PB",    "EB", "ZB", "YB"};

    // A byte count in the largest unit that keeps it under 1000, rounded to decimalPlaces
    // (0 to 99): 1536 with 1 place is "1.5 KB", 1023 is "1.0 KB", 0 is "0.0 bytes".
    static std::string SizeSuffix(std::int64_t value, int decimalPlaces = 1);
    static std::string ToRoman(int number);
    // "39.4in" for 1 metre.
    static std::string ToInchesLabel(float meters);
    // Whole feet and inches, rounded down: "5ft 10in" for 1.8 metres.
    static std::string ToFeetAndInchesLabel(float meters);
};

} // namespace Veltra::TextUtils
