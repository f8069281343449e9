#include "core/math/random.h"

#include "engine/assets/random.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

#include <cstdint>
#include <limits>
#include <random>

namespace Veltra::Math {

namespace {

constexpr int kLargest = std::numeric_limits<int>::max();

// The standard's Mersenne twister: its sequence is fixed by the language, whatever the library.
std::uint32_t FirstDraw(int seed) {
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    return generator();
}

// Scales a 32-bit draw onto [min, max) without the bias of a plain remainder.
int InRange(std::uint32_t draw, int min, int max) {
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>((draw * span) >> 32));
}

} // namespace

int Random::GenerateSeed(std::initializer_list<int> elements) {
    int seed = 0;
    for (int element : elements) seed ^= element;
    return seed;
}

int Random::Next() { return Engine::Random::Range(0, kLargest); }

int Random::Next(int seed) { return InRange(FirstDraw(seed), 0, kLargest); }

int Random::Next(int seed, int maxValue) {
    if (maxValue < 0) {
        Engine::Debug::LogError(Engine::format("[Random] the top of a draw cannot be negative ({})", maxValue));
        return 0;
    }
    return Next(seed, 0, maxValue);
}

int Random::Next(int seed, int minValue, int maxValue) {
    if (minValue > maxValue) {
        Engine::Debug::LogError(Engine::format("[Random] the range {} to {} is reversed", minValue, maxValue));
        return minValue;
    }
    if (minValue == maxValue) return minValue;
    return InRange(FirstDraw(seed), minValue, maxValue);
}

} // namespace Veltra::Math
