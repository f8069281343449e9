/*
 * Fills numbered placeholders in one pass from left to right, so braces inside an inserted segment
 * are not expanded again.
 */
#include "actors/drag/hoistel_constants.h"

#include <charconv>

namespace Studio::Brackwell::Hoistel::Extensions {

std::string StringExtensions::Fmt(std::string_view source, const std::vector<std::string>& segments) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t at = 0; at < source.size();) {
        const std::size_t close = source[at] == '{' ? source.find('}', at) : std::string_view::npos;
        std::size_t index = 0;
        if (close != std::string_view::npos) {
            const char* first = source.data() + at + 1;
            const char* last = source.data() + close;
            auto [end, error] = std::from_chars(first, last, index);
            // The number must fill the braces completely, so "{1x}" and "{}" stay as text. After a
            // failure only the one brace is copied: "{{0}" gives "{" followed by the first
            // segment.
            if (error == std::errc() && end == last && index < segments.size()) {
                out += segments[index];
                at = close + 1;
                continue;
            }
        }
        out += source[at++];
    }
    return out;
}

} // namespace Studio::Brackwell::Hoistel::Extensions
