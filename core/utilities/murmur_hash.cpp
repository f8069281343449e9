/*
 * Folds the input into a 32-bit state four bytes at a time, mixes in the one to three bytes left
 * over, then scrambles the state. The text overload only views its characters as bytes and uses
 * the default seed.
 */
#include "core/utilities/murmur_hash.h"

namespace Veltra {

std::uint32_t MurmurHash::Hash(std::string_view text) {
    return Hash(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::uint32_t MurmurHash::Hash(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
    if (bytes.empty()) return 0;
    std::uint32_t h = seed ^ static_cast<std::uint32_t>(bytes.size());
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        // Built lowest byte first, so the machine's byte order and the data's alignment don't
        // matter.
        std::uint32_t k = static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                          static_cast<std::uint32_t>(bytes[i + 3]) << 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    }
    // For 7 bytes the loop stops at i = 4, and case 3 falls through to take bytes 6, 5 and 4.
    switch (bytes.size() - i) {
    case 3: h ^= static_cast<std::uint32_t>(bytes[i + 2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<std::uint32_t>(bytes[i + 1]) << 8; [[fallthrough]];
    case 1:
        h ^= bytes[i];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

} // namespace Veltra
