#pragma once

// Easing curves and Bezier points for floats and 3D vectors. Each float curve takes a start, an
// end and a time, usually 0..1:
//
//     float eased = Interpolation::Mode.at(InterpelationType::Back)(0, 1, progress);
//
// Lerp, SmoothStep, Spring, Sine and Cubic clamp their time to 0..1; Back, Elastic and Bounce
// do not, and Spring, Back and Elastic overshoot their end on the way. The vector forms take one
// factor of the float curve and apply it to every component.

#include "engine/math/vector3.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Veltra::UI {

enum class InterpelationType : std::int32_t {
    Lerp = 0,
    SmoothStep = 1,
    Spring = 2,
    Sine = 3,
    Cubic = 4,
    Back = 5,
    Elastic = 6,
    Bounce = 7,
};

struct Interpolation {
    using Curve = float (*)(float from, float to, float time);

    static constexpr float Nu = 6.2831855f;
    // A quarter turn, not a full one.
    static constexpr float Tau = 1.5707964f;
    static constexpr float BackingOffset = 1.70158f;
    static constexpr float BounceAcceleration = 7.5625f;
    static constexpr std::array<float, 4> BounceTimes{1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f, 1};
    static constexpr std::array<float, 4> BounceCrests{0, 1.5f / 2.75f, 2.25f / 2.75f, 2.625f / 2.75f};
    static constexpr std::array<float, 4> BounceTimeOffsets{0, 0.75f, 0.9375f, 0.984375f};
    static constexpr float ElasticStrongModifier = Tau / 0.3f;
    static constexpr float ElasticWeakModifier = ElasticStrongModifier * 0.25f;
    // Every type's float curve.
    static const std::unordered_map<InterpelationType, Curve> Mode;

    static float Lerp(float from, float to, float time);
    static float SmoothStep(float from, float to, float time);
    static float Spring(float from, float to, float time);
    static float Sine(float from, float to, float time);
    static float Cubic(float from, float to, float time);
    static float Back(float from, float to, float time);
    static float Elastic(float from, float to, float time);
    static float Bounce(float from, float to, float time);

    static Engine::Vector3 Lerp(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 SmoothStep(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Spring(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Sine(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Cubic(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Back(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Elastic(Engine::Vector3 from, Engine::Vector3 to, float time);
    static Engine::Vector3 Bounce(Engine::Vector3 from, Engine::Vector3 to, float time);

    // Linear (lerp not clamped), quadratic, cubic and quartic Bezier points (lerp clamped).
    static float BezierPoint(float start, float end, float lerp);
    static float BezierPoint(float start, float mid, float end, float lerp);
    static float BezierPoint(float start, float midA, float midB, float end, float lerp);
    static float BezierPoint(float start, float midA, float midB, float midC, float end, float lerp);
    static Engine::Vector3 BezierPoint(Engine::Vector3 start, Engine::Vector3 end, float lerp);
    static Engine::Vector3 BezierPoint(Engine::Vector3 start, Engine::Vector3 mid, Engine::Vector3 end, float lerp);
    static Engine::Vector3 BezierPoint(Engine::Vector3 start, Engine::Vector3 midA, Engine::Vector3 midB,
                                       Engine::Vector3 end, float lerp);
    static Engine::Vector3 BezierPoint(Engine::Vector3 start, Engine::Vector3 midA, Engine::Vector3 midB,
                                       Engine::Vector3 midC, Engine::Vector3 end, float lerp);
    // The Bezier curve of the control points: none gives 0; two extrapolate past 0..1; six or
    // more take the binomial form with the time clamped.
    static float Bezier(const std::vector<float>& points, float time);
    static Engine::Vector3 Bezier(const std::vector<Engine::Vector3>& points, float time);

    // C(size - 1, choose); 0 once a step would overflow a 16-bit count.
    static int BinomialCoefficient(int size, int choose);
    // How far `current` lies from `from`, as a share of the distance to `to`, at most 1; only the
    // distance counts, not the direction.
    static float InverseLerp(Engine::Vector3 from, Engine::Vector3 to, Engine::Vector3 current);
};

} // namespace Veltra::UI
