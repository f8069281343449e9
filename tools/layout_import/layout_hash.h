#pragma once

#include <cstdint>
#include <string_view>

namespace Veltra::LayoutImport {

// Fixed hash functions (32-bit FNV-1a): the same value for the same input in every process and
// on every build, unlike the standard library's hashes.
struct LayoutHash {
    static std::int32_t Of(std::string_view text);
    // Of the float's bits; 0 and -0 hash alike, and so does every NaN.
    static std::int32_t Of(float value);
};

} // namespace Veltra::LayoutImport
