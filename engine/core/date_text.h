#pragma once

#include "engine/core/time.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Calendar fields of a DateTime, without time zones.
struct CivilTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Dates and times as text in the device culture. The culture here is the desktop default,
// month/day/year with a 12-hour clock: "G" is "M/d/yyyy h:mm:ss tt", "d" "M/d/yyyy",
// "T" "h:mm:ss tt", "t" "h:mm tt", "s" "yyyy-MM-ddTHH:mm:ss". Custom patterns use yyyy, MM, M,
// dd, d, HH, H, hh, h, mm, m, ss, s, fff and tt; anything else is copied as it stands.
struct DateText {
    static CivilTime ToCivil(DateTime time);
    static DateTime FromCivil(const CivilTime& civil);
    static std::string Format(DateTime time, std::string_view pattern = "G");
    // The whole text must match the pattern; out-of-range fields fail.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern = "G");
    static DateTime MinValue() { return FromCivil({}); }
};

} // namespace Engine
