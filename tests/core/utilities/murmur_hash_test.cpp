/*
 * Pins the hash to known results for texts and raw bytes, so that a change in the algorithm or the
 * default seed shows up.
 */
#include "core/utilities/murmur_hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Veltra::MurmurHash;

TEST(MurmurHashTest, KnownValuesForEveryTailLength) {
    // "abc" is the documented example; the rest were worked out separately from the same algorithm.
    struct Case {
        const char* text;
        std::uint32_t hash;
    };
    // Lengths 1, 2, 3 and 4 leave each possible remainder after blocks of four bytes. The last
    // text has bytes above 0x7f, which would expose sign extension.
    for (Case c : {Case{"abc", 0x2a57c006u}, Case{"a", 0x4c6f6723u}, Case{"ab", 0x2f6c1130u}, Case{"abcd", 0x329f594au},
                   Case{"farmyard", 0xae1a22fdu}, Case{"hello world", 0xfa1523c6u}, Case{"\xc3\xa9", 0x28071af3u}})
        EXPECT_EQ(MurmurHash::Hash(c.text), c.hash) << c.text;
    const std::vector<std::uint8_t> abcd{'a', 'b', 'c', 'd'};
    EXPECT_EQ(MurmurHash::Hash(abcd, 0), 0x26873021u);
}

TEST(MurmurHashTest, EmptyInputIsZeroWithAnySeed) {
    const std::vector<std::uint8_t> empty;
    for (std::uint32_t seed : {0u, 1u, MurmurHash::DefaultSeed}) EXPECT_EQ(MurmurHash::Hash(empty, seed), 0u);
    EXPECT_EQ(MurmurHash::Hash(""), 0u);
}

} // namespace
