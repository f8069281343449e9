// Parses arbitrary bytes as a date as saves store it ("G"). A date that parses lies in the
// calendar, and its text is a fixed point: formatted and parsed again it is the same date.
#include "fuzz/fuzz_entry.h"

#include "engine/core/date_text.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace Farmyard::Fuzz {

int DateTextParse(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = Engine::DateText::ParseExact(text, "G");
    if (!parsed) return 0;
    const Engine::CivilTime civil = Engine::DateText::ToCivil(*parsed);
    if (civil.year < 1 || civil.year > 9999 || civil.month < 1 || civil.month > 12 || civil.day < 1 ||
        civil.day > 31 || civil.hour < 0 || civil.hour > 23 || civil.minute < 0 || civil.minute > 59 ||
        civil.second < 0 || civil.second > 59 || civil.millisecond != 0)
        std::abort();
    const std::string formatted = Engine::DateText::Format(*parsed, "G");
    const auto again = Engine::DateText::ParseExact(formatted, "G");
    if (!again || *again != *parsed) std::abort();
    if (Engine::DateText::Format(*again, "G") != formatted) std::abort();
    return 0;
}

} // namespace Farmyard::Fuzz

FARMYARD_FUZZ_ENTRY(Farmyard::Fuzz::DateTextParse)
