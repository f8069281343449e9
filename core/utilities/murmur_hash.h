#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Veltra {

// The 32-bit MurmurHash2 of text (its UTF-8 bytes) or bytes; the same on every machine, so
// fit for keys that are stored. Empty input hashes to 0 whatever the seed.
struct MurmurHash {
    static constexpr std::uint32_t m = 0x5bd1e995u;
    static constexpr int r = 24;
    static constexpr std::uint32_t DefaultSeed = 0xc58f1a7au;

    static std::uint32_t Hash(std::string_view text);
    static std::uint32_t Hash(std::span<const std::uint8_t> bytes, std::uint32_t seed = DefaultSeed);
};

} // namespace Veltra
