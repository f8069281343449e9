/*
 * Produces all its random values from one 64-bit stream, picked anew on each call: the current
 * runtime's own, or a process-wide one when there is none. Every helper draws from that stream, so
 * an extra call anywhere shifts all later results, and the same seed with the same order of calls
 * gives the same values.
 */
#include "engine/assets/random.h"

#include "engine/core/format.h"
#include "engine/core/runtime.h"
#include "engine/math/mathf.h"

namespace Engine {

namespace {

constexpr std::uint32_t kDefaultSeed = 0x5eed1234u;

// xoshiro256** seeded through splitmix64: small, fast, the same on every machine.
class RandomStream final : public RuntimeService {
public:
    RandomStream() { Seed(kDefaultSeed); }
    // The increment is added before mixing, so seed 0 works too. Mixing is one-to-one and the four
    // inputs differ, so at most one word can be zero; an all-zero state would yield zeros for
    // ever.
    void Seed(std::uint64_t seed) {
        for (auto& word : _s) {
            seed += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t Next() {
        auto rotl = [](std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
        // Result and `t` both need the old `_s[1]`, so they are taken before the state is stirred;
        // the order of the steps below matters too.
        const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = rotl(_s[3], 45);
        return result;
    }

private:
    std::uint64_t _s[4];
};

RandomStream& Stream() {
    // Outside a runtime (tools, static set-up) a process-wide stream serves.
    if (Runtime::TryCurrent()) return Runtime::Service<RandomStream>();
    static RandomStream fallback;
    return fallback;
}

} // namespace

// Seeds only the stream in use at this moment; a seed set before a runtime exists does not reach
// that runtime's stream.
void Random::InitState(std::uint32_t seed) { Stream().Seed(seed); }

std::uint64_t Random::NextBits() { return Stream().Next(); }

float Random::Value() {
    // 24 bits give every float step of [0, 1] including 1.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because the full int range spans 4294967295, too much for an int. For
    // Range(3, 7) the span is 4, and bits of 10 give 10 % 4 = 2, so 5.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() % span));
}

// Draws points in the enclosing square until one lands in the circle, about 79% of tries, so the
// number of draws varies.
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        // Points within 0.001 of the centre are redrawn, as their direction is poorly defined and
        // zero has none.
        if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
    }
}

Quaternion Random::Rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

std::string Random::NewGuid() {
    // Both halves come from the seeded stream, so the identifiers repeat with the seed, and each
    // call uses up two draws.
    std::uint64_t hi = NextBits();
    std::uint64_t lo = NextBits();
    hi = (hi & 0xffffffffffff0fffull) | 0x0000000000004000ull; // version 4
    lo = (lo & 0x3fffffffffffffffull) | 0x8000000000000000ull; // variant 1
    return format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xffff, hi & 0xffff, lo >> 48,
                  lo & 0xffffffffffffull);
}

} // namespace Engine
