#pragma once

namespace Veltra::Tweening {

// An easing curve: progress in time (nominally 0..1) to progress in value.
using ScaleFunc = float (*)(float);

// The easing curves. In curves start slowly, Out curves end slowly, InOut curves do both and
// pass 0.5 at half way. Inputs outside 0..1 are not clamped.
struct ScaleFuncs {
    static constexpr float Pi = 3.14159265358979f;
    static constexpr float HalfPi = Pi / 2.0f;

    static float Linear(float x) { return x; }
    static float QuadraticEaseIn(float x) { return EaseInPower(x, 2); }
    static float QuadraticEaseOut(float x) { return EaseOutPower(x, 2); }
    static float QuadraticEaseInOut(float x) { return EaseInOutPower(x, 2); }
    static float CubicEaseIn(float x) { return EaseInPower(x, 3); }
    static float CubicEaseOut(float x) { return EaseOutPower(x, 3); }
    static float CubicEaseInOut(float x) { return EaseInOutPower(x, 3); }
    static float QuarticEaseIn(float x) { return EaseInPower(x, 4); }
    static float QuarticEaseOut(float x) { return EaseOutPower(x, 4); }
    static float QuarticEaseInOut(float x) { return EaseInOutPower(x, 4); }
    static float QuinticEaseIn(float x) { return EaseInPower(x, 5); }
    static float QuinticEaseOut(float x) { return EaseOutPower(x, 5); }
    static float QuinticEaseInOut(float x) { return EaseInOutPower(x, 5); }
    static float SineEaseIn(float x);
    static float SineEaseOut(float x);
    static float SineEaseInOut(float x);

    // x^power.
    static float EaseInPower(float x, int power);
    // 1 - (1 - x)^power.
    static float EaseOutPower(float x, int power);
    static float EaseInOutPower(float x, int power);
};

} // namespace Veltra::Tweening
