#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Engine {

// Float helpers for game code. Trigonometry takes radians like the standard library;
// the angle helpers (DeltaAngle, LerpAngle, MoveTowardsAngle) work in degrees.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Integer overloads are templates so that Clamp(someFloat, 0, 1) stays unambiguous.
    template <std::integral T>
    static constexpr T Clamp(T value, T min, T max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float delta = target - current;
        if ((delta < 0 ? -delta : delta) <= maxDelta) return target;
        return current + (delta < 0 ? -maxDelta : maxDelta);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }
    // Critically damped approach to target; smoothTime is roughly the seconds to get there.
    // A deltaTime of 0 (a paused game) leaves current and velocity as they are.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static bool Approximately(float a, float b) {
        const float tolerance = Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
        return Abs(b - a) < tolerance;
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // Half-way values round to even (2.5 -> 2). Out of range values saturate, NaN gives 0.
    static int RoundToInt(float f) { return ToInt(std::nearbyint(f)); }
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }
    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    template <std::integral T>
    static constexpr T Abs(T value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    template <std::integral T>
    static constexpr T Min(T a, T b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    template <std::integral T>
    static constexpr T Max(T a, T b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value (1 for value <= 1); 0 when no int power of two is that large.
    static constexpr int NextPowerOfTwo(int value) {
        if (value > (1 << 30)) return 0;
        int power = 1;
        while (power < value) power <<= 1;
        return power;
    }

private:
    // Float to int conversion is undefined out of range; saturate instead.
    static int ToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (f < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(f);
    }
};

} // namespace Engine
