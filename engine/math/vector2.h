/*
 * Provides a 2D float vector as a plain value with constexpr arithmetic and static helpers. The
 * compound operators are built on the binary ones, and Lerp on LerpUnclamped, so their formulas
 * aren't repeated. Operations leave their vectors unchanged apart from the compound operators and
 * Normalize, while SmoothDamp writes back its velocity argument.
 */
#pragma once

#include "engine/math/mathf.h"

#include <string>

namespace Engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    // Indices past 1 read y.
    constexpr float& operator[](int index) { return index == 0 ? x : y; }
    constexpr float operator[](int index) const { return index == 0 ? x : y; }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(const Vector2& v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
    // s must not be zero; Normalized checks the length before it divides.
    friend constexpr Vector2 operator/(const Vector2& v, float s) { return {v.x / s, v.y / s}; }
    // Exact comparison; Approximately allows for rounding.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
    constexpr Vector2& operator+=(const Vector2& v) { return *this = *this + v; }
    constexpr Vector2& operator-=(const Vector2& v) { return *this = *this - v; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 against a
    // Magnitude of 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Zero for vectors too short to give a direction.
    Vector2 Normalized() const;
    void Normalize() { *this = Normalized(); }
    // "(x.xx, y.yy)"
    std::string ToString() const;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to is counter-clockwise of from (Y up), in degrees -180..180.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0..1 runs past the ends: from (0, 0) to (10, 0), 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Returns target itself once it is within maxDistanceDelta, so repeated calls settle there.
    // From (0, 0) to (3, 4) with 2 it gives (1.2, 1.6).
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    // Keeps the direction: (3, 4) limited to 2.5 gives (1.5, 2).
    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
    // Works per component, so the result can differ from both inputs: (1, 5) and (3, 2) give (1,
    // 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // normal is expected to be of unit length.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        // Flips the part along normal: (1, -1) off (0, 1) has dot -1 and becomes (1, 1).
        return direction - 2.0f * Dot(direction, normal) * normal;
    }
    // velocity is read and rewritten, so keep one variable per moving value and pass it on each
    // call.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // epsilon bounds each axis separately, so the distance can reach about 1.41 times epsilon.
    static bool Approximately(const Vector2& a, const Vector2& b, float epsilon) {
        return Mathf::Abs(a.x - b.x) <= epsilon && Mathf::Abs(a.y - b.y) <= epsilon;
    }
};

} // namespace Engine
