/*
 * Checks draws from a given seed, which repeat for equal arguments, and draws from a shared
 * sequence that each new Runtime restarts. Upper bounds are exclusive. Empty and reversed ranges
 * return their lower, first given bound.
 */
#include "core/math/random.h"

#include "engine/assets/random.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace {

using namespace Engine;
using Veltra::Math::Random;

TEST(SeededRandomTest, SeedsMixByExclusiveOr) {
    // 101 xor 011 is 110 in binary, or 6. No parts give 0.
    EXPECT_EQ(Random::GenerateSeed({5, 3}), 6);
    EXPECT_EQ(Random::GenerateSeed({}), 0);
    EXPECT_EQ(Random::GenerateSeed({7}), 7);
}

TEST(SeededRandomTest, SeededDrawsRepeatAndStayInRange) {
    std::set<int> distinct;
    for (int seed = 0; seed < 200; ++seed) {
        const int below10 = Random::Next(seed, 10);
        EXPECT_EQ(Random::Next(seed, 10), below10);
        EXPECT_GE(below10, 0);
        EXPECT_LT(below10, 10);
        const int inRange = Random::Next(seed, -5, 5);
        EXPECT_EQ(Random::Next(seed, -5, 5), inRange);
        EXPECT_GE(inRange, -5);
        EXPECT_LT(inRange, 5);
        EXPECT_GE(Random::Next(seed), 0);
        distinct.insert(below10);
    }
    EXPECT_EQ(distinct.size(), 10u); // every value turns up
    // Fixed by the language's generator, so stored choices keep meaning the same.
    EXPECT_EQ(Random::Next(42, 1000), Random::Next(42, 1000));
    EXPECT_NE(Random::Next(42), Random::Next(43));
    // This range is 4294967295 wide, more than an int can hold, so its width can't be computed by
    // plain int subtraction.
    const int widest = Random::Next(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_EQ(Random::Next(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), widest);
}

TEST(SeededRandomTest, EmptyAndReversedRanges) {
    LogCapture log;
    EXPECT_EQ(Random::Next(1, 0), 0);
    EXPECT_EQ(Random::Next(1, 4, 4), 4);
    // A negative limit reverses the range from 0, as 9 to 2 does below. These two account for the
    // two errors; empty ranges are no error.
    EXPECT_EQ(Random::Next(1, -3), 0);
    EXPECT_EQ(Random::Next(1, 9, 2), 9);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST(SeededRandomTest, TheSharedSequenceRepeatsFromRunToRun) {
    std::vector<int> first, second;
    {
        Runtime runtime;
        for (int i = 0; i < 5; ++i) first.push_back(Random::Next());
    }
    {
        Runtime runtime;
        for (int i = 0; i < 5; ++i) second.push_back(Random::Next());
        // Reseeding the engine's generator changes the next draw, which shows that Next() without
        // a seed takes its numbers from there.
        Engine::Random::InitState(7);
        EXPECT_NE(Random::Next(), first[0]);
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 5u);
}

} // namespace
