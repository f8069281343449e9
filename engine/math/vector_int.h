/*
 * Whole-number vectors of two and three components, with exact arithmetic and equality, that also
 * serve as keys in unordered containers. They turn into float vectors implicitly, but no
 * conversion back is offered here. The std::hash specializations at the end feed the components
 * one after another through HashMix, so any field added to a type's equality must be added to its
 * hash too.
 */
#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // A float holds every integer only up to 16777216 in size; beyond that the conversion rounds,
    // so 16777217 becomes 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Plain int arithmetic: the components must stay within the range of int, since signed
    // overflow is undefined.
    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& v, int s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2Int operator*(int s, const Vector2Int& v) { return {v.x * s, v.y * s}; }
    // A float factor would silently truncate; convert to Vector2 first.
    friend Vector2Int operator*(const Vector2Int&, double) = delete;
    // float to double is a promotion and wins over float to int, so v * 0.5f picks the deleted
    // overload and fails to compile, while v * 2 matches the int one exactly.
    friend Vector2Int operator*(double, const Vector2Int&) = delete;
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3Int operator*(const Vector3Int& v, int s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3Int operator*(int s, const Vector3Int& v) { return {v.x * s, v.y * s, v.z * s}; }
    // Deleted for the same reason as in Vector2Int: a fractional factor has to go through Vector3.
    friend Vector3Int operator*(const Vector3Int&, double) = delete;
    friend Vector3Int operator*(double, const Vector3Int&) = delete;
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }
};

namespace internal {
constexpr std::size_t HashMix(std::size_t seed, int value) {
    // By way of 32 unsigned bits, so a negative value is not sign-extended where size_t is wider:
    // -1 enters as 0xffffffff.
    const auto bits = static_cast<std::size_t>(static_cast<std::uint32_t>(value));
    // The shifted copies of the seed make the result depend on what was mixed before, so swapped
    // components do not simply cancel out. Unsigned arithmetic wraps, which is harmless here.
    return seed ^ (bits + static_cast<std::size_t>(0x9e3779b97f4a7c15ull) + (seed << 6) + (seed >> 2));
}
} // namespace internal

} // namespace Engine

template <>
struct std::hash<Engine::Vector2Int> {
    // Chained, with the hash of x as the seed for y, so (1, 2) and (2, 1) go through different
    // steps. Equal vectors hash alike, as unordered containers require.
    std::size_t operator()(const Engine::Vector2Int& v) const noexcept {
        return Engine::internal::HashMix(Engine::internal::HashMix(0, v.x), v.y);
    }
};

template <>
struct std::hash<Engine::Vector3Int> {
    std::size_t operator()(const Engine::Vector3Int& v) const noexcept {
        using Engine::internal::HashMix;
        return HashMix(HashMix(HashMix(0, v.x), v.y), v.z);
    }
};
