#pragma once

#include <initializer_list>

namespace Veltra::Math {

// The shared draw comes from the engine's random stream, which repeats from run to run unless
// the game seeds it. A seeded draw is the first value of a fresh generator with that seed:
// the same seed gives the same value on every machine, so it suits choices that must stay put
// (which pose a crate item takes, say) without storing them.
struct Random {
    // The seeds mixed by bitwise exclusive or; 0 for none.
    static int GenerateSeed(std::initializer_list<int> elements);
    // 0 to the largest int, the top excluded.
    static int Next();
    static int Next(int seed);
    // [0, maxValue); 0 for a maxValue of 0 or less (an error when negative).
    static int Next(int seed, int maxValue);
    // [minValue, maxValue); minValue when the range is empty (an error when reversed).
    static int Next(int seed, int minValue, int maxValue);
};

} // namespace Veltra::Math
