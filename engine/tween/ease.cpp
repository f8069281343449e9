/*
 * Turns a tween's share of time into its share of value. EaseValue settles both ends itself and
 * passes on only times strictly between 0 and 1, so the formulas in Evaluate may be slightly off
 * at 0 and 1. The bounce curves mirror or halve one shared helper.
 */
#include "engine/tween/ease.h"

#include "engine/math/mathf.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f; // about 10% overshoot
// InOutBack halves its overshoot along with the rest of the curve, so it needs a larger constant
// to reach the same 10%.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted and lifted to meet the next at 1. At t = 2 /
// 2.75 the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            const float y = 2.0f * t;
            return 0.5f * (y * y * ((kBackInOut + 1.0f) * y - kBackInOut));
        }
        const float y = 2.0f * t - 2.0f;
        return 0.5f * (y * y * ((kBackInOut + 1.0f) * y + kBackInOut) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::InElastic: {
        constexpr float c = 2.0f * kPi / 3.0f;
        // The phase makes the sine -1 at t = 1, so the curve lands on 1. At t = 0 it gives about
        // -0.0005, which EaseValue replaces with 0.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case Ease::OutElastic: {
        constexpr float c = 2.0f * kPi / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case Ease::InOutElastic: {
        constexpr float c = 2.0f * kPi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * s
                        : 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * s + 1.0f;
    }
    // The first peak is at t = 1/8, where the fading factor is 0.875; dividing by that makes the
    // peak 1.
    case Ease::Shake:
        // Two swings that die away: out to about the end value, back past the start, and home.
        return std::sin(t * kPi * 4.0f) * (1.0f - t) / 0.875f;
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

} // namespace

float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // NaN too
    if (t >= 1.0f) return ease == Ease::Shake ? 0.0f : 1.0f;
    return Evaluate(ease, t);
}

} // namespace Engine
