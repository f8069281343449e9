/*
 * Turns a point in time into text and back, using one small pattern language. Both directions
 * first expand a one-letter pattern, then walk it in runs of equal characters: the letter picks
 * the field and the run length its width. CivilTime stands in the middle: formatting splits the
 * time into it, while parsing fills it, checks the ranges and joins it into a time again.
 */
#include "engine/core/date_text.h"

#include "engine/core/format.h"

#include <cctype>

namespace Engine {

namespace {

// Only a pattern that is exactly one of these letters is replaced, so "d" alone means the whole
// date, but within a longer pattern the day number.
std::string_view Expand(std::string_view pattern) {
    if (pattern == "G") return "M/d/yyyy h:mm:ss tt";
    if (pattern == "d") return "M/d/yyyy";
    if (pattern == "T") return "h:mm:ss tt";
    if (pattern == "t") return "h:mm tt";
    if (pattern == "s") return "yyyy-MM-ddTHH:mm:ss";
    return pattern;
}

// In "yyyy-MM" this gives 4 at index 0 and 1 at index 4. `at` must lie inside the pattern; the
// result is at least 1, which keeps the callers' loops advancing.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
    std::size_t n = 1;
    while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
    return n;
}


// The month must be 1 to 12, as it indexes the table. February has 29 days in 2000 and 2024, but
// 28 in 1900.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

CivilTime DateText::ToCivil(DateTime time) {
    using namespace std::chrono;
    // floor rounds towards the past, so the rest is never negative: one hour before the epoch is
    // day -1 with 23 hours left.
    auto days = floor<std::chrono::days>(time);
    year_month_day ymd{days};
    auto rest = time - days;
    CivilTime civil;
    civil.year = static_cast<int>(ymd.year());
    civil.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    civil.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Anything below a millisecond is dropped. A rest of 45296789 ms splits into 12:34:56 and 789
    // ms.
    auto ms = duration_cast<milliseconds>(rest).count();
    civil.hour = static_cast<int>(ms / 3600000);
    civil.minute = static_cast<int>(ms / 60000 % 60);
    civil.second = static_cast<int>(ms / 1000 % 60);
    civil.millisecond = static_cast<int>(ms % 1000);
    return civil;
}

DateTime DateText::FromCivil(const CivilTime& c) {
    using namespace std::chrono;
    sys_days days{year{c.year} / month{static_cast<unsigned>(c.month)} / day{static_cast<unsigned>(c.day)}};
    return DateTime(duration_cast<microseconds>(days.time_since_epoch()) + hours(c.hour) + minutes(c.minute) +
                    seconds(c.second) + milliseconds(c.millisecond));
}

std::string DateText::Format(DateTime time, std::string_view patternIn) {
    std::string_view pattern = Expand(patternIn);
    CivilTime c = ToCivil(time);
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        char ch = pattern[i];
        std::size_t n = RunLength(pattern, i);
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
        switch (ch) {
        case 'y': out += n >= 4 ? format("{:04}", c.year) : format("{:02}", c.year % 100); break;
        case 'M': out += n >= 2 ? format("{:02}", c.month) : format("{}", c.month); break;
        case 'd': out += n >= 2 ? format("{:02}", c.day) : format("{}", c.day); break;
        case 'H': out += n >= 2 ? format("{:02}", c.hour) : format("{}", c.hour); break;
        case 'h': out += n >= 2 ? format("{:02}", hour12) : format("{}", hour12); break;
        case 'm': out += n >= 2 ? format("{:02}", c.minute) : format("{}", c.minute); break;
        case 's': out += n >= 2 ? format("{:02}", c.second) : format("{}", c.second); break;
        // Cuts instead of rounding: 45 ms is "045", so "ff" writes "04".
        case 'f': out += format("{:03}", c.millisecond).substr(0, std::min<std::size_t>(n, 3)); break;
        case 't': out += c.hour < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P"); break;
        default: out.append(n, ch); break;
        }
        i += n;
    }
    return out;
}

// `i` walks the pattern and `at` the text; the first mismatch ends the parse. Fields the pattern
// does not name keep their CivilTime defaults, so "H:mm" gives a time on January 1 of year 1.
std::optional<DateTime> DateText::ParseExact(std::string_view text, std::string_view patternIn) {
    std::string_view pattern = Expand(patternIn);
    CivilTime c;
    int hour12 = -1;
    bool pm = false, hasAmPm = false;
    std::size_t at = 0;
    // Takes digits greedily up to maxDigits: with limits 1 and 2, "7/" reads 7 and "123" reads 12,
    // leaving the 3 for the next step.
    auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& value) {
        std::size_t start = at;
        while (at < text.size() && at - start < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        if (at - start < minDigits) return false;
        value = 0;
        for (std::size_t k = start; k < at; ++k) value = value * 10 + (text[k] - '0');
        return true;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char ch = pattern[i];
        std::size_t n = RunLength(pattern, i);
        bool two = n >= 2;
        bool ok = true;
        switch (ch) {
        case 'y': ok = number(n >= 4 ? 4 : 2, n >= 4 ? 4 : 2, c.year); if (n < 4) c.year += 2000; break;
        case 'M': ok = number(two ? 2 : 1, 2, c.month); break;
        case 'd': ok = number(two ? 2 : 1, 2, c.day); break;
        case 'H': ok = number(two ? 2 : 1, 2, c.hour); break;
        case 'h': ok = number(two ? 2 : 1, 2, hour12); break;
        case 'm': ok = number(two ? 2 : 1, 2, c.minute); break;
        case 's': ok = number(two ? 2 : 1, 2, c.second); break;
        // The digits are a fraction of a second, so a short run is scaled up: "5" read by "f"
        // becomes 500 ms.
        case 'f': ok = number(n, n, c.millisecond); for (std::size_t k = n; k < 3; ++k) c.millisecond *= 10; break;
        case 't': {
            std::size_t len = two ? 2 : 1;
            if (at + len > text.size()) return std::nullopt;
            std::string_view mark = text.substr(at, len);
            if (mark == (two ? "AM" : "A")) pm = false;
            else if (mark == (two ? "PM" : "P")) pm = true;
            else return std::nullopt;
            hasAmPm = true;
            at += len;
            break;
        }
        default:
            for (std::size_t k = 0; k < n; ++k, ++at)
                if (at >= text.size() || text[at] != ch) return std::nullopt;
            break;
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    if (at != text.size()) return std::nullopt;
    // Settled after the loop, because the AM/PM mark may stand on either side of the hour. 12 AM
    // becomes 0, 12 PM stays 12 and 1 PM becomes 13; without a mark the hour counts as AM.
    if (hour12 >= 0) {
        if (hour12 < 1 || hour12 > 12) return std::nullopt;
        c.hour = hour12 % 12 + (hasAmPm && pm ? 12 : 0);
    }
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (c.year < 1 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > DaysInMonth(c.year, c.month) ||
        c.hour > 23 || c.minute > 59 || c.second > 59)
        return std::nullopt;
    return FromCivil(c);
}

} // namespace Engine
