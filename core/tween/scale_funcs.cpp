#include "core/tween/scale_funcs.h"

#include <cmath>

namespace Veltra::Tweening {

namespace {

// Exact for the small powers the curves use, where std::pow would round.
float Power(float x, int power) {
    float result = 1.0f;
    for (int i = power < 0 ? -power : power; i > 0; --i) result *= x;
    return power < 0 ? 1.0f / result : result;
}

// -1 for an even power, +1 for an odd one: Out curves written this way suit either.
float Sign(int power) { return power % 2 == 0 ? -1.0f : 1.0f; }

} // namespace

float ScaleFuncs::SineEaseIn(float x) { return std::sin(x * HalfPi - HalfPi) + 1.0f; }

float ScaleFuncs::SineEaseOut(float x) { return std::sin(x * HalfPi); }

float ScaleFuncs::SineEaseInOut(float x) { return (std::sin(x * Pi - HalfPi) + 1.0f) * 0.5f; }

float ScaleFuncs::EaseInPower(float x, int power) { return Power(x, power); }

float ScaleFuncs::EaseOutPower(float x, int power) {
    const float s = Sign(power);
    return s * (Power(x - 1.0f, power) + s);
}

float ScaleFuncs::EaseInOutPower(float x, int power) {
    const float y = x * 2.0f;
    if (y < 1.0f) return Power(y, power) * 0.5f;
    const float s = Sign(power);
    return s * 0.5f * (Power(y - 2.0f, power) + 2.0f * s);
}

} // namespace Veltra::Tweening
